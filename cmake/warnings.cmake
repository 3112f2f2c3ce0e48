# The language level and warnings of the project's own targets, which link
# complex32dynamic_options; libraries built from source here (GoogleTest)
# keep their own.
add_library(complex32dynamic_options INTERFACE)
target_compile_features(complex32dynamic_options INTERFACE cxx_std_20)
target_compile_options(complex32dynamic_options INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wold-style-cast -Wcast-align -Wcast-qual
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  -Wmissing-declarations -Wundef
  $<$<BOOL:${COMPLEX32DYNAMIC_WARNINGS_AS_ERRORS}>:-Werror>)
