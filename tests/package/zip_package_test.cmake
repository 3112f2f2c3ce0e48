cmake_minimum_required(VERSION 3.25)
# Builds the Windows ZIP package and checks that it holds the program, the
# companion document beside it and the users' text, and nothing else; that
# the text is the Windows one, with Windows line ends, and the program has
# no debug sections; with
# EMULATOR (its words joined by "|"), runs the program from the unpacked
# folder, and the statistics tool, which finds the program beside it. Run with -D CPACK=... -D CPACK_CONFIG=... -D OUTPUT_DIR=...
# -D OBJDUMP=... -D PROGRAMS=a|b.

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
set(expected ${top}/README.txt ${top}/tolvane_complex_dynamic_32_readme.htm)
string(REPLACE "|" ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  list(APPEND expected ${top}/${program}.exe)
endforeach()
list(SORT expected)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package holds ${files}, expected ${expected}")
endif()

# Read as bytes: file(READ) as text would drop the carriage returns.
file(READ ${unpacked}/${top}/README.txt text HEX)
string(REGEX REPLACE "(..)" " \\1" bytes "${text}")
string(REPLACE " 0d 0a" "" without_crlf "${bytes}")
string(FIND "${without_crlf}" " 0a" bare_line_feed)
if(NOT bare_line_feed EQUAL -1 OR NOT bytes MATCHES " 0d 0a$")
  message(FATAL_ERROR "README.txt has lines that do not end in CR LF")
endif()

# The text speaks to Windows users: how their console ends the input, and
# no Linux command or path.
file(READ ${unpacked}/${top}/README.txt text)
string(FIND "${text}" "complex32dynamic.exe < NUL" windows_words)
string(REGEX MATCH "/dev/null|/tmp|/usr/|man complex32dynamic" linux_words
  "${text}")
if(windows_words EQUAL -1 OR linux_words)
  message(FATAL_ERROR "README.txt is not the Windows users' text "
    "(found \"${linux_words}\")")
endif()

foreach(program IN LISTS programs)
  execute_process(COMMAND ${OBJDUMP} -h ${unpacked}/${top}/${program}.exe
    OUTPUT_VARIABLE sections RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR sections MATCHES " \\.debug_")
    message(FATAL_ERROR "${program}.exe is not stripped (${status}):\n"
      "${sections}")
  endif()
endforeach()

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

# The statistics tool, where the build has it, finds the benchmark beside it.
if(NOT EXISTS ${unpacked}/${top}/complex32dynamic-stats.exe)
  return()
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
