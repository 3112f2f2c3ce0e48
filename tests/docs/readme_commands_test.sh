#!/usr/bin/env bash
# Runs the README's sh blocks as a reader would, from the top of a copy of
# the checkout after the Quick start: build/default is the build under test,
# and results/ holds the fleet example's series in place of those the
# playbook would fetch. Each block runs whole, in the README's order, and
# must succeed; left out are only the commands that need what no test here
# has, each named with its reason.
# Usage: readme_commands_test.sh README BUILD_DIR SCRATCH
set -euo pipefail
readme=$1 build=$2 scratch=$3
source_dir=$(cd "$(dirname "$readme")" && pwd)

rm -rf "$scratch"
mkdir -p "$scratch/build"
scratch=$(cd "$scratch" && pwd)
ln -s "$(cd "$build" && pwd)" "$scratch/build/default"
cp -R "$source_dir/docs" "$source_dir/fleet" "$scratch/"
cp -R "$source_dir/docs/fleet-example/results" "$scratch/results"

# The commands left out: a line that starts so is not run.
left_out=(
  "cmake "           # builds a preset: the Quick start and ctest did
  "ansible-playbook" # needs machines to measure: the fleet's test runs it
)
python3 - "$readme" "$scratch/blocks" "${left_out[@]}" <<'BLOCKS'
import pathlib, re, sys
readme, out, left_out = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
out.mkdir()
blocks = re.findall(r"^```sh\n(.*?)^```$", pathlib.Path(readme).read_text(),
                    re.M | re.S)
for number, block in enumerate(blocks, 1):
    lines = []
    for line in block.splitlines():
        if line.startswith(tuple(left_out)):
            print(f"left out: {line}")
            continue
        # The clang build is a preset of its own; its series is committed.
        if "build/clang/" in line:
            print(f"left out (needs the clang preset): {line}")
            continue
        lines.append(line)
    (out / f"{number:02}.sh").write_text("\n".join(lines) + "\n")
BLOCKS

status=0
for block in "$scratch"/blocks/*.sh; do
  echo "-- block $(basename "$block" .sh):"
  cat "$block"
  if ! (cd "$scratch" && bash -euo pipefail "$block") \
    >"$block.log" 2>&1 </dev/null; then
    echo "FAILED:" >&2
    cat "$block.log" >&2
    status=1
  fi
done

# run's closing hint, pasted as a reader would, from where the run was.
hints=$(sed -n 's/^ *read it with: //p' "$scratch"/blocks/*.log)
if [[ -z $hints ]]; then
  echo "FAILED: no block printed run's closing hint" >&2
  status=1
fi
while IFS= read -r hint; do
  [[ -n $hint ]] || continue
  echo "-- run's hint: $hint"
  if ! (cd "$scratch" && bash -euo pipefail -c "$hint") >/dev/null 2>&1 \
    </dev/null; then
    echo "FAILED: $hint" >&2
    status=1
  fi
done <<<"$hints"
exit $status
