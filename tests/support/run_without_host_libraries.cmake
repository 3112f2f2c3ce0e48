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
