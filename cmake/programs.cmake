# How the project's programs are linked and installed, and its documents
# compressed, the same for the benchmark, the statistics tool and the tests'
# builds of the benchmark.
include(GNUInstallDirs)

# Links a program as its build wants: static and stripped in a portable
# build, bound at start-up elsewhere on ELF platforms.
function(link_program target)
  if(COMPLEX32DYNAMIC_PORTABLE)
    # Static glibc warns of functions that would load shared libraries at
    # run time (getpwnam and the like): with warnings as errors, such a
    # call fails the link instead of making the program less portable.
    target_link_options(${target} PRIVATE -static-pie -s
      $<$<BOOL:${COMPLEX32DYNAMIC_WARNINGS_AS_ERRORS}>:LINKER:--fatal-warnings>)
  elseif(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    # Bind every library symbol at start-up, so that the first call of rand,
    # fmod or the allocator inside a measured interval does not pay for it.
    target_link_options(${target} PRIVATE LINKER:-z,now)
  endif()
endfunction()

# Compresses a document at build time, as Debian wants man pages and
# changelogs; sets OUTPUT to the compressed file.
function(add_gzipped_file source output)
  get_filename_component(name ${source} NAME)
  set(copy ${PROJECT_BINARY_DIR}/gzipped/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  add_custom_target(gzip_${name} ALL DEPENDS ${copy}.gz)
  set(${output} ${copy}.gz PARENT_SCOPE)
endfunction()

# Installs a program and, except on Windows, its man page (docs/NAME.1).
# The package tests look for every program installed here.
function(install_program target)
  set_property(GLOBAL APPEND PROPERTY installed_programs ${target})
  if(WIN32)
    install(TARGETS ${target} RUNTIME DESTINATION .)
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  add_gzipped_file(docs/${target}.1 man_page)
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
