# 64-bit Windows; its programs run here under Wine (Debian's wine64), through
# run_under_wine.sh. WINE is in the cache for the scripts that run a built
# program by hand.
set(MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

set(WINE /usr/lib/wine/wine64 CACHE FILEPATH "Wine's loader of 64-bit programs")
set(WINESERVER /usr/lib/wine/wineserver64 CACHE FILEPATH
  "Wine's server, which run_under_wine.sh keeps running between programs")
set(CMAKE_CROSSCOMPILING_EMULATOR
  sh ${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh ${WINE} ${WINESERVER})
