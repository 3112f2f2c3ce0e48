cmake_minimum_required(VERSION 3.25)
# Checks that the companion document reads on a phone: framed 360 px wide,
# nothing in it reaches past the frame's right edge, so the page never
# scrolls sideways (a wide table or block may scroll in its own box), and
# each message stays on one line. Headless
# Chromium's window is never narrower than 500 px, and the page's policy
# forbids scripts, so a wrapper page frames it and its script writes the
# measure into the DOM that Chromium prints. Screenshots at 360 px and at a
# desktop width are kept in OUTPUT_DIR.
# Run with -D CHROMIUM=... -D DOCUMENT=... -D OUTPUT_DIR=...; another page
# may name what must stay on one line (ONE_LINE, a CSS selector, ".message"
# unless given) and what must be in view at 360 px even inside a box that
# scrolls (IN_VIEW, a CSS selector, nothing unless given).

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
if(NOT DEFINED ONE_LINE)
  set(ONE_LINE ".message")
endif()
if(NOT DEFINED IN_VIEW)
  set(IN_VIEW "")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../support/chromium.cmake)

# The frame is as tall as a long page, so that the screenshot shows all of
# it; its width is what a phone gives.
set(wrapper ${OUTPUT_DIR}/at_360px.html)
file(WRITE ${wrapper} [=[
<!DOCTYPE html>
<html><head><meta charset="utf-8"></head>
<body style="margin: 0">
<iframe id="page" src="file://@DOCUMENT@"
  style="width: 360px; height: 9000px; border: 0; display: block"></iframe>
<pre id="measure">not measured</pre>
<script>
window.addEventListener("load", () => {
  const page = document.getElementById("page").contentDocument;
  const root = page.documentElement;
  const in_own_scroll_box = element => {
    for (let box = element.parentElement; box !== page.body; box = box.parentElement)
      if (page.defaultView.getComputedStyle(box).overflowX !== "visible")
        return true;
    return false;
  };
  const sticking_out = [...page.body.querySelectorAll("*")]
    .filter(element => !in_own_scroll_box(element))
    .filter(element => element.getBoundingClientRect().right > root.clientWidth + 0.5)
    .map(element => element.tagName.toLowerCase() + " " +
      Math.round(element.getBoundingClientRect().right) + "px: " +
      element.textContent.replace(/\s+/g, " ").trim().slice(0, 40))
    .slice(0, 12);
  // A message reads as the console shows it: on one line, however narrow
  // the page.
  const line_count = element => {
    const range = page.createRange();
    range.selectNodeContents(element);
    return new Set([...range.getClientRects()].map(r => Math.round(r.top))).size;
  };
  const broken_messages = [...page.querySelectorAll("@ONE_LINE@")]
    .filter(element => line_count(element) !== 1)
    .map(element => "broken in lines: " + element.textContent.slice(0, 40));
  // What a reader must see without scrolling sideways, such as a ranking's
  // ratio and verdict; what a closed fold hides has no box.
  const in_view = "@IN_VIEW@";
  const out_of_view = (in_view ? [...page.querySelectorAll(in_view)] : [])
    .filter(element => element.getClientRects().length > 0)
    .filter(element => element.getBoundingClientRect().right > root.clientWidth + 0.5)
    .map(element => "out of view: " + element.textContent.slice(0, 40))
    .slice(0, 12);
  document.getElementById("measure").textContent =
    "scrollWidth=" + root.scrollWidth + " clientWidth=" + root.clientWidth +
    "\n" + sticking_out.concat(broken_messages, out_of_view).join("\n");
});
</script>
</body></html>
]=])
file(READ ${wrapper} wrapper_text)
string(REPLACE "@DOCUMENT@" "${DOCUMENT}" wrapper_text "${wrapper_text}")
string(REPLACE "@ONE_LINE@" "${ONE_LINE}" wrapper_text "${wrapper_text}")
string(REPLACE "@IN_VIEW@" "${IN_VIEW}" wrapper_text "${wrapper_text}")
file(WRITE ${wrapper} "${wrapper_text}")

dump_dom(${wrapper} dom --virtual-time-budget=5000)
if(NOT dom MATCHES "scrollWidth=([0-9]+) clientWidth=([0-9]+)\n([^<]*)</pre>")
  message(FATAL_ERROR "the wrapper could not measure the framed page:\n${dom}")
endif()
set(scroll_width ${CMAKE_MATCH_1})
set(client_width ${CMAKE_MATCH_2})
set(sticking_out "${CMAKE_MATCH_3}")
if(NOT client_width EQUAL 360)
  message(FATAL_ERROR "the frame is ${client_width} px wide, not 360 px")
endif()
if(scroll_width GREATER client_width OR NOT sticking_out STREQUAL "")
  message(FATAL_ERROR "at 360 px the page is ${scroll_width} px wide; "
    "these reach past its right edge:\n${sticking_out}")
endif()

take_screenshot(${wrapper} 500,9000 at_360px --virtual-time-budget=5000)
take_screenshot(${DOCUMENT} 1280,5200 at_desktop_width
  --virtual-time-budget=5000)
