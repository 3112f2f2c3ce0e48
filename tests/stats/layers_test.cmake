# The folders of complex32dynamic-stats are layers, each including only from
# the folders below it, so that a concern never reaches up into another that
# builds on it (such as the analysis into the wording of reports).
# SOURCE_DIR: src/stats.

set(layers errors text model read history analyse pictures report files run command)
set(faults "")
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} own_level)
  file(GLOB sources ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.hpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" folder "${line}")
      list(FIND layers ${folder} level)
      if(level GREATER own_level)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(APPEND faults "\n  ${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN layers ", " order)
  message(FATAL_ERROR "Includes from a layer above "
    "(${order}, bottom first):${faults}")
endif()
