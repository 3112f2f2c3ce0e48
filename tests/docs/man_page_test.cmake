cmake_minimum_required(VERSION 3.25)
# Renders each man page as man(1) would and fails on any warning of the
# formatter or a line that does not fit a terminal. Run with
# -D GROFF=... -D MAN_PAGES=... (the pages joined by "|").

string(REPLACE "|" ";" man_pages "${MAN_PAGES}")
foreach(man_page IN LISTS man_pages)
  execute_process(COMMAND ${GROFF} -man -ww -Tutf8 -P-cbou ${man_page}
    OUTPUT_VARIABLE page ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${man_page} does not render cleanly:\n${warnings}")
  endif()

  # A page fits the 80 columns of a terminal, examples included. Each run
  # of bytes outside ASCII counts as one column: groff writes a UTF-8
  # character such as \"≤\" alone between spaces. Brackets, semicolons and
  # backslashes would break the lines apart as a list.
  string(REGEX REPLACE "[^\n -~]+|[][;]" "?" columns "${page}")
  string(REPLACE "\\" "?" columns "${columns}")
  string(REPLACE "\n" ";" lines "${columns}")
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" width)
    if(width GREATER 80)
      message(FATAL_ERROR "${man_page} has a line wider than 80 columns:\n"
        "${line}")
    endif()
  endforeach()

  foreach(section NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" DIAGNOSTICS)
    if(NOT page MATCHES "\n${section}\n")
      message(FATAL_ERROR "${man_page} has no ${section} section")
    endif()
  endforeach()
endforeach()
