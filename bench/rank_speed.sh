#!/usr/bin/env bash
# How long `complex32dynamic-stats rank` takes over a large fleet, and how
# much memory it holds.
#
#   bench/rank_speed.sh [BUILD] [MACHINES...]
#   bench/rank_speed.sh --against OTHER_BUILD [BUILD]
#
# BUILD defaults to build/default, MACHINES to 1000 3000. For each count, a
# fleet of that many series files of 30 runs each is written from the
# committed example docs/stats-example/gcc.json (the same files every time):
# machines in groups of 10 twins, each group a processor model of its own,
# each machine a little faster than the one before (0.05 %, so that no twin
# is slower than its peers), each run a few percent off its machine's speed.
# It is ranked as text, and as text with the page (--html), once on one
# thread (--jobs 1) and once on every logical processor (the default).
# /usr/bin/time gives the wall-clock and processor seconds and the peak
# memory. The fit of seconds = a + b * machines to the text runs on every
# processor follows. Last, the cost of twins slower than their peers: 1,000
# machines of one model, none and then 10 of them 10 % slower, as text on
# every processor.
#
# With --against, the fleet of 1,000 machines is ranked side by side by
# OTHER_BUILD's tool and BUILD's, as JSON on one thread, three times each in
# turn; it prints each one's mean processor seconds and their ratio, and
# fails if the two reports differ. JSON, because it holds every figure and
# not the text's layout, which builds of different days may lay out apart.
# Needs python3 and GNU time.
set -euo pipefail

other=
if [[ ${1:-} == --against ]]; then
  other=$(realpath "$2")
  shift 2
fi
build=$(realpath "${1:-build/default}")
shift || true
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(1000 3000)
stats=$build/complex32dynamic-stats
example=$(dirname "$0")/../docs/stats-example/gcc.json
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Twins in groups of 10, or with SLOWER set, all machines one model with
# the first SLOWER of them 10 % slower; 30 runs each.
write_fleet() { # MACHINES FOLDER [SLOWER]
  local shape=(--groups-of 10)
  [[ -z ${3-} ]] || shape=(--slower "$3")
  python3 "$(dirname "$0")/write_fleet.py" "${shape[@]}" "$example" "$2" \
    "30x$1" >/dev/null
}

if [[ -n $other ]]; then
  write_fleet 1000 "$scratch/fleet"
  for _ in 1 2 3; do
    for tool in "$other" "$build"; do
      /usr/bin/time -f "$tool %U %S" -a -o "$scratch/times" \
        "$tool/complex32dynamic-stats" rank --jobs 1 --format json \
        "$scratch/fleet" \
        >"$scratch/report-$([[ $tool == "$other" ]] && echo other || echo this)"
    done
  done
  cmp -s "$scratch/report-other" "$scratch/report-this" ||
    { echo "the two reports differ" >&2; exit 1; }
  awk -v other="$other" '{ seconds[$1] += $2 + $3; rounds[$1]++ }
    END { for (tool in seconds) mean[tool] = seconds[tool] / rounds[tool]
      for (tool in mean) printf "%-40s %8.2f s\n", tool, mean[tool]
      for (tool in mean) if (tool != other)
        printf "the same report, %.2f times less processor time\n",
          mean[other] / mean[tool] }' "$scratch/times"
  exit 0
fi

printf '%9s %-6s %5s %10s %10s %9s\n' machines output jobs wall_s cpu_s peak_MiB
for machines in "${counts[@]}"; do
  write_fleet "$machines" "$scratch/fleet-$machines"
  for output in text html; do
    page=()
    [[ $output == text ]] || page=(--html "$scratch/rank.html")
    for jobs in 1 all; do
      option=()
      [[ $jobs == all ]] || option=(--jobs "$jobs")
      /usr/bin/time -f '%e %U %S %M' -o "$scratch/time" "$stats" rank \
        "${option[@]}" "${page[@]}" "$scratch/fleet-$machines" >/dev/null
      read -r wall user system peak <"$scratch/time"
      awk -v machines="$machines" -v output="$output" -v jobs="$jobs" \
        -v wall="$wall" -v user="$user" -v kernel="$system" -v peak="$peak" \
        'BEGIN { printf "%9s %-6s %5s %10.2f %10.2f %9.1f\n", machines,
          output, jobs, wall, user + kernel, peak / 1024 }'
    done
  done
done | tee "$scratch/table"
for column in 5 4; do
  awk -v column="$column" '$2 == "text" && $3 == "all" { n++; x += $1;
       y += $column; xx += $1 * $1; xy += $1 * $column }
     END { if (n < 2) exit; b = (n * xy - x * y) / (n * xx - x * x);
       printf "%s seconds, text, every processor: %.3f + %.2f ms per machine\n",
         column == 5 ? "processor" : "wall", (y - b * x) / n, 1000 * b }' \
    "$scratch/table"
done
for slower in 0 10; do
  write_fleet 1000 "$scratch/twins-$slower" "$slower"
  /usr/bin/time -f '%e %U %S %M' -o "$scratch/time" "$stats" rank \
    "$scratch/twins-$slower" >"$scratch/twins.txt"
  read -r wall user system peak <"$scratch/time"
  named=$(grep -c "of its [0-9]* peers" "$scratch/twins.txt" || true)
  awk -v slower="$slower" -v named="$named" -v wall="$wall" -v user="$user" \
    -v kernel="$system" -v peak="$peak" 'BEGIN {
      printf "1000 twins, %d of them 10 %% slower: %d named, %.2f s wall, %.2f s processor, %.1f MiB\n",
        slower, named, wall, user + kernel, peak / 1024 }'
done
