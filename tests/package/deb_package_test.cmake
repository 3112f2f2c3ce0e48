cmake_minimum_required(VERSION 3.25)
# Builds the Debian package, reads its control data and contents, runs
# lintian on it, unpacks it into a scratch root, has ansible-playbook (where
# there is one) check the fleet's playbook as it lies there, and runs the
# benchmark from there, by itself and through its statistics tool. With RUNNER (the package of a portable build), the programs must
# stand alone: the package depends on nothing and the benchmark runs with no
# library of the host.
# Run with -D CPACK=... -D CPACK_CONFIG=... -D OUTPUT_DIR=... -D LINTIAN=...
# -D ARCHITECTURE=... -D PROGRAMS=a|b [-D READELF=... -D RUNNER=...]
# [-D ANSIBLE_PLAYBOOK=...].

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_without_host_libraries.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/playbook_accepted.cmake)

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

string(REPLACE "|" ";" programs "${PROGRAMS}")
string(REPLACE "|" ";" fleet_files "${FLEET_FILES}")
file(REMOVE_RECURSE ${OUTPUT_DIR})
run(${CPACK} --config ${CPACK_CONFIG} -G DEB -B ${OUTPUT_DIR})
file(GLOB package ${OUTPUT_DIR}/*_${ARCHITECTURE}.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one ${ARCHITECTURE} package in ${OUTPUT_DIR}, "
    "found ${count}")
endif()

run(dpkg-deb --info ${package})
require("Package: complex32dynamic\n" "${output}" "the control data")
require("Architecture: ${ARCHITECTURE}\n" "${output}" "the control data")
string(REGEX MATCH "\n Depends: [^\n]*" depends "${output}")
if(RUNNER)
  if(depends)
    message(FATAL_ERROR "a static program needs no package:${depends}")
  endif()
else()
  foreach(library libc6 libstdc++6)
    require("${library}" "${depends}" "the dependencies")
  endforeach()
endif()

run(dpkg-deb --contents ${package})
string(REGEX REPLACE "[^\n]* \\./" "./" contents "${output}")
set(doc ./usr/share/doc/complex32dynamic)
set(fleet ${doc}/examples/fleet)
set(paths ${doc}/README.txt ${doc}/copyright ${doc}/changelog.gz
  ${doc}/tolvane_complex_dynamic_32_readme.htm ${doc}/statistics.md
  ${doc}/diagnostics.md)
foreach(file IN LISTS fleet_files)
  list(APPEND paths ${fleet}/${file})
endforeach()
foreach(path IN LISTS paths)
  require("${path}\n" "${contents}" "the package")
endforeach()
foreach(program IN LISTS programs)
  require("./usr/bin/${program}\n" "${contents}" "the package")
  require("./usr/share/man/man1/${program}.1.gz\n" "${contents}" "the package")
endforeach()

# Debian's own checks: errors and warnings fail, information may stay.
execute_process(COMMAND ${LINTIAN} -EI --pedantic ${package}
  OUTPUT_VARIABLE findings ERROR_VARIABLE findings)
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" faults "${findings}")
if(faults)
  message(FATAL_ERROR "lintian finds faults in ${package}:\n${findings}")
endif()

set(root ${OUTPUT_DIR}/root)
run(dpkg -x ${package} ${root})
require_playbook_accepted("${ANSIBLE_PLAYBOOK}" ${root}/${fleet}/benchmark.yml)
if(RUNNER)
  foreach(program IN LISTS programs)
    require_standalone_program(${READELF} ${root}/usr/bin/${program})
  endforeach()
  skip_unless_runner_can_run(${RUNNER})
  run_without_host_libraries(${root}/usr/bin/complex32dynamic ${RUNNER}
    ${OUTPUT_DIR}/alone)
  return()
endif()

set(work ${OUTPUT_DIR}/work)
file(MAKE_DIRECTORY ${work})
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

# The statistics tool, where the build has it, finds the benchmark beside it.
if(NOT "complex32dynamic-stats" IN_LIST programs)
  return()
endif()
run(${root}/usr/bin/complex32dynamic-stats run --runs 2
  --output ${work}/series.json)
# JSON, whose lines the tool never wraps.
run(${root}/usr/bin/complex32dynamic-stats show --format json
  ${work}/series.json)
require("\"program_path\": \"${root}/usr/bin/complex32dynamic\""
  "${output}" "the report")
