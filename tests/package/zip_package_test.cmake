cmake_minimum_required(VERSION 3.25)
# Builds the Windows ZIP package and checks that it holds the program, its
# statistics tool, the companion document beside them and the README, and
# nothing else; with EMULATOR (its words joined by "|"), runs the program
# from the unpacked folder, and the tool, which finds the program beside it. Run with -D CPACK=... -D CPACK_CONFIG=... -D OUTPUT_DIR=....

file(REMOVE_RECURSE ${OUTPUT_DIR})
execute_process(COMMAND ${CPACK} --config ${CPACK_CONFIG} -G ZIP -B ${OUTPUT_DIR}
  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
file(GLOB package ${OUTPUT_DIR}/*.zip)
if(NOT status EQUAL 0 OR NOT package)
  message(FATAL_ERROR "cpack made no ZIP package:\n${log}")
endif()

set(unpacked ${OUTPUT_DIR}/unpacked)
file(ARCHIVE_EXTRACT INPUT ${package} DESTINATION ${unpacked})
file(GLOB_RECURSE files RELATIVE ${unpacked} ${unpacked}/*)
list(SORT files)
get_filename_component(top ${package} NAME_WLE)
set(expected
  ${top}/README.md
  ${top}/complex32dynamic-stats.exe
  ${top}/complex32dynamic.exe
  ${top}/tolvane_complex_dynamic_32_readme.htm)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package holds ${files}, expected ${expected}")
endif()

if(NOT EMULATOR)
  return()
endif()
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${unpacked}/${top}/complex32dynamic.exe
  WORKING_DIRECTORY ${unpacked}/${top} INPUT_FILE /dev/null
  OUTPUT_VARIABLE console RESULT_VARIABLE status)
string(FIND "${console}" "\nPlease Press Enter to Exit.\n" found)
if(NOT status EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "the unpacked program did not run (${status}):\n${console}")
endif()
if(NOT EXISTS ${unpacked}/${top}/results_complex_dynamic_32.txt)
  message(FATAL_ERROR "the unpacked program wrote no result file")
endif()

execute_process(
  COMMAND ${emulator} ${unpacked}/${top}/complex32dynamic-stats.exe
    run --runs 2 --output ${OUTPUT_DIR}/series.json
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${emulator} ${unpacked}/${top}/complex32dynamic-stats.exe
    show --format json ${OUTPUT_DIR}/series.json
  OUTPUT_VARIABLE report COMMAND_ERROR_IS_FATAL ANY)
string(FIND "${report}" "\"runs\": 2," found)
if(found EQUAL -1)
  message(FATAL_ERROR "the unpacked tool reported otherwise:\n${report}")
endif()
