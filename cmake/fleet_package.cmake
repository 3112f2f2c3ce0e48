# The package complex32dynamic-fleet, made by the 32-bit portable build
# beside its own packages: the portable archives of both processors, each
# with its .sha256, in archives/ beside the fleet's playbook that the package
# complex32dynamic installs, where the playbook looks for them first. With
# both packages installed, the playbook runs on a controller that has no
# checkout and no build. The archives are data for the hosts, the same on
# any controller, so the package is for every architecture ("all").
#
# Its CPack settings are those of this build's packages, with the name, the
# contents and the description of its own; CPack runs
# cmake/fleet_archives.cmake to make the two archives when it makes the
# package:
#   cpack --config build/portable-x86/CPackFleetConfig.cmake -B build/portable-x86
# The x86-64 archive comes from the build COMPLEX32DYNAMIC_PORTABLE_X64_BUILD
# (build/portable-x64 of this checkout unless set), which must be built
# first.
set(fleet_package_config ${PROJECT_BINARY_DIR}/CPackFleetConfig.cmake)
set(fleet_archives_destination
  ${CMAKE_INSTALL_DOCDIR}/examples/fleet/archives)
set(fleet_documents_destination
  ${CMAKE_INSTALL_DATAROOTDIR}/doc/complex32dynamic-fleet)
file(CONFIGURE OUTPUT ${fleet_package_config} @ONLY CONTENT [=[
# The package complex32dynamic-fleet, from this build's CPack settings:
# written by cmake/fleet_package.cmake, which says how it is made.
include("@PROJECT_BINARY_DIR@/CPackConfig.cmake")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME complex32dynamic-fleet)
set(CPACK_PACKAGE_FILE_NAME complex32dynamic-fleet-@PROJECT_VERSION@-all)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE all)
# The playbook that the archives serve is in the package complex32dynamic,
# of the same version.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "complex32dynamic (= @PROJECT_VERSION@)")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "portable archives of complex32dynamic for its fleet playbook")
set(CPACK_PACKAGE_DESCRIPTION [[
The static programs complex32dynamic and complex32dynamic-stats for x86-64
and for 32-bit x86 Linux, each as the portable archive that the fleet's
Ansible playbook copies to a host, with its SHA-256 checksum file. They lie
in archives/ beside the playbook that the package complex32dynamic installs
(/usr/share/doc/complex32dynamic/examples/fleet/), where the playbook looks
for them when no folder of archives is named: with both packages installed,
ansible-playbook runs the series on every machine of an inventory with no
checkout and no build. Nothing in them runs on this machine.]])
# Nothing of this build is installed: the install script makes the archives
# and puts them, and the package's own documents, in place.
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_COMPONENTS_ALL "")
# The script's CMAKE_INSTALL_PREFIX, as CPack names it for a script.
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_SCRIPTS "@PROJECT_SOURCE_DIR@/cmake/fleet_archives.cmake")
set(COMPLEX32DYNAMIC_FLEET_CPACK "@CMAKE_CPACK_COMMAND@")
set(COMPLEX32DYNAMIC_FLEET_BUILDS
  "@COMPLEX32DYNAMIC_PORTABLE_X64_BUILD@;@PROJECT_BINARY_DIR@")
set(COMPLEX32DYNAMIC_FLEET_ARCHIVES "@fleet_archives_destination@")
set(COMPLEX32DYNAMIC_FLEET_DOCUMENTS_DESTINATION
  "@fleet_documents_destination@")
set(COMPLEX32DYNAMIC_FLEET_DOCUMENTS
  "@PROJECT_SOURCE_DIR@/docs/copyright;@changelog@")
]=])
