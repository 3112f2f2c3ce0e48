cmake_minimum_required(VERSION 3.25)
# Has complex32dynamic-stats draw a comparison and opens the picture in
# headless Chromium: it must load as an SVG with its three panels and
# without a single request of its own. A screenshot is kept in OUTPUT_DIR.
# Run with -D CHROMIUM=... -D STATS=... -D BASE=... -D NEW=... -D OUTPUT_DIR=....

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(picture ${OUTPUT_DIR}/compare.svg)
execute_process(COMMAND ${STATS} compare --plot ${picture} ${BASE} ${NEW}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${picture})
  message(FATAL_ERROR "complex32dynamic-stats drew no picture: ${status}")
endif()

set(chromium_options
  --headless --no-sandbox --disable-gpu --no-first-run
  --disable-background-networking --disable-component-update --disable-sync
  --disable-quic --hide-scrollbars)
execute_process(
  COMMAND ${CHROMIUM} ${chromium_options}
    --user-data-dir=${OUTPUT_DIR}/profile
    --log-net-log=${OUTPUT_DIR}/netlog.json
    --dump-dom file://${picture}
  OUTPUT_VARIABLE dom ERROR_QUIET RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Chromium could not load ${picture}: ${status}")
endif()
foreach(text "<svg xmlns=\"http://www.w3.org/2000/svg\"" ">integer<" ">float<"
    ">dna<" "<circle")
  string(FIND "${dom}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the picture Chromium loaded lacks \"${text}\"")
  endif()
endforeach()

# A request that a page makes names the page's origin as its initiator;
# the browser's own requests have none.
file(READ ${OUTPUT_DIR}/netlog.json netlog)
string(REGEX MATCHALL "\"initiator\":\"[^\"]*\"" initiators "${netlog}")
list(REMOVE_ITEM initiators "\"initiator\":\"not an origin\"")
if(initiators)
  message(FATAL_ERROR "the picture made requests: ${initiators}")
endif()

# The window a little larger than the picture, which is 900 pixels wide.
file(STRINGS ${picture} header REGEX "<svg ")
string(REGEX MATCH "height=\"([0-9]+)" ignored "${header}")
math(EXPR window_height "${CMAKE_MATCH_1} + 20")
set(screenshot ${OUTPUT_DIR}/compare.png)
execute_process(
  COMMAND ${CHROMIUM} ${chromium_options}
    --user-data-dir=${OUTPUT_DIR}/profile
    --window-size=920,${window_height}
    --screenshot=${screenshot} file://${picture}
  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0 OR NOT EXISTS ${screenshot})
  message(FATAL_ERROR "Chromium took no screenshot of ${picture}")
endif()
message(STATUS "screenshot: ${screenshot}")
