#!/usr/bin/env bash
# How much memory `complex32dynamic-stats show` takes to read, or refuse, a
# series file: a real one of 100000 runs beside files made to cost the most
# a file within the 64 MiB cap can.
#
#   bench/read_memory.sh [BUILD]
#
# BUILD defaults to build/default. The files are written into a temporary
# folder (about 400 MB) and removed at the end. For each, GNU time gives the
# peak resident memory of one `show`; the last column is its ratio to the
# real series'. Needs python3 and GNU time.
set -euo pipefail

build=$(realpath "${1:-build/default}")
stats=$build/complex32dynamic-stats
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 - "$scratch" <<'PYTHON'
import sys

folder = sys.argv[1]
cap = 64 * 1024 * 1024 - 1024
head = ('{"format_version":1,"tool":{"version":"1.0.0"},"date":'
        '"2026-12-17T00:00:00Z","program":{},"settings":{},'
        '"machine":{"cpu":"x"},')
run = ('{"integer":{"seconds":%s,"rate":%s},"float":{"seconds":%s,'
       '"rate":%s},"dna":{"seconds":%s,"rate":%s}}')
real = run % ("0.0018", "18.1", "0.0021", "15.5", "0.0009", "36.2")
text = '"' + 'a' * 200 + '"'
long_run = run % ((text,) * 6)
fat_runs = min(100000, (cap - len(head)) // (len(long_run) + 1))
files = {
    "real": head + '"results":[' + ",".join([real] * 100000) + "]}",
    # As many runs as a series holds, each of its figures a long text.
    "texts": head + '"results":[' + ",".join([long_run] * fat_runs) + "]}",
    # A run of brackets, each an array in the one before.
    "nested": head + '"results":' + "[" * (cap - len(head)) + "}",
    # An array of arrays where a text belongs.
    "arrays": head[:-len('"machine":{"cpu":"x"},')] +
    '"machine":{"cpu":[' + "[1]," * ((cap - len(head)) // 4) + "[1]]}}",
    # More runs than a series holds, each with a member not read.
    "runs": head + '"results":[' + '{"a":1},' * ((cap - len(head)) // 8) +
    '{"a":1}]}',
    # A member this tool does not read, of one long value.
    "value": head + '"other":' + "1" * (cap - len(head)) + "}",
}
for name, contents in files.items():
    with open(f"{folder}/{name}.json", "w") as file:
        file.write(contents)
PYTHON

printf '%-8s %9s %10s %7s  %s\n' file file_MiB peak_MiB ratio "what show said"
real_kib=
for name in real texts nested arrays runs value; do
  file=$scratch/$name.json
  /usr/bin/time -f %M -o "$scratch/peak" "$stats" show "$file" \
    >/dev/null 2>"$scratch/error" || true
  kib=$(tail -n 1 "$scratch/peak")
  [[ -n $real_kib ]] || real_kib=$kib
  said=$(head -n 1 "$scratch/error" | sed -e "s|^complex32dynamic-stats: ||" -e "s|$scratch/||" | cut -c 1-90)
  [[ -n $said ]] || said="(read whole)"
  awk -v n="$name" -v b="$(stat -c %s "$file")" -v k="$kib" -v r="$real_kib" \
    -v s="$said" 'BEGIN { printf "%-8s %9.1f %10.1f %7.2f  %s\n",
                          n, b / 1048576, k / 1024, k / r, s }'
done
