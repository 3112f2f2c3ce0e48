# The documents installed beside the programs. On Windows everything lies in
# one folder, since the console names the companion document without a
# path; the users' text there is written in Windows' words and has the
# system's line ends.
set(companion_document docs/tolvane_complex_dynamic_32_readme.htm)
# The fleet's files, from fleet/; the package tests expect these and no
# others.
set(fleet_files benchmark.yml README.md inventory.example.ini)
foreach(file action_plugins/complex32dynamic_fetch.py defaults/main.yml
    meta/argument_specs.yml meta/main.yml tasks/archive.yml tasks/folder.yml
    tasks/main.yml tasks/preflight.yml tasks/series.yml tasks/unpack.yml
    vars/main.yml)
  list(APPEND fleet_files roles/complex32dynamic/${file})
endforeach()
list(APPEND fleet_files slurm/README.md slurm/benchmark.sbatch
  slurm/drain-slower.sh)
set(users_text ${PROJECT_BINARY_DIR}/README.txt)
if(WIN32)
  set(users_text_source docs/README-windows.txt)
  file(GENERATE OUTPUT ${users_text} INPUT ${users_text_source}
    NEWLINE_STYLE CRLF)
else()
  set(users_text_source docs/README.txt)
  file(GENERATE OUTPUT ${users_text} INPUT ${users_text_source}
    NEWLINE_STYLE UNIX)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${users_text_source})

if(WIN32)
  install(FILES ${companion_document} ${users_text} DESTINATION .)
else()
  add_gzipped_file(docs/changelog changelog)
  # Beside the man page of complex32dynamic-stats, which points to them:
  # every rule of its figures and every message, whole.
  install(FILES ${companion_document} ${users_text} docs/copyright ${changelog}
    docs/statistics.md docs/diagnostics.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The fleet's playbook and its role, its README and the example inventory,
  # where Debian keeps a package's examples. A controller runs Ansible on
  # Linux, so the Windows packages leave them out.
  # The Slurm scripts keep their mode, so that they run as the guide
  # shows them, from a checkout or from here.
  foreach(file IN LISTS fleet_files)
    get_filename_component(folder ${file} DIRECTORY)
    set(kind FILES)
    if(file MATCHES "^slurm/.*\\.(sh|sbatch)$")
      set(kind PROGRAMS)
    endif()
    install(${kind} fleet/${file}
      DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/fleet/${folder})
  endforeach()
endif()
