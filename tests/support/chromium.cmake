# What the browser tests share: headless Chromium with none of its own
# background traffic (this machine's network is closed, and refused requests
# slow it down), a profile of the test's own, and the checks that a loaded
# page holds its texts and made no request. Set CHROMIUM and OUTPUT_DIR
# before including it.

set(chromium_options
  --headless --no-sandbox --disable-gpu --no-first-run
  --disable-background-networking --disable-component-update --disable-sync
  --disable-quic --hide-scrollbars --allow-file-access-from-files
  --user-data-dir=${OUTPUT_DIR}/profile)

# Loads the file and sets OUTPUT_VARIABLE to the DOM it ends with. The
# requests of the load are logged in OUTPUT_DIR/netlog.json.
function(dump_dom file output_variable)
  execute_process(
    COMMAND ${CHROMIUM} ${chromium_options} ${ARGN}
      --log-net-log=${OUTPUT_DIR}/netlog.json --dump-dom file://${file}
    OUTPUT_VARIABLE dom ERROR_QUIET RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Chromium could not load ${file}: ${status}")
  endif()
  set(${output_variable} "${dom}" PARENT_SCOPE)
endfunction()

function(require_texts dom what)
  foreach(text IN LISTS ARGN)
    string(FIND "${dom}" "${text}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${what} lacks \"${text}\"")
    endif()
  endforeach()
endfunction()

# A request that a page makes names the page's origin as its initiator;
# the browser's own requests have none.
function(require_no_requests what)
  file(READ ${OUTPUT_DIR}/netlog.json netlog)
  string(REGEX MATCHALL "\"initiator\":\"[^\"]*\"" initiators "${netlog}")
  list(REMOVE_ITEM initiators "\"initiator\":\"not an origin\"")
  if(initiators)
    message(FATAL_ERROR "${what} made requests: ${initiators}")
  endif()
endfunction()

# Saves a screenshot of the file at the window size ("WIDTH,HEIGHT") as
# OUTPUT_DIR/NAME.png.
function(take_screenshot file size name)
  set(screenshot ${OUTPUT_DIR}/${name}.png)
  execute_process(
    COMMAND ${CHROMIUM} ${chromium_options} --window-size=${size} ${ARGN}
      --screenshot=${screenshot} file://${file}
    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status TIMEOUT 120)
  if(NOT status EQUAL 0 OR NOT EXISTS ${screenshot})
    message(FATAL_ERROR "Chromium took no screenshot of ${file}")
  endif()
  message(STATUS "screenshot: ${screenshot}")
endfunction()
