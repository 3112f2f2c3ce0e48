# Every option of the build, with its default: the presets and
# docs/building.md name no other.

option(COMPLEX32DYNAMIC_WARNINGS_AS_ERRORS
  "Fail the build of the project's own targets on any warning" OFF)

# A portable build links the programs statically with the C and C++
# libraries and the OpenMP runtime, and strips them: two Linux machines that
# run the same file run the same library code inside the measured intervals.
option(COMPLEX32DYNAMIC_PORTABLE
  "Link the programs statically and strip them (Linux)" OFF)

option(COMPLEX32DYNAMIC_HARDENING
  "Build with Debian's hardening flags on ELF platforms" ON)

# The statistics tool needs Debian's header-only CLI11 and nlohmann-json;
# the benchmark needs neither. AUTO builds the tool, and its tests, where
# both are found; ON requires them.
set(COMPLEX32DYNAMIC_STATS AUTO CACHE STRING
  "Build complex32dynamic-stats: AUTO, ON (required) or OFF")
set_property(CACHE COMPLEX32DYNAMIC_STATS PROPERTY STRINGS AUTO ON OFF)

# The statistics tool's own tests: its parts, its verbs end to end and what
# a hostile neighbour plants. A build that makes the tool only to ship it
# (the portable archives) or to see it compile (gcc-lto) leaves them to the
# builds that run them; the benchmark's tests and the packages' still run.
option(COMPLEX32DYNAMIC_STATS_TESTS
  "Build and run the statistics tool's own tests, where the tool is built" ON)

# The parsers' fuzz targets (Clang's libFuzzer), for the fuzz preset.
option(COMPLEX32DYNAMIC_FUZZ "Build the fuzz targets of the parsers" OFF)

option(BUILD_TESTING "Build the tests" ON)

# The documents users read. Their tests read source files only, so one
# build runs them (the default preset's), not every preset again.
option(COMPLEX32DYNAMIC_DOCUMENT_TESTS
  "Test the documents, which are the same for every build" ON)

# The x86-64 portable build whose archive the package complex32dynamic-fleet,
# made by the 32-bit portable build, carries beside that build's own
# (cmake/fleet_package.cmake).
set(COMPLEX32DYNAMIC_PORTABLE_X64_BUILD ${PROJECT_SOURCE_DIR}/build/portable-x64
  CACHE PATH "The portable-x64 build whose archive complex32dynamic-fleet carries")

# GoogleTest: the system's library, or built here from its sources (such as
# /usr/src/googletest) for a target that the system's library was not built
# for.
set(GTEST_SOURCE_DIR "" CACHE PATH "GoogleTest sources to build the tests with")
