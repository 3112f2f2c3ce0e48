# CPack reads this for each generator. Lintian's overrides are installed as
# the component "debian": every generator but DEB installs the other files
# only, so that the archive does not carry them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  list(REMOVE_AT CPACK_INSTALL_CMAKE_PROJECTS 2)
  list(INSERT CPACK_INSTALL_CMAKE_PROJECTS 2 Unspecified)
endif()
