# Windows console programs built with MinGW-w64 (Debian's
# g++-mingw-w64-<arch>-posix), for the architecture in MINGW_ARCH. The
# programs are linked statically, so that they need no DLL beyond the
# system's own. Include it from a file that sets MINGW_ARCH.
if(NOT MINGW_ARCH)
  message(FATAL_ERROR "MINGW_ARCH is not set: use cmake/windows-x64.cmake "
    "or cmake/windows-x86.cmake as the toolchain file")
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MINGW_ARCH})
set(toolchain_prefix ${MINGW_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER ${toolchain_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${toolchain_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${toolchain_prefix}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/${toolchain_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
