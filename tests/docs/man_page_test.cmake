cmake_minimum_required(VERSION 3.25)
# Renders each man page as man(1) would and fails on any warning of the
# formatter. Run with -D GROFF=... -D MAN_PAGES=... (the pages joined by "|").

string(REPLACE "|" ";" man_pages "${MAN_PAGES}")
foreach(man_page IN LISTS man_pages)
  execute_process(COMMAND ${GROFF} -man -ww -Tutf8 -P-cbou ${man_page}
    OUTPUT_VARIABLE page ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${man_page} does not render cleanly:\n${warnings}")
  endif()

  foreach(section NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" DIAGNOSTICS)
    if(NOT page MATCHES "\n${section}\n")
      message(FATAL_ERROR "${man_page} has no ${section} section")
    endif()
  endforeach()
endforeach()
