#!/usr/bin/env bash
# What a machine-run costs `complex32dynamic-stats rank` as the fleet's
# numbers of runs vary, on one thread as JSON.
#
#   bench/rank_run_counts.sh [BUILD]
#
# BUILD defaults to build/default. Each fleet is written from the committed
# example docs/stats-example/gcc.json (the same files every time), each run
# a few percent off its machine's speed: 300 machines of 255 runs and of
# 256 (either side of the byte-wide counts of the shared draws), 1,000
# machines of 30 runs, the same with one more machine of 20,000 runs, and
# with one of 100,000 runs as the baseline (the first machine), 1,000
# machines of 120 runs, and 1,000 whose runs are spread evenly from 20 to
# 40 and from 20 to 219. It prints each fleet's processor seconds and
# microseconds per machine-run, the baseline's excepted. Needs python3 and
# GNU time.
set -euo pipefail

build=$(realpath "${1:-build/default}")
stats=$build/complex32dynamic-stats
example=$(dirname "$0")/../docs/stats-example/gcc.json
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Writes the fleet and prints its runs, baseline (the first machine) apart.
write_fleet() { # FOLDER RUNS...
  python3 "$(dirname "$0")/write_fleet.py" "$example" "$@"
}

printf '%-24s %12s %8s %14s\n' fleet machine_runs cpu_s us_per_run
measure() { # NAME RUNS...
  local name=$1
  shift
  local runs
  runs=$(write_fleet "$scratch/$name" "$@")
  /usr/bin/time -f "%U %S" -o "$scratch/time" \
    "$stats" rank --jobs 1 --format json "$scratch/$name" >/dev/null
  read -r user system <"$scratch/time"
  python3 -c "import sys; c = float(sys.argv[2]) + float(sys.argv[3]); \
print('%-24s %12d %8.2f %14.2f' % (sys.argv[1], int(sys.argv[4]), c, 1e6 * c / int(sys.argv[4])))" \
    "$name" "$user" "$system" "$runs"
  rm -rf "${scratch:?}/$name"
}

measure 300x255 255x300
measure 300x256 256x300
measure 1000x30 30x1000
measure 1000x30+1x20000 30x1000 20000
measure 1x100000+1000x30 100000 30x1000
measure 1000x20..40 30 20..40x999
measure 1000x120 120x1000
measure 1000x20..219 120 20..219x999
