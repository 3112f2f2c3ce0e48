#!/usr/bin/env bash
# Makes the example comparison of docs/stats-guide.md again: the default (g++) build
# against the clang build, 30 runs each after one warm-up, pinned to
# processor 0, then compare's text and picture from the two series.
#
#   bench/stats_example.sh
#
# Run it from the top of a checkout (it goes there itself): the series record
# the absolute path of each program, so they name the checkout they came
# from. Needs the default and clang presets' packages. It prints the machine,
# the date and the load at the start, which the guide quotes with the output.
set -euo pipefail
cd "$(dirname "$0")/.."

example=docs/stats-example
stats=build/default/complex32dynamic-stats

# The builds' progress goes to the standard error, the example's text to the
# standard output.
{
  cmake --preset default -DCOMPLEX32DYNAMIC_STATS=ON >/dev/null
  cmake --build --preset default --target complex32dynamic \
    complex32dynamic-stats
  cmake --preset clang >/dev/null
  cmake --build --preset clang --target complex32dynamic
} >&2

echo "$(# shellcheck source=/dev/null
  . /etc/os-release && echo "$PRETTY_NAME"), $(uname -m)," \
  "$(nproc) logical processors, load average" \
  "$(cut -d ' ' -f 1 /proc/loadavg) at the start, $(date -u +%F)"
"$stats" run --cpu 0 --program build/default/complex32dynamic \
  -o "$example/gcc.json"
"$stats" run --cpu 0 --program build/clang/complex32dynamic \
  -o "$example/clang.json"
"$stats" compare "$example/gcc.json" "$example/clang.json" \
  --plot "$example/compare.svg"
