#!/usr/bin/env bash
# Shows that Debian's hardening flags, which the Linux builds use, leave the
# measured loops alone. Builds the program with the flags (build/default)
# and without them (build/no-hardening), compares the machine code of the
# three loops, then runs the two programs in turns and prints, for each
# test, complex32dynamic-stats' medians of both, their ratio (hardened over
# plain), its interval and its verdict.
#
#   bench/hardening.sh [RUNS]
#
# RUNS (default 50) runs of each program. Needs jq.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
top=$PWD

cmake --preset default >/dev/null
cmake --build --preset default --target complex32dynamic-stats >/dev/null
cmake --preset default -B build/no-hardening \
  -DCOMPLEX32DYNAMIC_HARDENING=OFF >/dev/null
for build in default no-hardening; do
  cmake --build "build/$build" --target complex32dynamic >/dev/null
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
# The two programs run in turns, each run's result file kept in a folder of
# its build; odd turns run the plain build first, so that neither always
# goes first.
mkdir -p "$scratch/run" "$scratch/hardened" "$scratch/plain"
for ((run = 0; run < runs; ++run)); do
  order=(default no-hardening)
  ((run % 2)) && order=(no-hardening default)
  for build in "${order[@]}"; do
    folder=$scratch/plain
    [[ $build == default ]] && folder=$scratch/hardened
    (cd "$scratch/run" && "$top/build/$build/complex32dynamic" \
      </dev/null >/dev/null)
    mv "$scratch/run/results_complex_dynamic_32.txt" \
      "$folder/$(printf 'run-%04d.txt' "$run")"
  done
done

# The medians, their ratio and its interval are complex32dynamic-stats'.
echo
printf '%-8s %14s %14s %8s %17s  %s\n' test "hardened M/s" "plain M/s" \
  ratio "ratio interval" verdict
build/default/complex32dynamic-stats compare --format json \
  "$scratch/plain" "$scratch/hardened" |
  jq -r '.tests[] | [.test, .new.median, .base.median, .ratio,
    .ratio_ci_low, .ratio_ci_high, .verdict] | @tsv' |
  awk -F'\t' '{ printf "%-8s %14.4g %14.4g %8.3f %8.3f - %6.3f  %s\n",
                $1, $2, $3, $4, $5, $6, $7 }'
