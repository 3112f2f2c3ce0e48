#!/usr/bin/env bash
# Shows that Debian's hardening flags, which the Linux builds use, leave the
# measured loops alone. Builds the workloads benchmark with the flags
# (build/default) and without them (build/no-hardening), compares the
# machine code of the three loops, then runs the two benchmarks in turns and
# prints each workload's time per element in both and their ratio.
#
#   bench/hardening.sh [ROUNDS]
#
# ROUNDS (default 9) turns of each benchmark, 3 repetitions a turn.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-9}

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
  # Odd rounds run the other build first, so that neither always goes first.
  order=(default no-hardening)
  ((round % 2)) && order=(no-hardening default)
  for build in "${order[@]}"; do
    "build/$build/workloads_bench" --benchmark_repetitions=3 \
      --benchmark_report_aggregates_only=true --benchmark_format=csv \
      2>/dev/null | awk -F, -v round="$round" -v build="$build" '
        /_median"/ { split($1, part, "/"); print round, build, part[2], $NF }' \
      >>"$scratch/per_element"
  done
done

# Each round runs the two builds back to back: its ratio compares them under
# much the same load. The table gives the median of the rounds' figures.
echo
printf '%-8s %12s %12s %16s %16s\n' workload "hardened ns" "plain ns" \
  "ratio (median)" "ratio (range)"
for workload in integer float dna; do
  awk -v workload="$workload" '$3 == workload { ns[$1, $2] = $4 * 1e9 }
    END {
      for (round = 0; (round, "default") in ns; ++round) {
        hardened[round + 1] = ns[round, "default"]
        plain[round + 1] = ns[round, "no-hardening"]
        ratio[round + 1] = hardened[round + 1] / plain[round + 1]
      }
      printf "%-8s %12.1f %12.1f %16.3f %7.3f - %6.3f\n", workload,
        median(hardened, round), median(plain, round), median(ratio, round),
        lowest(ratio, round), highest(ratio, round)
    }
    function median(v, n,    i, j, t) {
      for (i = 2; i <= n; ++i)
        for (j = i; j > 1 && v[j - 1] > v[j]; --j) {
          t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
        }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    function lowest(v, n) { median(v, n); return v[1] }
    function highest(v, n) { median(v, n); return v[n] }' "$scratch/per_element"
done
