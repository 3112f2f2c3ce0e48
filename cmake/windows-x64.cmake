# 64-bit Windows; its programs run here under Wine (Debian's wine64), with
# Wine's own diagnostics kept off their standard error.
set(MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all /usr/lib/wine/wine64)
