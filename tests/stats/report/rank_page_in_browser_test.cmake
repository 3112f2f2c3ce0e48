cmake_minimum_required(VERSION 3.25)
# Has complex32dynamic-stats rank machines into a page and opens it in
# headless Chromium: every machine and every test must be on it, it makes
# no request of its own, and framed 360 px wide nothing in it reaches past
# the right edge, the ratios and verdicts are in view and no date breaks
# (the companion document's check, which also keeps screenshots at 360 px
# and at a desktop width in OUTPUT_DIR).
# Run with -D TESTS_DIR=... -D CHROMIUM=... -D STATS=... -D INPUTS=a|b
# -D MACHINES=a|b -D OUTPUT_DIR=....

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
string(REPLACE "|" ";" inputs "${INPUTS}")
string(REPLACE "|" ";" machines "${MACHINES}")
set(page ${OUTPUT_DIR}/rank.html)
execute_process(COMMAND ${STATS} rank --html ${page} ${inputs}
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${page})
  message(FATAL_ERROR "complex32dynamic-stats wrote no page: ${status}")
endif()

include(${TESTS_DIR}/support/chromium.cmake)
dump_dom(${page} dom)
set(texts "Overall, fastest first" "Slower than their peers"
  "integer, fastest first" "float, fastest first" "dna, fastest first"
  "(baseline)" "ratio's 95 % interval" "median's 95 % interval")
foreach(machine IN LISTS machines)
  list(APPEND texts "<bdi>${machine}</bdi>")
endforeach()
require_texts("${dom}" "the page Chromium loaded" ${texts})
require_no_requests("the page")
string(REGEX MATCHALL "<svg " pictures "${dom}")
list(LENGTH pictures count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "the page holds ${count} pictures, not 4")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -D CHROMIUM=${CHROMIUM} -D DOCUMENT=${page}
    -D OUTPUT_DIR=${OUTPUT_DIR}/frames -DONE_LINE=.date
    "-DIN_VIEW=td.ratio, td.verdict"
    -P ${TESTS_DIR}/docs/companion_document_narrow_test.cmake
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the page does not read at 360 px")
endif()
