# What the tests of the portable programs and their packages share: checking
# that a program stands alone, and running it with no library of the host.

# Fails unless PROGRAM is a static ELF program without a program interpreter
# and without symbols or debug sections.
function(require_standalone_program readelf program)
  execute_process(COMMAND ${readelf} -lSdW ${program}
    OUTPUT_VARIABLE headers ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${readelf} cannot read ${program}:\n${errors}")
  endif()
  foreach(mark INTERP "(NEEDED)" " .symtab " " .debug_")
    string(FIND "${headers}" "${mark}" found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "${program} has ${mark}, so it does not stand "
        "alone or is not stripped:\n${headers}")
    endif()
  endforeach()
endfunction()

# RUNNER chroot runs the program alone in a folder chrooted into, which only
# root may do: as anyone else the test says why it skips and ends here.
macro(skip_unless_runner_can_run runner)
  if("${runner}" STREQUAL "chroot")
    execute_process(COMMAND id -u OUTPUT_VARIABLE user_id
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT user_id STREQUAL "0")
      message(STATUS "skipped: running the program with no host library "
        "needs chroot, which needs root")
      return()
    endif()
  endif()
endmacro()

# Copies PROGRAM alone into FOLDER/root and runs it there with no library of
# the host: chrooted into that folder (RUNNER chroot), or under qemu-i386
# with an empty folder as its library root (RUNNER qemu-i386). Fails unless
# it completes the run and writes its result file.
function(run_without_host_libraries program runner folder)
  set(root ${folder}/root)
  set(empty ${folder}/empty)
  file(REMOVE_RECURSE ${root} ${empty})
  file(MAKE_DIRECTORY ${root} ${empty})
  file(COPY ${program} DESTINATION ${root})
  get_filename_component(name ${program} NAME)
  if(runner STREQUAL "chroot")
    set(command chroot ${root} /${name})
  elseif(runner STREQUAL "qemu-i386")
    set(command qemu-i386 -L ${empty} ${root}/${name})
  else()
    message(FATAL_ERROR "unknown runner ${runner}")
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY ${root}
    INPUT_FILE /dev/null OUTPUT_VARIABLE console ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  string(FIND "${console}" "\nPlease Press Enter to Exit.\n" found)
  if(NOT status EQUAL 0 OR found EQUAL -1 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${command} did not complete (${status}):\n"
      "${console}\n${errors}")
  endif()
  file(STRINGS ${root}/results_complex_dynamic_32.txt results)
  if(NOT results MATCHES "It is:     [0-9]")
    message(FATAL_ERROR "${command} wrote no figures: ${results}")
  endif()
endfunction()

# Copies STATS and PROGRAM, the statistics tool and the benchmark of one
# portable build, alone into FOLDER/root and has the tool run the benchmark
# twice there into a series, with no library of the host, as the fleet's
# hosts run them; the same tool then reads the series back. Fails unless the
# series holds both runs.
function(run_series_without_host_libraries stats program runner folder)
  set(root ${folder}/root)
  set(empty ${folder}/empty)
  file(REMOVE_RECURSE ${root} ${empty})
  file(MAKE_DIRECTORY ${root}/tmp ${empty})
  file(COPY ${stats} ${program} DESTINATION ${root})
  get_filename_component(stats_name ${stats} NAME)
  get_filename_component(program_name ${program} NAME)
  if(runner STREQUAL "chroot")
    # The tool gives each run the null device as its standard input, which
    # every system has and this root must have too.
    file(MAKE_DIRECTORY ${root}/dev)
    execute_process(COMMAND mknod -m 666 ${root}/dev/null c 1 3
      RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "cannot make ${root}/dev/null: ${errors}")
    endif()
    set(tool chroot ${root} /${stats_name})
    set(benchmark /${program_name})
  elseif(runner STREQUAL "qemu-i386")
    # The tool starts the benchmark itself, which this kernel cannot run:
    # through a script that runs it under the same emulator.
    set(tool qemu-i386 -L ${empty} ${root}/${stats_name})
    set(benchmark ${folder}/benchmark.sh)
    file(WRITE ${benchmark} "#!/bin/sh\nexec qemu-i386 -L '${empty}' "
      "'${root}/${program_name}' \"$@\"\n")
    file(CHMOD ${benchmark} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  else()
    message(FATAL_ERROR "unknown runner ${runner}")
  endif()
  # The series by a name relative to the root, where both runners start the
  # tool (under qemu-i386 -L, an absolute name of the host's is not always
  # found).
  set(series series.json)
  execute_process(
    COMMAND ${tool} run --runs 2 --warmup 0 --program ${benchmark}
      --output ${series}
    WORKING_DIRECTORY ${root} INPUT_FILE /dev/null
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool} run did not complete (${status}):\n"
      "${output}\n${errors}")
  endif()
  execute_process(COMMAND ${tool} show --format json ${series}
    WORKING_DIRECTORY ${root} INPUT_FILE /dev/null
    OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT report MATCHES "\"runs\": 2[,\n]")
    message(FATAL_ERROR "${tool} show cannot read the series it wrote "
      "(${status}):\n${report}\n${errors}")
  endif()
endfunction()
