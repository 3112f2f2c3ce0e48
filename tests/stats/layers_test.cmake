# The folders of complex32dynamic-stats are layers, each including only from
# the folders below it, so that a concern never reaches up into another that
# builds on it (such as the analysis into the wording of reports).
# Within report/, the builders of documents (report/build/, one a verb) and
# their renderers (report/render/, one a format) stand side by side: each
# includes only itself and what report/ itself holds (the document and the
# words they share), so that a verb never reaches into a format nor a format
# into a verb; the layers above include both.
# SOURCE_DIR: src/stats.

set(layers errors text model read history analyse pictures report files run command)
set(apart report/build report/render)

# The part of src/stats a path lies in: one of the folders kept apart, or
# else its layer; empty for a path outside them.
function(part_of path result)
  set(part "")
  foreach(folder IN LISTS apart)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0)
      set(part ${folder})
    endif()
  endforeach()
  set(${result} ${part} PARENT_SCOPE)
endfunction()

set(faults "")
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} own_level)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.cpp
    ${SOURCE_DIR}/${layer}/*.hpp)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    part_of(${name} own_part)
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" path "${line}")
      if(path MATCHES "(^|/)\\.\\./")
        string(APPEND faults "\n  ${name}: ${line} (a path that climbs)")
        continue()
      endif()
      if(NOT path MATCHES "^[a-z_]+/")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" folder "${path}")
      list(FIND layers ${folder} level)
      part_of(${path} included_part)
      if(level GREATER own_level)
        string(APPEND faults "\n  ${name}: ${line}")
      elseif(level EQUAL own_level AND included_part
          AND NOT included_part STREQUAL own_part)
        string(APPEND faults "\n  ${name}: ${line} (${included_part}/ is "
          "kept apart from ${name})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN layers ", " order)
  list(JOIN apart " and " kept_apart)
  message(FATAL_ERROR "Includes from a layer above "
    "(${order}, bottom first), across ${kept_apart}, or up a folder:"
    "${faults}")
endif()
