#!/usr/bin/env bash
# Regenerates every table of bench/README.md: builds what it measures, runs
# the benchmarks and the program, and rewrites each region of the README
# between "<!-- table NAME" and "<!-- end table NAME -->". Each table is
# headed with the machine, the date and the command that measured it.
#
#   bench/tables.sh [RUNS [TABLE...]]
#
# RUNS (default 50) is the number of whole runs of the program behind each
# spread and of each build in the hardening table; the benchmarks take 5
# repetitions each. TABLEs (default all) name the tables to make again; the
# others are left as they are. Every median and percentile of whole runs is
# complex32dynamic-stats', read from its JSON: this script only gathers the
# result files into folders and lays the figures out. Everything measured
# runs on processor 0; "the other core busy" is a busy loop on processor 1. Needs the
# default preset's packages with libbenchmark-dev, jq and taskset, and for
# the Windows figures the windows-x64 preset's toolchain and wine64. It takes
# a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-50}
chosen=("${@:2}")
readme=bench/README.md
linux_program=$PWD/build/default/complex32dynamic
windows_program=$PWD/build/windows-x64/complex32dynamic.exe
stats_program=$PWD/build/default/complex32dynamic-stats
measured_core=0
other_core=1

# The tables this script makes, each in its region of the README.
names=(workloads shares remainder clock spread platforms overhead hardening rank)
regions=$(sed -n 's/^<!-- table \([a-z]*\) -->$/\1/p' "$readme" | sort)
if [[ $regions != "$(printf '%s\n' "${names[@]}" | sort)" ]]; then
  echo "$readme has regions for the tables: ${regions//$'\n'/ };" \
    "this script makes: ${names[*]}" >&2
  exit 1
