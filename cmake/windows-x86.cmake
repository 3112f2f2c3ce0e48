# 32-bit Windows. No emulator here runs it: it is built and inspected only.
set(MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
