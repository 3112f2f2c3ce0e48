cmake_minimum_required(VERSION 3.25)
# Has complex32dynamic-stats rank a made-up fleet of COUNT machines into a
# page and opens it in headless Chromium: at a desktop's 1366 px the page
# is shorter than 20 px a machine plus a first screen's worth, every
# machine's name is on it as written, it makes no request of its own, and
# framed 360 px wide nothing reaches past the right edge, the ratios and
# verdicts are in view, and the overall ranking's p-values, and no date
# breaks; its first lines name the machines slower than their peers. Screenshots of the first screen
# at 1366 px, and of the page's top at 360 px and at a desktop width, are
# kept in OUTPUT_DIR.
# Run with -D TESTS_DIR=... -D CHROMIUM=... -D STATS=... -D FLEET=... -D COUNT=...
# -D OUTPUT_DIR=....

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR}/fleet)
execute_process(
  COMMAND ${FLEET} ${OUTPUT_DIR}/fleet ${COUNT} ${OUTPUT_DIR}/names.json
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fleet was not written: ${status}")
endif()
set(page ${OUTPUT_DIR}/rank.html)
execute_process(COMMAND ${STATS} rank --html ${page} ${OUTPUT_DIR}/fleet
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${page})
  message(FATAL_ERROR "complex32dynamic-stats wrote no page: ${status}")
endif()

include(${TESTS_DIR}/support/chromium.cmake)
dump_dom(${page} dom)
require_no_requests("the page")
require_texts("${dom}" "the page Chromium loaded" "${COUNT} machines"
  "Overall, fastest first" "Slower than their peers"
  "machines are slower than their peers, the first")

# The page's height and its names are measured by a wrapper page, since
# the page itself runs no script: each name must be the text of a row of
# the machines' table that the page shows open, but for the invisible marks
# that isolate a name of other scripts.
set(desktop_height_per_machine 20)
set(desktop_height_besides 4000)
file(READ ${OUTPUT_DIR}/names.json names)
set(wrapper ${OUTPUT_DIR}/at_1366px.html)
file(WRITE ${wrapper} [=[
<!DOCTYPE html>
<html><head><meta charset="utf-8"></head>
<body style="margin: 0">
<iframe id="page" src="file://@PAGE@"
  style="width: 1366px; height: 800px; border: 0; display: block"></iframe>
<pre id="measure">not measured</pre>
<script>
const names = @NAMES@;
window.addEventListener("load", () => {
  const page = document.getElementById("page").contentDocument;
  const shown = new Set([...page.querySelectorAll(".context td.name")]
    .filter(cell => cell.getClientRects().length > 0)
    .map(cell => cell.textContent.replace(/[\u2068\u2069]/g, "")));
  const missing = names.filter(name => !shown.has(name)).slice(0, 12);
  document.getElementById("measure").textContent =
    "height=" + page.documentElement.scrollHeight + "\n" +
    missing.map(name => "missing: " + name).join("\n");
});
</script>
</body></html>
]=])
file(READ ${wrapper} wrapper_text)
string(REPLACE "@PAGE@" "${page}" wrapper_text "${wrapper_text}")
string(REPLACE "@NAMES@" "${names}" wrapper_text "${wrapper_text}")
file(WRITE ${wrapper} "${wrapper_text}")
dump_dom(${wrapper} measure --virtual-time-budget=5000)
if(NOT measure MATCHES "height=([0-9]+)\n([^<]*)</pre>")
  message(FATAL_ERROR "the wrapper could not measure the page:\n${measure}")
endif()
set(height ${CMAKE_MATCH_1})
set(missing "${CMAKE_MATCH_2}")
if(NOT missing STREQUAL "")
  message(FATAL_ERROR "names not on the page as written:\n${missing}")
endif()
math(EXPR most
  "${COUNT} * ${desktop_height_per_machine} + ${desktop_height_besides}")
message(STATUS "the page of ${COUNT} machines is ${height} px high at "
  "1366 px, at most ${most} px")
if(height GREATER most)
  message(FATAL_ERROR "the page of ${COUNT} machines is ${height} px high "
    "at 1366 px, more than ${most} px")
endif()

take_screenshot(${page} 1366,768 first_screen --virtual-time-budget=5000)
execute_process(
  COMMAND ${CMAKE_COMMAND} -D CHROMIUM=${CHROMIUM} -D DOCUMENT=${page}
    -D OUTPUT_DIR=${OUTPUT_DIR}/frames -DONE_LINE=.date
    "-DIN_VIEW=td.ratio, td.verdict, #overall + .scroll td.p"
    -P ${TESTS_DIR}/docs/companion_document_narrow_test.cmake
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the page does not read at 360 px")
endif()
