#!/usr/bin/env bash
# How long `complex32dynamic-stats compare` takes on long series.
#
#   bench/compare_speed.sh [BUILD] [RUNS...]
#
# BUILD defaults to build/default, RUNS to 10000 100000. For each count, two
# series of that many runs (rates spread a few percent around their medians,
# the second 2 % slower; the same files every time) are written from the
# committed example docs/stats-example/gcc.json and compared, once on one
# thread (--jobs 1) and once on every logical processor (the default), timed
# by /usr/bin/time: wall-clock and processor seconds, and the peak memory.
# Needs python3 and GNU time.
set -euo pipefail

build=$(realpath "${1:-build/default}")
shift || true
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(10000 100000)
stats=$build/complex32dynamic-stats
example=$(dirname "$0")/../docs/stats-example/gcc.json
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

write_series() { # RUNS SCALE FILE
  python3 - "$example" "$@" <<'PYTHON'
import json, random, sys
example, runs, scale, path = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
series = json.load(open(example))
random.seed(runs * 1000 + round(scale * 100))
results = []
for _ in range(runs):
    run = {}
    for test, seconds in (("integer", 0.005), ("float", 0.0035), ("dna", 0.0008)):
        spent = float("%.6g" % (seconds * scale * random.lognormvariate(0, 0.05)))
        run[test] = {"seconds": spent, "rate": float("%.6g" % (32768 / spent / 1e6))}
    results.append(run)
series["results"] = results
series["settings"]["runs"] = runs
json.dump(series, open(path, "w"))
PYTHON
}

printf '%8s %5s %10s %10s %9s\n' runs jobs wall_s cpu_s peak_MiB
for runs in "${counts[@]}"; do
  write_series "$runs" 1.00 "$scratch/base.json"
  write_series "$runs" 1.02 "$scratch/new.json"
  for jobs in 1 all; do
    option=()
    [[ $jobs == all ]] || option=(--jobs "$jobs")
    /usr/bin/time -f '%e %U %S %M' -o "$scratch/time" "$stats" compare \
      "${option[@]}" "$scratch/base.json" "$scratch/new.json" >/dev/null
    read -r wall user system peak <"$scratch/time"
    awk -v runs="$runs" -v jobs="$jobs" -v wall="$wall" -v user="$user" \
      -v kernel="$system" -v peak="$peak" 'BEGIN {
        printf "%8s %5s %10.2f %10.2f %9.1f\n", runs, jobs, wall,
          user + kernel, peak / 1024 }'
  done
done