fi
((${#chosen[@]})) || chosen=("${names[@]}")
for name in "${chosen[@]}"; do
  if [[ " ${names[*]} " != *" $name "* ]]; then
    echo "no table $name; the tables: ${names[*]}" >&2
    exit 1
  fi
done

scratch=$(mktemp -d)
mkdir "$scratch/run"
load_pid=
cleanup() {
  [[ -z $load_pid ]] || kill "$load_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

[[ -f build/default/CMakeCache.txt ]] || cmake --preset default >/dev/null
cmake --build --preset default --target complex32dynamic workloads_bench \
  share_bench remainder_bench clock_bench complex32dynamic-stats \
  stats_fake_benchmark rank_bench >/dev/null

# The machine as one line: system, C library, processor, cores, and the load
# average when the measuring began (the machine may be shared).
glibc=$(ldd --version | awk 'NR == 1 { print $NF }')
processor=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
machine="$(# shellcheck source=/dev/null
  . /etc/os-release && echo "$PRETTY_NAME"), glibc $glibc, $(uname -m),\
 $processor, $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg) at the start"
today=$(date -u +%F)

# Writes a table's heading: the machine, the date and the commands.
heading() {
  # shellcheck disable=SC2016 # the backquotes are Markdown's
  printf '%s, %s. `bench/tables.sh %s`, which ran %s.\n\n' \
    "$machine" "$today" "$runs" "$1"
}

on_measured_core() { taskset -c "$measured_core" "$@"; }

# Runs a benchmark on the measured core, medians and coefficients of
# variation of 5 repetitions, as JSON.
run_benchmark() {
  on_measured_core "build/default/$1" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json \
    2>/dev/null
}
benchmark_command() {
  # shellcheck disable=SC2016 # the backquotes are Markdown's
  printf '`build/default/%s --benchmark_repetitions=5`' "$1"
}

# Runs a program RUNS times on the measured core, each in the empty scratch
# folder, and keeps each run's result file in the folder FOLDER.
gather_runs() {
  local folder=$1 run
  shift
  mkdir -p "$folder"
  for ((run = 0; run < runs; ++run)); do
    gather_run "$folder" "$@"
  done
}
gather_run() {
  local folder=$1 count
  shift
  count=$(find "$folder" -type f | wc -l)
  rm -f "$scratch/run/results_complex_dynamic_32.txt"
  (cd "$scratch/run" && on_measured_core "$@" </dev/null >/dev/null)
  mv "$scratch/run/results_complex_dynamic_32.txt" \
    "$folder/$(printf 'run-%04d.txt' "$count")"
}

# The figures of complex32dynamic-stats, which the tables only lay out.
stats() { "$stats_program" "$@"; }

# --- The workloads against their floor.
table_workloads() {
  run_benchmark workloads_bench >"$scratch/workloads.json"
  heading "$(benchmark_command workloads_bench)"
  echo '| Workload | over_floor (median) | cv of over_floor |'
  echo '|---|---|---|'
  jq -r '.benchmarks as $all | $all[] | select(.aggregate_name == "median") |
    .run_name as $run |
    [($run | split("/")[1]), (.over_floor * 1000 | round / 1000 | tostring),
     ($all[] | select(.run_name == $run and .aggregate_name == "cv") |
        .over_floor * 1000 | round / 10 | tostring + " %")] |
    "| " + join(" | ") + " |"' "$scratch/workloads.json"
}

# --- The shares of each workload.
table_shares() {
  run_benchmark share_bench >"$scratch/shares.json"
  heading "$(benchmark_command share_bench)"
  echo '| Workload | whole (µs) | fresh memory | remainder | draw | rest |'
  echo '|---|---|---|---|---|---|'
  jq -r 'def percent: . * 100 | round | tostring + " %";
    .benchmarks[] | select(.aggregate_name == "median") |
    [(.run_name | split("/")[1]), (.whole_us | round | tostring),
     (.fresh_memory | percent), (.remainder | percent), (.draw | percent),
     (.rest | percent)] |
    "| " + join(" | ") + " |"' "$scratch/shares.json"
}

# --- The remainder's cost by the dividends' range.
table_remainder() {
  run_benchmark remainder_bench >"$scratch/remainder.json"
  heading "$(benchmark_command remainder_bench)"
  echo '| Call | ns per call, dividends below 2^15 | below 2^31 | ratio |'
  echo '|---|---|---|---|'
  jq -r '.benchmarks[] | select(.aggregate_name == "median") |
    [(.run_name | split("/")[0]), (.below_2_15_ns | round | tostring),
     (.below_2_31_ns | round | tostring), (.ratio * 100 | round / 100 |
        tostring)] |
    "| `" + .[0] + "` | " + (.[1:] | join(" | ")) + " |"' \
    "$scratch/remainder.json"
}

# --- The clock, against the shortest test (the letters, from the shares,
# measured again when the shares' table was not made in this run).
table_clock() {
  [[ -f $scratch/shares.json ]] ||
    run_benchmark share_bench >"$scratch/shares.json"
  run_benchmark clock_bench >"$scratch/clock.json"
  heading "$(benchmark_command clock_bench) and $(benchmark_command share_bench)"
  echo '| One reading (ns) | Smallest step (ns) | Two readings / the DNA test |'
  echo '|---|---|---|'
  jq -r --slurpfile shares "$scratch/shares.json" '
    ($shares[0].benchmarks[] | select(.aggregate_name == "median" and
      (.run_name | startswith("workload_shares/dna"))) | .whole_us) as $dna |
    (.benchmarks[] | select(.aggregate_name == "median" and
      .run_name == "reading") | .real_time) as $reading |
    (.benchmarks[] | select(.aggregate_name == "median" and
      .run_name == "step") | .smallest_step_ns) as $step |
    "| \($reading | round) | \($step | round) | 1/\($dna * 1000 / 2 /
      $reading | round) |"' "$scratch/clock.json"
}

# --- The spread of whole runs, with the other core idle and busy.
table_spread() {
  gather_runs "$scratch/spread/as found" "$linux_program"
  taskset -c "$other_core" bash -c 'while :; do :; done' &
  load_pid=$!
  gather_runs "$scratch/spread/busy loop" "$linux_program"
  kill "$load_pid"
  wait "$load_pid" 2>/dev/null || true
  load_pid=
  heading "$runs runs of \`build/default/complex32dynamic\` with the other core\
 left as it was, then $runs with a busy loop on it; \`complex32dynamic-stats\
 show --format json\` of each folder of result files"
  echo '| Test | Other core | median (M Executions/Secs) | p10 / median | p90 / median | min / median |'
  echo '|---|---|---|---|---|---|'
  # The tool names each series after its folder as given: the other core's
  # state.
  (cd "$scratch/spread" && stats show --format json "as found" "busy loop") |
    jq -r '[.series[] | .name as $load | .tests[] | . + {load: $load}] |
      sort_by({integer: 0, float: 1, dna: 2}[.test]) | .[] |
      [.test, .load, .median, .p10 / .median, .p90 / .median, .min / .median] |
      @tsv' |
    awk -F'\t' '{ printf "| %s | %s | %.4g | %.2f | %.2f | %.2f |\n",
                  $1, $2, $3, $4, $5, $6 }'
}

