cmake_minimum_required(VERSION 3.25)
# Builds the Debian package, reads its control data and contents, unpacks it
# into a scratch root and runs the benchmark from there, by itself and through
# its statistics tool.
# Run with -D CPACK=... -D CPACK_CONFIG=... -D OUTPUT_DIR=....

function(run)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output
    ERROR_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed:\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(require text in what)
  string(FIND "${in}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${what} lacks \"${text}\":\n${in}")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUTPUT_DIR})
run(${CPACK} --config ${CPACK_CONFIG} -G DEB -B ${OUTPUT_DIR})
file(GLOB package ${OUTPUT_DIR}/*.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUTPUT_DIR}, found ${count}")
endif()

run(dpkg-deb --info ${package})
require("Package: complex32dynamic\n" "${output}" "the control data")
string(REGEX MATCH "\n Depends: [^\n]*" depends "${output}")
foreach(library libc6 libstdc++6)
  require("${library}" "${depends}" "the dependencies")
endforeach()

run(dpkg-deb --contents ${package})
string(REGEX REPLACE "[^\n]* \\./" "./" contents "${output}")
foreach(path
    ./usr/bin/complex32dynamic
    ./usr/bin/complex32dynamic-stats
    ./usr/share/man/man1/complex32dynamic.1.gz
    ./usr/share/man/man1/complex32dynamic-stats.1.gz
    ./usr/share/doc/complex32dynamic/README.md
    ./usr/share/doc/complex32dynamic/tolvane_complex_dynamic_32_readme.htm)
  require("${path}\n" "${contents}" "the package")
endforeach()

set(root ${OUTPUT_DIR}/root)
set(work ${OUTPUT_DIR}/work)
file(MAKE_DIRECTORY ${root} ${work})
run(dpkg -x ${package} ${root})
execute_process(COMMAND ${root}/usr/bin/complex32dynamic
  WORKING_DIRECTORY ${work} INPUT_FILE /dev/null
  OUTPUT_VARIABLE console RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the unpacked benchmark failed: ${status}")
endif()
require("\n3. DNA Simulation. <Logic>\n" "${console}" "the console")
require("\nPlease Press Enter to Exit.\n" "${console}" "the console")
file(STRINGS ${work}/results_complex_dynamic_32.txt results)
require("It is:     " "${results}" "the result file")

run(${root}/usr/bin/complex32dynamic-stats run --runs 2
  --output ${work}/series.json)
# JSON, whose lines the tool never wraps.
run(${root}/usr/bin/complex32dynamic-stats show --format json
  ${work}/series.json)
require("\"program_path\": \"${root}/usr/bin/complex32dynamic\""
  "${output}" "the report")
