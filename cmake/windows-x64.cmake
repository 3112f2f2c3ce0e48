# 64-bit Windows; its programs run here under Wine (Debian's wine64), with
# Wine's own diagnostics kept off their standard error. WINE is in the cache
# for the scripts that run a built program by hand.
set(MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

set(WINE /usr/lib/wine/wine64 CACHE FILEPATH "Wine's loader of 64-bit programs")
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all ${WINE})