# --- The same sources built for Windows and for Linux, on the same machine at
# the same time: the runs alternate.
table_platforms() {
  local run wine
  [[ -f build/windows-x64/CMakeCache.txt ]] ||
    cmake --preset windows-x64 >/dev/null
  cmake --build --preset windows-x64 --target complex32dynamic >/dev/null
  wine=$(sed -n 's/^WINE:FILEPATH=//p' build/windows-x64/CMakeCache.txt)
  WINEDEBUG=-all "$wine" wineboot --init >/dev/null 2>&1
  mkdir -p "$scratch/platforms/linux" "$scratch/platforms/windows"
  for ((run = 0; run < runs; ++run)); do
    gather_run "$scratch/platforms/linux" "$linux_program"
    gather_run "$scratch/platforms/windows" \
      env WINEDEBUG=-all "$wine" "$windows_program"
  done
  heading "$runs runs each, alternating, of \`build/default/complex32dynamic\`\
 and of \`build/windows-x64/complex32dynamic.exe\` under Wine (\`$wine\`);\
 \`complex32dynamic-stats compare --format json\` of the two folders of result\
 files"
  echo '| Test | Linux build, median (p10–p90) | Windows build under Wine, median (p10–p90) | Windows / Linux |'
  echo '|---|---|---|---|'
  stats compare --format json "$scratch/platforms/linux" \
    "$scratch/platforms/windows" |
    jq -r '.tests[] | [.test, .base.median, .base.p10, .base.p90,
      .new.median, .new.p10, .new.p90, .ratio] | @tsv' |
    awk -F'\t' '{
      printf "| %s | %.3g (%.3g–%.3g) | %.3g (%.3g–%.3g) | %.2f |\n",
             $1, $2, $3, $4, $5, $6, $7, $8 }'
}

# --- What complex32dynamic-stats adds to a run, and what the hardening flags
# change in the loops: the output of their own scripts.
table_overhead() {
  # shellcheck disable=SC2016 # the backquotes are Markdown's
  heading '`bench/stats_overhead.sh build/default 200 3`'
  echo '```'
  bench/stats_overhead.sh build/default 200 3
  echo '```'
}
table_hardening() {
  heading "\`bench/hardening.sh $runs\`"
  echo '```'
  bench/hardening.sh "$runs"
  echo '```'
}

# --- How long rank takes over a fleet.
table_rank() {
  run_benchmark rank_bench >"$scratch/rank.json"
  heading "$(benchmark_command rank_bench)"
  echo '| Benchmark | Machines | Runs each | Processor time (median) | Wall-clock time (median) | cv |'
  echo '|---|---|---|---|---|---|'
  jq -r '.benchmarks as $all | $all[] | select(.aggregate_name == "median") |
    .run_name as $run |
    ($all[] | select(.run_name == $run and .aggregate_name == "cv")) as $cv |
    [($run | split("/")[0]),
     ($run | capture("machines:(?<m>[0-9]+)").m),
     ($run | capture("runs:(?<r>[0-9]+)").r),
     ((.cpu_time | round | tostring) + " ms"),
     ((.real_time | round | tostring) + " ms"),
     ((($cv.real_time * 1000 | round) / 10 | tostring) + " %")] |
    "| " + join(" | ") + " |"' "$scratch/rank.json"
}

for name in "${chosen[@]}"; do
  "table_$name" >"$scratch/$name.md"
done

# Rewrites the marked region of each table made (the check at the start saw
# one region for each table); the others stay as they were.
awk -v scratch="$scratch" -v chosen=" ${chosen[*]} " '
  /^<!-- table [a-z]+ -->$/ && index(chosen, " " $3 " ") {
    print
    name = $3
    while ((getline line < (scratch "/" name ".md")) > 0)
      print line
    close(scratch "/" name ".md")
    skipping = 1
    next
  }
  /^<!-- end table [a-z]+ -->$/ { skipping = 0 }
  !skipping' "$readme" >"$scratch/README.md"
cp "$scratch/README.md" "$readme"
echo "rewrote the tables of $readme: ${chosen[*]}"
