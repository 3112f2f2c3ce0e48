cmake_minimum_required(VERSION 3.25)

# Checks a Windows executable: its file format (the processor), its console
# subsystem, and that it imports only DLLs that every Windows system has.
# Run with -D OBJDUMP=... -D EXECUTABLE=... -D FORMAT=pei-i386|pei-x86-64.

set(system_dlls kernel32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${EXECUTABLE}
  OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${EXECUTABLE}")
endif()

if(NOT headers MATCHES "file format ${FORMAT}\n")
  string(REGEX MATCH "file format [^\n]*" format "${headers}")
  message(FATAL_ERROR "${EXECUTABLE}: ${format}, expected ${FORMAT}")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+0+3[ \t]+\\(Windows CUI\\)")
  message(FATAL_ERROR "${EXECUTABLE} is not a console program")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "${EXECUTABLE} imports no DLL at all")
endif()
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${EXECUTABLE} imports ${dll}, which a bare Windows lacks")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
