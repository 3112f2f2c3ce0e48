#!/usr/bin/env bash
# Draws the example fleet of docs/stats-guide.md again from its committed
# series, as this build ranks them: rank's text and page, and screenshots of
# the page at 360 px and at a desktop width. Needs the default preset's
# complex32dynamic-stats and Debian's chromium. The text and the page are
# also the golden files of tests/stats/golden_outputs_test.sh's case rank,
# which checks them against every build.
# Usage: docs/fleet-example/draw.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$PWD/docs/fleet-example
stats=$PWD/build/default/complex32dynamic-stats
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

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
