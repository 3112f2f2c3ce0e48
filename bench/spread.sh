#!/usr/bin/env bash
# Runs the whole program many times, as a user would, and reports for each
# test the median of its "It is" figure and how far the runs spread around it.
#
#   bench/spread.sh [PROGRAM] [RUNS]
#
# PROGRAM defaults to build/default/complex32dynamic, RUNS to 50. Each run
# starts in a scratch folder with its input at its end, so it exits at once.
set -euo pipefail

program=$(realpath "${1:-build/default/complex32dynamic}")
runs=${2:-50}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for ((run = 0; run < runs; ++run)); do
  (cd "$scratch" && "$program" </dev/null) |
    awk '/^It is:/ { printf "%s ", $3 } END { print "" }'
done >"$scratch/figures"

printf '%-8s %9s %9s %9s %9s %9s %8s\n' test median p10 p90 min max p90/p10
for column in 1 2 3; do
  name=$(sed -n "${column}p" <<<$'integer\nfloat\ndna')
  cut -d' ' -f"$column" "$scratch/figures" | sort -g | awk -v name="$name" '
    { value[NR] = $1 }
    END {
      median = NR % 2 ? value[(NR + 1) / 2] \
                      : (value[NR / 2] + value[NR / 2 + 1]) / 2
      p10 = value[int(0.1 * (NR - 1)) + 1]
      p90 = value[int(0.9 * (NR - 1)) + 1]
      printf "%-8s %9.4g %9.4g %9.4g %9.4g %9.4g %8.3f\n", name, median,
             p10, p90, value[1], value[NR], p90 / p10
    }'
done
echo "(M Executions/Secs over $runs runs of $program)"
