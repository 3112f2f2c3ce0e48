#!/usr/bin/env bash
# The work complex32dynamic-stats adds to each run, next to a run itself.
#
#   bench/stats_overhead.sh [BUILD] [RUNS] [ROUNDS] [IDLE]
#
# BUILD defaults to build/default, RUNS to 200, ROUNDS to 5, IDLE to 0: the
# number of idle processes (sleep) started beside the rounds and ended after
# them, as a busy cluster node runs thousands. Each round times, side by
# side:
#   - RUNS runs of the benchmark from a shell loop (what one run costs);
#   - RUNS runs of the tests' stand-in for the benchmark, which only writes
#     a result file, from a shell loop and through `complex32dynamic-stats
#     run`: the difference, per run, is what the tool adds.
set -euo pipefail

build=$(realpath "${1:-build/default}")
runs=${2:-200}
rounds=${3:-5}
idle=${4:-0}
stats=$build/complex32dynamic-stats
stand_in=$build/stats_fake_benchmark
export COMPLEX32DYNAMIC_STATS_FAKE=good
scratch=$(mktemp -d)
idle_pids=()
finish() {
  ((${#idle_pids[@]} == 0)) || kill "${idle_pids[@]}" 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT
for ((process = 0; process < idle; ++process)); do
  sleep 3600 &
  idle_pids+=($!)
done

now() { date +%s%N; }

loop() {
  (cd "$scratch" && for ((run = 0; run < runs; ++run)); do
    "$1" </dev/null >/dev/null
  done)
}

printf '%5s %15s %15s %15s\n' round benchmark_ms stand_in_ms tool_adds_ms
for ((round = 1; round <= rounds; ++round)); do
  start=$(now)
  loop "$build/complex32dynamic"
  benchmark=$(($(now) - start))

  start=$(now)
  loop "$stand_in"
  direct=$(($(now) - start))

  start=$(now)
  "$stats" run --runs "$runs" --warmup 0 --program "$stand_in" \
    --output "$scratch/series.json"
  tool=$(($(now) - start))

  awk -v round="$round" -v benchmark="$benchmark" -v direct="$direct" \
    -v tool="$tool" -v runs="$runs" \
    'BEGIN { printf "%5d %15.3f %15.3f %15.3f\n", round,
             benchmark / runs / 1e6, direct / runs / 1e6,
             (tool - direct) / runs / 1e6 }'
done
echo "(milliseconds per run, $runs runs per round, $(ps -e --no-headers | wc -l) processes running)"
