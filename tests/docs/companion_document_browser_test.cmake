cmake_minimum_required(VERSION 3.25)
# Opens the companion document in headless Chromium: the page must load with
# its title and the titles of the three tests, and without a single request
# of its own (Chromium's own background requests are told apart by their
# initiator). A screenshot of the page is kept in OUTPUT_DIR.
# Run with -D CHROMIUM=... -D DOCUMENT=... -D OUTPUT_DIR=....

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(chromium_options
  --headless --no-sandbox --disable-gpu --no-first-run
  --disable-background-networking --disable-component-update --disable-sync
  --disable-quic --hide-scrollbars)

execute_process(
  COMMAND ${CHROMIUM} ${chromium_options}
    --user-data-dir=${OUTPUT_DIR}/profile
    --log-net-log=${OUTPUT_DIR}/netlog.json
    --dump-dom file://${DOCUMENT}
  OUTPUT_VARIABLE dom ERROR_QUIET RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Chromium could not load ${DOCUMENT}: ${status}")
endif()

foreach(text
    "<title>Korvendal Benchmark Standard Complex Dynamic</title>"
    "<h1>Korvendal Benchmark Standard Complex Dynamic</h1>"
    "1. Numeric Simulation. &lt;Integer&gt;"
    "2. Numeric Simulation. &lt;Float&gt;"
    "3. DNA Simulation. &lt;Logic&gt;")
  string(FIND "${dom}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the page Chromium loaded lacks \"${text}\"")
  endif()
endforeach()

# A request that a page makes names the page's origin as its initiator;
# the browser's own requests have none.
file(READ ${OUTPUT_DIR}/netlog.json netlog)
string(REGEX MATCHALL "\"initiator\":\"[^\"]*\"" initiators "${netlog}")
list(REMOVE_ITEM initiators "\"initiator\":\"not an origin\"")
if(initiators)
  message(FATAL_ERROR "the page made requests: ${initiators}")
endif()

execute_process(
  COMMAND ${CHROMIUM} ${chromium_options}
    --user-data-dir=${OUTPUT_DIR}/profile
    --window-size=1000,3600
    --screenshot=${OUTPUT_DIR}/companion_document.png file://${DOCUMENT}
  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status TIMEOUT 120)
set(screenshot ${OUTPUT_DIR}/companion_document.png)
if(NOT status EQUAL 0 OR NOT EXISTS ${screenshot})
  message(FATAL_ERROR "Chromium took no screenshot of ${DOCUMENT}")
endif()
message(STATUS "screenshot: ${screenshot}")
