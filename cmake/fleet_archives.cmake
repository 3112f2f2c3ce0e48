# Run by CPack while it makes the package complex32dynamic-fleet
# (cmake/fleet_package.cmake): makes the portable archive of each build of
# COMPLEX32DYNAMIC_FLEET_BUILDS with that build's own CPack settings, and
# puts it with its .sha256 in COMPLEX32DYNAMIC_FLEET_ARCHIVES of the package,
# and the package's copyright file and changelog in its documents' folder.
# CMAKE_INSTALL_PREFIX is the package's /usr in CPack's staging folder.

set(made ${CPACK_TOPLEVEL_DIRECTORY}/archives)
file(REMOVE_RECURSE ${made})
set(number 0)
foreach(build IN LISTS COMPLEX32DYNAMIC_FLEET_BUILDS)
  if(NOT EXISTS ${build}/CPackConfig.cmake)
    message(FATAL_ERROR "no portable build in ${build}: configure and build "
      "it first, as with cmake --preset portable-x64 && cmake --build "
      "--preset portable-x64")
  endif()
  math(EXPR number "${number} + 1")
  # The archive's own CPack, outside this one's staging.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR
      ${COMPLEX32DYNAMIC_FLEET_CPACK} --config ${build}/CPackConfig.cmake
      -G TGZ -B ${made}/${number}
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
  file(GLOB archive ${made}/${number}/complex32dynamic-*-linux-*.tar.gz)
  list(LENGTH archive count)
  if(NOT status EQUAL 0 OR NOT count EQUAL 1
      OR NOT EXISTS ${archive}.sha256)
    message(FATAL_ERROR "cpack made no portable archive with its .sha256 "
      "from ${build}:\n${log}")
  endif()
  # Compressed again without the time of its making, which Debian's
  # packages leave out of their gzip files, and its checksum file written
  # again for that archive, as sha256sum writes it.
  get_filename_component(name ${archive} NAME)
  set(packaged ${made}/packaged/${name})
  file(MAKE_DIRECTORY ${made}/packaged)
  execute_process(COMMAND gzip -dc ${archive} COMMAND gzip -n
    OUTPUT_FILE ${packaged} RESULTS_VARIABLE statuses)
  if(NOT statuses STREQUAL "0;0")
    message(FATAL_ERROR "cannot compress ${name} again: ${statuses}")
  endif()
  file(SHA256 ${packaged} digest)
  file(WRITE ${packaged}.sha256 "${digest}  ${name}\n")
  file(INSTALL ${packaged} ${packaged}.sha256
    DESTINATION ${CMAKE_INSTALL_PREFIX}/${COMPLEX32DYNAMIC_FLEET_ARCHIVES}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
file(INSTALL ${COMPLEX32DYNAMIC_FLEET_DOCUMENTS}
  DESTINATION
    ${CMAKE_INSTALL_PREFIX}/${COMPLEX32DYNAMIC_FLEET_DOCUMENTS_DESTINATION}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
