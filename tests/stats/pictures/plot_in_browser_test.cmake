cmake_minimum_required(VERSION 3.25)
# Has complex32dynamic-stats draw a comparison and opens the picture in
# headless Chromium: it must load as an SVG with its three panels and
# without a single request of its own. A screenshot is kept in OUTPUT_DIR.
# Run with -D TESTS_DIR=... -D CHROMIUM=... -D STATS=... -D BASE=... -D NEW=...
# -D OUTPUT_DIR=....

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(picture ${OUTPUT_DIR}/compare.svg)
execute_process(COMMAND ${STATS} compare --plot ${picture} ${BASE} ${NEW}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${picture})
  message(FATAL_ERROR "complex32dynamic-stats drew no picture: ${status}")
endif()

# Chromium shows a picture that is not well-formed XML as an error page.
find_program(XMLLINT xmllint)
if(XMLLINT)
  execute_process(COMMAND ${XMLLINT} --noout ${picture}
    ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the picture is not well-formed XML:\n${errors}")
  endif()
endif()

include(${TESTS_DIR}/support/chromium.cmake)
dump_dom(${picture} dom)
require_texts("${dom}" "the picture Chromium loaded"
  "<svg xmlns=\"http://www.w3.org/2000/svg\"" ">integer<" ">float<" ">dna<"
  "<circle")
require_no_requests("the picture")

# The picture scales to the window: one as wide as its viewBox, 900, and a
# little higher.
file(STRINGS ${picture} header REGEX "<svg ")
string(REGEX MATCH "viewBox=\"0 0 900.0 ([0-9]+)" ignored "${header}")
math(EXPR window_height "${CMAKE_MATCH_1} + 20")
take_screenshot(${picture} 900,${window_height} compare)
