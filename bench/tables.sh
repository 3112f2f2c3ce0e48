#!/usr/bin/env bash
# Regenerates every table of bench/README.md: builds what it measures, runs
# the benchmarks and the program, and rewrites each region of the README
# between "<!-- table NAME" and "<!-- end table NAME -->". Each table is
# headed with the machine, the date and the command that measured it.
#
#   bench/tables.sh [RUNS]
#
# RUNS (default 50) is the number of whole runs of the program behind each
# spread; the benchmarks take 5 repetitions each. Everything measured runs on
# processor 0; "the other core busy" is a busy loop on processor 1. Needs the
# default preset's packages with libbenchmark-dev, jq and taskset, and for
# the Windows figures the windows-x64 preset's toolchain and wine64. It takes
# a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-50}
readme=bench/README.md
linux_program=$PWD/build/default/complex32dynamic
windows_program=$PWD/build/windows-x64/complex32dynamic.exe
measured_core=0
other_core=1

# The tables this script makes, each in its region of the README.
names=(workloads shares remainder clock spread platforms overhead hardening rank)
regions=$(sed -n 's/^<!-- table \([a-z]*\) -->$/\1/p' "$readme" | sort)
if [[ $regions != "$(printf '%s\n' "${names[@]}" | sort)" ]]; then
  echo "$readme has regions for the tables: $(echo $regions);" \
    "this script makes: ${names[*]}" >&2
  exit 1
fi

scratch=$(mktemp -d)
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
[[ -f build/windows-x64/CMakeCache.txt ]] || cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 --target complex32dynamic >/dev/null
wine=$(sed -n 's/^WINE:FILEPATH=//p' build/windows-x64/CMakeCache.txt)

# The machine as one line: system, C library, processor, cores, and the load
# average when the measuring began (the machine may be shared).
glibc=$(ldd --version | awk 'NR == 1 { print $NF }')
processor=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
machine="$(. /etc/os-release && echo "$PRETTY_NAME"), glibc $glibc, $(uname -m),\
 $processor, $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg) at the start"
today=$(date -u +%F)

# Writes a table's heading: the machine, the date and the commands.
heading() {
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
  printf '`build/default/%s --benchmark_repetitions=5`' "$1"
}

# Each whole run of a program prints its three "It is" figures on one line.
run_program() {
  (cd "$scratch" && on_measured_core "$@" </dev/null) | tr -d '\r' |
    awk '/^It is:/ { printf "%s ", $3 } END { print "" }'
}

# Reads lines of three figures (integer, float, dna) and prints, for each
# test, the median and the p10, p90 and min relative to it.
summarise_runs() {
  local figures=$1 column
  for column in 1 2 3; do
    cut -d' ' -f"$column" "$figures" | sort -g | awk '
      { value[NR] = $1 }
      END {
        median = NR % 2 ? value[(NR + 1) / 2] \
                        : (value[NR / 2] + value[NR / 2 + 1]) / 2
        p10 = value[int(0.1 * (NR - 1)) + 1]
        p90 = value[int(0.9 * (NR - 1)) + 1]
        printf "%.4g %.2f %.2f %.2f\n", median, p10 / median, p90 / median,
               value[1] / median
      }'
  done
}
tests=(integer float dna)

# --- The workloads against their floor.
run_benchmark workloads_bench >"$scratch/workloads.json"
{
  heading "$(benchmark_command workloads_bench)"
  echo '| Workload | over_floor (median) | cv of over_floor |'
  echo '|---|---|---|'
  jq -r '.benchmarks as $all | $all[] | select(.aggregate_name == "median") |
    .run_name as $run |
    [($run | split("/")[1]), (.over_floor * 1000 | round / 1000 | tostring),
     ($all[] | select(.run_name == $run and .aggregate_name == "cv") |
        .over_floor * 1000 | round / 10 | tostring + " %")] |
    "| " + join(" | ") + " |"' "$scratch/workloads.json"
} >"$scratch/workloads.md"

# --- The shares of each workload.
run_benchmark share_bench >"$scratch/shares.json"
{
  heading "$(benchmark_command share_bench)"
  echo '| Workload | whole (µs) | fresh memory | remainder | draw | rest |'
  echo '|---|---|---|---|---|---|'
  jq -r 'def percent: . * 100 | round | tostring + " %";
    .benchmarks[] | select(.aggregate_name == "median") |
    [(.run_name | split("/")[1]), (.whole_us | round | tostring),
     (.fresh_memory | percent), (.remainder | percent), (.draw | percent),
     (.rest | percent)] |
    "| " + join(" | ") + " |"' "$scratch/shares.json"
} >"$scratch/shares.md"

# --- The remainder's cost by the dividends' range.
run_benchmark remainder_bench >"$scratch/remainder.json"
{
  heading "$(benchmark_command remainder_bench)"
  echo '| Call | ns per call, dividends below 2^15 | below 2^31 | ratio |'
  echo '|---|---|---|---|'
  jq -r '.benchmarks[] | select(.aggregate_name == "median") |
    [(.run_name | split("/")[0]), (.below_2_15_ns | round | tostring),
     (.below_2_31_ns | round | tostring), (.ratio * 100 | round / 100 |
        tostring)] |
    "| `" + .[0] + "` | " + (.[1:] | join(" | ")) + " |"' \
    "$scratch/remainder.json"
} >"$scratch/remainder.md"

