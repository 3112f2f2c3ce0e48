#!/usr/bin/env bash
# Shows that Debian's hardening flags, which the Linux builds use, leave the
# measured loops alone. Builds the workloads benchmark with the flags
# (build/default) and without them (build/no-hardening), compares the
# machine code of the three loops, then runs the two benchmarks in turns and
# prints each workload's time per element in both and their ratio.
#
#   bench/hardening.sh [ROUNDS]
#
# ROUNDS (default 3) turns of each benchmark, 5 repetitions a turn.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}

cmake --preset default >/dev/null
cmake --preset default -B build/no-hardening \
  -DCOMPLEX32DYNAMIC_HARDENING=OFF >/dev/null
for build in default no-hardening; do
  cmake --build "build/$build" --target workloads_bench >/dev/null
done

# The loops' code with its relocations, addresses included.
disassemble() {
  objdump -drC --no-show-raw-insn \
    "build/$1/CMakeFiles/complex32dynamic_workloads.dir/src/workloads.cpp.o" |
    awk -v name="<$2(" 'index($0, name) { found = 1 } found && /^$/ { exit }
      found'
}
for loop in fill_integers fill_extended fill_letters; do
  if diff <(disassemble default "$loop") <(disassemble no-hardening "$loop") \
    >/dev/null; then
    echo "$loop: the same machine code with and without the flags"
  else
    echo "$loop: the machine code differs:"
    diff <(disassemble default "$loop") <(disassemble no-hardening "$loop") || true
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for build in default no-hardening; do
  objcopy -O binary --only-section=.text \
    "build/$build/CMakeFiles/complex32dynamic_workloads.dir/src/workloads.cpp.o" \
    "$scratch/$build.text"
done
if cmp -s "$scratch/default.text" "$scratch/no-hardening.text"; then
  echo "src/workloads.cpp: the same bytes of code with and without the flags"
else
  echo "src/workloads.cpp: the code differs"
fi
for ((round = 0; round < rounds; ++round)); do
  for build in default no-hardening; do
    "build/$build/workloads_bench" --benchmark_repetitions=5 \
      --benchmark_report_aggregates_only=true --benchmark_format=csv \
      2>/dev/null | awk -F, -v build="$build" '
        /_median"/ { split($1, part, "/"); print build, part[2], $NF }' \
      >>"$scratch/per_element"
  done
done

echo
printf '%-8s %22s %22s %8s\n' workload "hardened ns/element" \
  "plain ns/element" ratio
for workload in integer float dna; do
  median() {
    awk -v build="$1" -v workload="$workload" \
      '$1 == build && $2 == workload { print $3 * 1e9 }' \
      "$scratch/per_element" | sort -g |
      awk '{ value[NR] = $1 } END {
        print NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2 }'
  }
  hardened=$(median default)
  plain=$(median no-hardening)
  awk -v w="$workload" -v h="$hardened" -v p="$plain" \
    'BEGIN { printf "%-8s %22.1f %22.1f %8.3f\n", w, h, p, h / p }'
done
