cmake_minimum_required(VERSION 3.25)
# Checks a portable program: static, without a program interpreter, stripped,
# and complete with no library of the host.
# Run with -D READELF=... -D PROGRAM=... -D RUNNER=chroot|qemu-i386
# -D OUTPUT_DIR=....

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_without_host_libraries.cmake)

require_standalone_program(${READELF} ${PROGRAM})
skip_unless_runner_can_run(${RUNNER})
run_without_host_libraries(${PROGRAM} ${RUNNER} ${OUTPUT_DIR})