# --- The clock, against the shortest test (the letters, from the shares).
run_benchmark clock_bench >"$scratch/clock.json"
{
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
} >"$scratch/clock.md"

# --- The spread of whole runs, with the other core idle and busy.
for ((run = 0; run < runs; ++run)); do
  run_program "$linux_program"
done >"$scratch/idle"
taskset -c "$other_core" bash -c 'while :; do :; done' &
load_pid=$!
for ((run = 0; run < runs; ++run)); do
  run_program "$linux_program"
done >"$scratch/busy"
kill "$load_pid"
wait "$load_pid" 2>/dev/null || true
load_pid=
summarise_runs "$scratch/idle" >"$scratch/idle.summary"
summarise_runs "$scratch/busy" >"$scratch/busy.summary"
{
  heading "$runs runs of \`build/default/complex32dynamic\` with the other core\
 left as it was, then $runs with a busy loop on it"
  echo '| Test | Other core | median (M Executions/Secs) | p10 / median | p90 / median | min / median |'
  echo '|---|---|---|---|---|---|'
  for index in 0 1 2; do
    for load in idle busy; do
      label=${load/idle/as found}; label=${label/busy/busy loop}
      read -r median p10 p90 min < <(sed -n "$((index + 1))p" "$scratch/$load.summary")
      echo "| ${tests[index]} | $label | $median | $p10 | $p90 | $min |"
    done
  done
} >"$scratch/spread.md"

# --- The same sources built for Windows and for Linux, on the same machine at
# the same time: the runs alternate.
WINEDEBUG=-all "$wine" wineboot --init >/dev/null 2>&1
for ((run = 0; run < runs; ++run)); do
  run_program "$linux_program" >>"$scratch/linux"
  run_program env WINEDEBUG=-all "$wine" "$windows_program" >>"$scratch/windows"
done
summarise_runs "$scratch/linux" >"$scratch/linux.summary"
summarise_runs "$scratch/windows" >"$scratch/windows.summary"
{
  heading "$runs runs each, alternating, of \`build/default/complex32dynamic\`\
 and of \`build/windows-x64/complex32dynamic.exe\` under Wine (\`$wine\`)"
  echo '| Test | Linux build, median (p10–p90) | Windows build under Wine, median (p10–p90) | Windows / Linux |'
  echo '|---|---|---|---|'
  for index in 0 1 2; do
    read -r linux_median linux_p10 linux_p90 _ < <(sed -n "$((index + 1))p" "$scratch/linux.summary")
    read -r windows_median windows_p10 windows_p90 _ < <(sed -n "$((index + 1))p" "$scratch/windows.summary")
    awk -v test="${tests[index]}" -v lm="$linux_median" -v l10="$linux_p10" \
      -v l90="$linux_p90" -v wm="$windows_median" -v w10="$windows_p10" \
      -v w90="$windows_p90" 'BEGIN {
        printf "| %s | %.3g (%.3g–%.3g) | %.3g (%.3g–%.3g) | %.2f |\n", test,
               lm, lm * l10, lm * l90, wm, wm * w10, wm * w90, wm / lm
      }'
  done
} >"$scratch/platforms.md"

# --- What complex32dynamic-stats adds to a run, and what the hardening flags
# change in the loops: the output of their own scripts.
{
  heading '`bench/stats_overhead.sh build/default 200 3`'
  echo '```'
  bench/stats_overhead.sh build/default 200 3
  echo '```'
} >"$scratch/overhead.md"
{
  heading '`bench/hardening.sh`'
  echo '```'
  bench/hardening.sh
  echo '```'
} >"$scratch/hardening.md"

# --- How long rank takes over a fleet.
run_benchmark rank_bench >"$scratch/rank.json"
{
  heading "$(benchmark_command rank_bench)"
  echo '| Machines | Runs each | Processor time (median) | Wall-clock time (median) | cv |'
  echo '|---|---|---|---|---|'
  jq -r '.benchmarks as $all | $all[] | select(.aggregate_name == "median") |
    .run_name as $run |
    ($all[] | select(.run_name == $run and .aggregate_name == "cv")) as $cv |
    [($run | capture("machines:(?<m>[0-9]+)").m),
     ($run | capture("runs:(?<r>[0-9]+)").r),
     ((.cpu_time | round | tostring) + " ms"),
     ((.real_time | round | tostring) + " ms"),
     ((($cv.real_time * 1000 | round) / 10 | tostring) + " %")] |
    "| " + join(" | ") + " |"' "$scratch/rank.json"
} >"$scratch/rank.md"

# Rewrites each marked region of the README with its table (the check at the
# start saw one region for each table).
awk -v scratch="$scratch" '
  /^<!-- table [a-z]+ -->$/ {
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
echo "rewrote the tables of $readme: ${names[*]}"
