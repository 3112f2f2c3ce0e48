# The benchmark keeps what differs between POSIX and Windows in files of
# their own, NAME_posix.cpp or NAME_windows.cpp, which the build chooses:
# every other file compiles alike everywhere, so that what a reader sees is
# what each platform runs. A platform's file may ask for a feature of its
# systems (O_PATH), but not which platform it is on.
# SOURCE_DIR: src.

file(GLOB sources ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.hpp
  ${SOURCE_DIR}/common/*.cpp ${SOURCE_DIR}/common/*.hpp)
set(faults "")
foreach(source IN LISTS sources)
  get_filename_component(name ${source} NAME)
  set(branch "^[ \t]*#[ \t]*(if|elif)")
  if(name MATCHES "_(posix|windows)\\.(cpp|hpp)$")
    string(APPEND branch ".*_WIN(32|64)")
  endif()
  file(STRINGS ${source} lines REGEX "${branch}")
  foreach(line IN LISTS lines)
    string(APPEND faults "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Branches on the platform outside the files of "
    "each platform (NAME_posix.cpp, NAME_windows.cpp):${faults}")
endif()
