# The statistics tool's libraries, which the benchmark does not need: sets
# build_stats to whether the tool, and its tests, are built.
set(build_stats FALSE)
if(COMPLEX32DYNAMIC_STATS)
  # A cross compiler must not see /usr/include as a whole, so the two
  # folders are looked for outside its root and exposed alone.
  find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH)
  find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH)
  if(CLI11_INCLUDE_DIR AND NLOHMANN_JSON_INCLUDE_DIR)
    set(build_stats TRUE)
  elseif(COMPLEX32DYNAMIC_STATS STREQUAL "AUTO")
    message(STATUS "CLI11 or nlohmann-json not found (Debian's libcli11-dev, "
      "nlohmann-json3-dev): complex32dynamic-stats and its tests are left out")
  else()
    message(FATAL_ERROR "complex32dynamic-stats needs CLI11 and nlohmann-json "
      "(Debian's libcli11-dev and nlohmann-json3-dev)")
  endif()
endif()
