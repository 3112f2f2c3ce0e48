#!/usr/bin/env bash
# Makes the example fleet of docs/stats-guide.md again, on this machine: the
# playbook over ssh to three aliases of this machine (lab1, lab2 and lab3, one
# after the other, through an sshd of the example's own as the fleet's test
# starts it), lab3's runs pinned to processor 1 beside a busy loop pinned
# there too, then rank's text and page, and screenshots of the page at 360 px
# and at a desktop width. Needs the portable-x64 archive, as the README builds it,
# and the default preset's complex32dynamic-stats.
# Usage: docs/fleet-example/make.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$PWD/docs/fleet-example
stats=$PWD/build/default/complex32dynamic-stats
scratch=$(mktemp -d)
source tests/fleet/scratch_sshd.sh
reason=$(scratch_sshd_missing)
[[ -z $reason ]] || { echo "$reason" >&2; exit 1; }

start_scratch_sshd "$scratch"
# The twin made slow: whatever runs on processor 1 shares it with this loop.
taskset -c 1 sh -c 'while :; do :; done' &
busy=$!
trap 'kill "$busy"; stop_scratch_sshd; rm -rf "$scratch"' EXIT
use_scratch_ansible_files "$scratch"

rm -rf "$here/results"
connection=$(python3 -c 'import json, sys
print(json.dumps({"ansible_port": int(sys.argv[1]),
                  "ansible_ssh_private_key_file": sys.argv[2],
                  "ansible_ssh_common_args": sys.argv[3]}))' \
  "$ssh_port" "$ssh_key" "$ssh_options")
ansible-playbook -i "$here/inventory.ini" fleet/benchmark.yml \
  -e complex32dynamic_one_at_a_time=true \
  -e "complex32dynamic_results=$here/results" \
  -e "$connection"

(cd "$here" && "$stats" rank results/ >rank.txt &&
  "$stats" rank --html rank.html results/)

# The page framed 360 px wide (headless Chromium's window is at least 500
# px wide), and the page itself at a desktop width.
cmake -D CHROMIUM="$(command -v chromium)" -D DOCUMENT="$here/rank.html" \
  -D OUTPUT_DIR="$scratch/narrow" \
  -P tests/docs/companion_document_narrow_test.cmake >/dev/null
chromium=(chromium --headless --no-sandbox --disable-gpu --no-first-run
  --disable-background-networking --disable-component-update --disable-sync
  --disable-quic --hide-scrollbars --allow-file-access-from-files
  --virtual-time-budget=5000 --user-data-dir="$scratch/profile")
"${chromium[@]}" --window-size=390,2900 --screenshot="$here/rank-360px.png" \
  "file://$scratch/narrow/at_360px.html" 2>/dev/null
"${chromium[@]}" --window-size=1280,2000 \
  --screenshot="$here/rank-desktop.png" "file://$here/rank.html" 2>/dev/null
cat "$here/rank.txt"
