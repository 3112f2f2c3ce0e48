# Debian's usual hardening (what dpkg-buildflags gives) for ELF builds, on
# complex32dynamic_options; sets hardening to ON where it applies.
# Fortification needs an optimised build and warns without one.
set(hardening OFF)
if(COMPLEX32DYNAMIC_HARDENING AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  set(hardening ON)
  # -fPIE, not CMake's -fPIC for object libraries: a position-independent
  # library may not inline the loops into the calls that the clock frames.
  target_compile_options(complex32dynamic_options INTERFACE
    -fPIE -fstack-protector-strong -Wformat -Werror=format-security
    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  target_link_options(complex32dynamic_options INTERFACE
    $<$<NOT:$<BOOL:${COMPLEX32DYNAMIC_PORTABLE}>>:-pie>
    LINKER:-z,relro LINKER:-z,now)
endif()
