# The packages, after every install() of the build: a ZIP for Windows; a Debian package for this machine; for a
# portable build a TGZ and, for 32-bit x86, a Debian package too, which the
# static program lets depend on nothing. Other Linux cross builds make none.
set(package_generators "")
if(WIN32)
  set(package_generators ZIP)
elseif(COMPLEX32DYNAMIC_PORTABLE)
  set(package_generators TGZ)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    list(APPEND package_generators DEB)
  endif()
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
  set(package_generators DEB)
endif()
set(CPACK_GENERATOR ${package_generators})
set(CPACK_PACKAGE_VENDOR "Korvendal")
set(CPACK_PACKAGE_CONTACT "Korvendal Support <support@korvendal.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
It times three fixed loops on one processor core, each over a fresh buffer of
32768 elements with one rand draw per element: 64-bit integers from a double
remainder, x87 80-bit extended floats from an extended remainder, and 16-bit
letters. For each loop it prints the seconds it took and the millions of
iterations per second, on the console and in a result file in the working
folder, then waits for Enter. One run is one sample: compare the medians of
several runs.

complex32dynamic-stats, which comes with it, runs the benchmark many times
(run), summarises a series with its medians and their confidence intervals
(show), compares two series, or two folders of result files gathered from a
fleet, test by test with a ratio, its interval and a verdict (compare), and
ranks machines test by test against a baseline, from series files or
folders, as text, markdown, csv, json or an HTML page (rank).

An Ansible playbook in the package's examples (examples/fleet/ among its
documents) runs the series on every machine of a fleet from the portable
archives, which the package complex32dynamic-fleet puts beside it, and
gathers one series per machine for rank.]])
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
if(COMPLEX32DYNAMIC_PORTABLE)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_SYSTEM_NAME linux-i386)
  else()
    set(CPACK_SYSTEM_NAME linux-x86_64)
  endif()
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
if(NOT COMPLEX32DYNAMIC_PORTABLE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif("DEB" IN_LIST package_generators)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  # Lintian's overrides, each with its reason, travel in the Debian package
  # alone: they are the component "debian", and the archive is built from
  # the component of every other file (CMake's "Unspecified") alone. The
  # Debian package is built whole, every component in it.
  set(lintian_overrides ${PROJECT_BINARY_DIR}/lintian/complex32dynamic)
  get_property(programs GLOBAL PROPERTY installed_programs)
  set(overrides "")
  foreach(program IN LISTS programs)
    string(APPEND overrides
      "# A static PIE program, not a library: it needs no library on purpose, so that every machine runs the same C library code.\n"
      "complex32dynamic: shared-library-lacks-prerequisites [usr/bin/${program}]\n")
  endforeach()
  file(WRITE ${lintian_overrides} "${overrides}")
  install(FILES ${lintian_overrides}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    COMPONENT debian)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL Unspecified)
  # Still one folder of the archive's name, as a whole archive has.
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # The package of both portable archives, for the fleet's playbook.
  include(cmake/fleet_package.cmake)
endif()
if(package_generators)
  include(CPack)
endif()
