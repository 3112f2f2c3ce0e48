cmake_minimum_required(VERSION 3.25)
# Opens the companion document in headless Chromium: the page must load with
# its title and the titles of the three tests, and without a single request
# of its own (Chromium's own background requests are told apart by their
# initiator). A screenshot of the page is kept in OUTPUT_DIR.
# Run with -D CHROMIUM=... -D DOCUMENT=... -D OUTPUT_DIR=....

file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../support/chromium.cmake)

dump_dom(${DOCUMENT} dom)
require_texts("${dom}" "the page Chromium loaded"
  "<title>Korvendal Benchmark Standard Complex Dynamic</title>"
  "<h1>Korvendal Benchmark Standard Complex Dynamic</h1>"
  "1. Numeric Simulation. &lt;Integer&gt;"
  "2. Numeric Simulation. &lt;Float&gt;"
  "3. DNA Simulation. &lt;Logic&gt;")
require_no_requests("the page")
take_screenshot(${DOCUMENT} 1000,3600 companion_document)
