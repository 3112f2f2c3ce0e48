#!/usr/bin/env bash
# Every report of complex32dynamic-stats, byte for byte: show, compare and
# rank in each format of --format, with compare's and show's picture (--plot)
# and rank's page (--html), from small committed series. A change of any
# renderer's output, meant or not, fails here with a diff.
#
# After a deliberate change of the reports, write the golden files again from
# the build and review them with git diff:
#
#   bash tests/stats/golden_outputs_test.sh --update \
#     build/default/complex32dynamic-stats
#
# Usage: golden_outputs_test.sh [--update] STATS [SCRATCH]
#
# The inputs: docs/stats-example/{gcc,clang}.json (two builds on one machine),
# docs/fleet-example/results/ (eight machines, one slower than its peers),
# and tests/stats/golden/inputs/: odd.json (five runs of a Windows machine,
# interrupted, not held at one clock speed, named with what every format must
# escape), result-files/ (three result files, one with CR LF line ends),
# twin.json (gcc.json's runs under another name: a tie in every test).
#
# The text and page of the fleet's ranking (the case rank) are the fleet
# example's own, docs/fleet-example/rank.txt and rank.html, which the guides
# show and docs/fleet-example/draw.sh writes with the same command: one copy
# of each, which --update rewrites there. Every other golden file lies in
# tests/stats/golden/outputs/.
#
# No output depends on the machine, the checkout or the build folder: the
# inputs are copied into SCRATCH and named by paths relative to it, where the
# tool runs; a picture is written to an absolute path, which it does not
# hold. The number of bootstrap threads (--jobs) is left to the tool, which
# gives the same bytes for any.
set -euo pipefail

update=false
if [[ ${1-} == --update ]]; then
  update=true
  shift
fi
if (($# < 1 || $# > 2)); then
  echo "usage: $0 [--update] STATS [SCRATCH]" >&2
  exit 2
fi
stats=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
golden=$here/golden/outputs
# The golden files that lie in the fleet example, by name.
declare -A example_golden=(
  [rank.txt]=$source_dir/docs/fleet-example/rank.txt
  [rank.html]=$source_dir/docs/fleet-example/rank.html
)
# Where the golden file of an output lies.
golden_file() {
  echo "${example_golden[$1]-$golden/$1}"
}

if (($# == 2)); then
  scratch=$2
  rm -rf "$scratch"
  mkdir -p "$scratch"
else
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi
scratch=$(cd "$scratch" && pwd)
inputs=$scratch/inputs
actual=$scratch/actual
mkdir -p "$inputs" "$actual"
cp "$source_dir"/docs/stats-example/gcc.json \
  "$source_dir"/docs/stats-example/clang.json "$inputs/"
cp -R "$source_dir/docs/fleet-example/results" "$inputs/results"
cp -R "$here/golden/inputs/." "$inputs/"

# Each case runs once per format it names, the first of them with its
# picture (plot: --plot, html: --html, -: none) beside the report.
# name                 formats                   picture  arguments
cases=(
  "show                 text,markdown,csv,json    plot     show gcc.json odd.json result-files/"
  "compare              text,markdown,csv,json    plot     compare gcc.json clang.json"
  "compare-few-runs     text,markdown,csv,json    plot     compare odd.json result-files/"
  "rank                 text,markdown,csv,json    html     rank results/"
  "rank-baseline        text,json                 html     rank --baseline lab3 --slower-by 10 results/"
  "rank-mixed           text,markdown,csv,json    html     rank gcc.json clang.json odd.json result-files/ twin.json"
  "rank-without-peers   text                      -        rank clang.json gcc.json"
)

declare -A extension=([text]=txt [markdown]=md [csv]=csv [json]=json
  [plot]=svg [html]=html)
declare -A picture_option=([plot]=--plot [html]=--html)

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Runs the tool in the inputs' folder; its report goes to OUTPUT. Anything on
# standard error, or a status other than 0, fails the case.
run_case() {
  local output=$1
  shift
  local status=0
  (cd "$inputs" && "$stats" "$@") >"$output" 2>"$output.error" || status=$?
  if ((status != 0)); then
    fail "complex32dynamic-stats $* ended with status $status:"
    cat "$output.error" >&2
  elif [[ -s "$output.error" ]]; then
    fail "complex32dynamic-stats $* wrote to standard error:"
    cat "$output.error" >&2
  fi
  rm -f "$output.error"
}

made=()
for case in "${cases[@]}"; do
  read -r name formats picture arguments <<<"$case"
  read -ra words <<<"$arguments"
  verb=${words[0]}
  rest=("${words[@]:1}")
  IFS=, read -ra format_list <<<"$formats"
  extra=()
  if [[ $picture != - ]]; then
    extra=("${picture_option[$picture]}"
      "$actual/$name.${extension[$picture]}")
    made+=("$name.${extension[$picture]}")
  fi
  for format in "${format_list[@]}"; do
    file=$name.${extension[$format]}
    made+=("$file")
    run_case "$actual/$file" "$verb" --format "$format" "${extra[@]}" \
      "${rest[@]}"
    extra=()
  done
done

if $update; then
  if ((failures > 0)); then
    echo "the golden files are left as they were" >&2
    exit 1
  fi
  rm -rf "$golden"
  mkdir -p "$golden"
  for file in "${made[@]}"; do
    cp "$actual/$file" "$(golden_file "$file")"
  done
  echo "wrote ${#made[@]} golden files to $golden and" \
    "${!example_golden[*]} to docs/fleet-example; review them with git diff"
  exit 0
fi

for file in "${made[@]}"; do
  expected=$(golden_file "$file")
  shown=${expected#"$source_dir"/}
  if [[ ! -f "$expected" ]]; then
    fail "$file: no golden file $shown (write it with $0 --update)"
  elif ! cmp -s "$expected" "$actual/$file"; then
    fail "$file differs from $shown" \
      "(- golden, + this build's; whole output in $actual/$file):"
    diff -u --label "$shown" --label "this build's $file" \
      "$expected" "$actual/$file" | head -n 60 >&2 || true
  fi
done
# A golden file that no case makes any more would pin nothing.
for path in "$golden"/*; do
  file=$(basename "$path")
  if [[ ! " ${made[*]} " == *" $file "* ]]; then
    fail "tests/stats/golden/outputs/$file: made by no case; remove it"
  fi
done

if ((failures > 0)); then
  echo "$failures failure(s); after a deliberate change of the reports:" \
    "bash tests/stats/golden_outputs_test.sh --update $1" >&2
  exit 1
fi
echo "${#made[@]} outputs match their golden files"
