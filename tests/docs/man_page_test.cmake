cmake_minimum_required(VERSION 3.25)
# Renders the man page as man(1) would and fails on any warning of the
# formatter. Run with -D GROFF=... -D MAN_PAGE=....

execute_process(COMMAND ${GROFF} -man -ww -Tutf8 -P-cbou ${MAN_PAGE}
  OUTPUT_VARIABLE page ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${MAN_PAGE} does not render cleanly:\n${warnings}")
endif()

foreach(section NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" DIAGNOSTICS)
  if(NOT page MATCHES "\n${section}\n")
    message(FATAL_ERROR "${MAN_PAGE} has no ${section} section")
  endif()
endforeach()
