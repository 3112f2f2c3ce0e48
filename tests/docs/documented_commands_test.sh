#!/usr/bin/env bash
# Runs the documents' sh blocks as a reader would, from the top of a copy of
# the checkout after the README's Quick start: build/default is the build
# under test, and results/ holds the fleet example's series in place of those
# the playbook would fetch. Each document runs in a copy of its own, its
# blocks whole and in its order, and each block must succeed; left out are
# only the commands that need what no test here has, each named with its
# reason.
# Usage: documented_commands_test.sh BUILD_DIR SCRATCH DOCUMENT...
set -euo pipefail
if (($# < 3)); then
  echo "usage: $0 BUILD_DIR SCRATCH DOCUMENT..." >&2
  exit 2
fi
build=$(cd "$1" && pwd) scratch=$2
shift 2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)

status=0
runs_seen=false hints_seen=false
number=0
for document in "$@"; do
  document=$(cd "$(dirname "$document")" && pwd)/$(basename "$document")
  name=${document#"$source_dir"/}
  number=$((number + 1))
  top=$scratch/$number
  echo "== $name"
  mkdir -p "$top/build"
  ln -s "$build" "$top/build/default"
  cp -R "$source_dir/docs" "$source_dir/fleet" "$top/"
  cp -R "$source_dir/docs/fleet-example/results" "$top/results"

  python3 - "$document" "$top/blocks" <<'BLOCKS'
import pathlib, re, sys
document, out = sys.argv[1], pathlib.Path(sys.argv[2])
out.mkdir()
# The commands left out, each with its reason: a line that starts so is not
# run.
left_out = {
    "cmake ": "builds a preset: the Quick start and ctest did",
    "ctest ": "runs the tests, this one among them",
    "apt-get ": "installs packages",
    "ansible-playbook": "needs machines to measure: the fleet's test runs it",
}
blocks = re.findall(r"^```sh\n(.*?)^```$", pathlib.Path(document).read_text(),
                    re.M | re.S)
for number, block in enumerate(blocks, 1):
    lines = []
    for line in block.splitlines():
        reason = next((why for start, why in left_out.items()
                       if line.startswith(start)), None)
        # Another preset's build: its own workflow runs its programs, and
        # the series the documents show of it are committed.
        other = re.search(r"\bbuild/(?!default/)([\w.-]+)/", line)
        if reason is None and other:
            reason = f"needs the {other.group(1)} preset"
        # A host held to half a processor: the fleet's and the Slurm tests
        # hold a twin so in a control group of their own.
        if reason is None and "/sys/fs/cgroup" in line:
            reason = "changes the machine's control groups, as root"
        if reason is not None:
            print(f"left out ({reason}): {line}")
            continue
        lines.append(line)
    (out / f"{number:02}.sh").write_text("\n".join(lines) + "\n")
BLOCKS

  for block in "$top"/blocks/*.sh; do
    [[ -e $block ]] || continue
    echo "-- $name, block $(basename "$block" .sh):"
    cat "$block"
    if ! (cd "$top" && bash -euo pipefail "$block") \
      >"$block.log" 2>&1 </dev/null; then
      echo "FAILED ($name):" >&2
      cat "$block.log" >&2
      status=1
    fi
  done

  # run's closing hint, pasted as a reader would, from where the run was.
  if grep -qs 'complex32dynamic-stats run ' "$top"/blocks/*.sh; then
    runs_seen=true
  fi
  hints=$(sed -n 's/^ *read it with: //p' "$top"/blocks/*.log 2>/dev/null || true)
  while IFS= read -r hint; do
    [[ -n $hint ]] || continue
    hints_seen=true
    echo "-- run's hint: $hint"
    if ! (cd "$top" && bash -euo pipefail -c "$hint") >/dev/null 2>&1 \
      </dev/null; then
      echo "FAILED ($name): $hint" >&2
      status=1
    fi
  done <<<"$hints"
done

if [[ $runs_seen == true && $hints_seen == false ]]; then
  echo "FAILED: no block that runs the tool's run printed its closing hint" >&2
  status=1
fi
exit $status
