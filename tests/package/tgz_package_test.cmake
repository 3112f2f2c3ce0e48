cmake_minimum_required(VERSION 3.25)
# Builds the archive of a portable build and checks its name, its checksum
# file and that it holds exactly the programs, their man pages and the
# documents, the fleet's playbook among them, which ansible-playbook (where
# there is one) accepts as it lies there; then runs the benchmark from it
# with no library of the host, by itself and through its statistics tool.
# Run with -D CPACK=... -D CPACK_CONFIG=... -D OUTPUT_DIR=... -D NAME=...
# -D PROGRAMS=a|b -D FLEET_FILES=a|b/c -D READELF=... -D RUNNER=chroot|qemu-i386
# [-D ANSIBLE_PLAYBOOK=...].

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_without_host_libraries.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/playbook_accepted.cmake)

string(REPLACE "|" ";" programs "${PROGRAMS}")
string(REPLACE "|" ";" fleet_files "${FLEET_FILES}")
file(REMOVE_RECURSE ${OUTPUT_DIR})
execute_process(COMMAND ${CPACK} --config ${CPACK_CONFIG} -G TGZ -B ${OUTPUT_DIR}
  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
set(package ${OUTPUT_DIR}/${NAME}.tar.gz)
if(NOT status EQUAL 0 OR NOT EXISTS ${package})
  message(FATAL_ERROR "cpack made no ${NAME}.tar.gz:\n${log}")
endif()

# The checksum file reads as sha256sum writes it, so `sha256sum -c` works.
file(SHA256 ${package} digest)
file(READ ${package}.sha256 checksum)
if(NOT checksum STREQUAL "${digest}  ${NAME}.tar.gz\n")
  message(FATAL_ERROR "${package}.sha256 reads \"${checksum}\", expected "
    "${digest}")
endif()

set(unpacked ${OUTPUT_DIR}/unpacked)
file(ARCHIVE_EXTRACT INPUT ${package} DESTINATION ${unpacked})
file(GLOB_RECURSE files RELATIVE ${unpacked} ${unpacked}/*)
set(doc ${NAME}/share/doc/complex32dynamic)
set(fleet ${doc}/examples/fleet)
set(expected
  ${doc}/README.txt ${doc}/changelog.gz ${doc}/copyright
  ${doc}/tolvane_complex_dynamic_32_readme.htm ${doc}/statistics.md
  ${doc}/diagnostics.md)
foreach(file IN LISTS fleet_files)
  list(APPEND expected ${fleet}/${file})
endforeach()
foreach(program IN LISTS programs)
  list(APPEND expected
    ${NAME}/bin/${program} ${NAME}/share/man/man1/${program}.1.gz)
endforeach()
list(SORT files)
list(SORT expected)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package holds ${files}, expected ${expected}")
endif()

foreach(program IN LISTS programs)
  require_standalone_program(${READELF} ${unpacked}/${NAME}/bin/${program})
endforeach()
require_playbook_accepted("${ANSIBLE_PLAYBOOK}" ${unpacked}/${fleet}/benchmark.yml)
skip_unless_runner_can_run(${RUNNER})
run_without_host_libraries(${unpacked}/${NAME}/bin/complex32dynamic ${RUNNER}
  ${OUTPUT_DIR}/alone)
if("complex32dynamic-stats" IN_LIST programs)
  run_series_without_host_libraries(
    ${unpacked}/${NAME}/bin/complex32dynamic-stats
    ${unpacked}/${NAME}/bin/complex32dynamic ${RUNNER} ${OUTPUT_DIR}/series)
endif()
