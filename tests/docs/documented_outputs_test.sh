#!/usr/bin/env bash
# The outputs of complex32dynamic-stats that the documents show, as this build
# prints them, so that none goes stale:
#
# - each fenced block of a document (the README, the pages of docs/ and
#   fleet/README.md) that follows a line
#     <!-- output of: COMMAND -->
#   is what COMMAND prints, run from the top of the checkout after the Quick
#   start, with results/ holding the fleet example's series as in
#   documented_commands. A block may open with "$ COMMAND", the command as a
#   reader types it, which must be the marker's; a line "..." in a block
#   stands for the lines left out between the start and the end it shows.
# - the file that bench/stats_example.sh writes from committed series, the
#   example comparison's compare.svg. The fleet's rank.txt and rank.html,
#   which docs/fleet-example/draw.sh writes, are the golden files of
#   stats_golden_outputs' case rank, which checks them (their screenshots
#   and the series themselves come from machines and cannot be checked).
#
# Every command runs in a copy of docs/ under SCRATCH, with the build's tool
# as build/default/complex32dynamic-stats and first on the PATH; the series
# are committed and name their own paths, so nothing depends on the machine or
# the folders. After a deliberate change of the tool's output, write the
# blocks and files again from the build, keeping each block's start and end
# lines, and read the prose around them:
#
#   bash tests/docs/documented_outputs_test.sh --update \
#     build/default/complex32dynamic-stats
#
# Usage: documented_outputs_test.sh [--update] STATS [SCRATCH]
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
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

if (($# == 2)); then
  scratch=$2
  rm -rf "$scratch"
  mkdir -p "$scratch"
else
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi
scratch=$(cd "$scratch" && pwd)
mkdir -p "$scratch/top/build/default"
ln -s "$stats" "$scratch/top/build/default/complex32dynamic-stats"
cp -R "$source_dir/docs" "$scratch/top/"
cp -R "$source_dir/docs/fleet-example/results" "$scratch/top/results"

python3 - "$source_dir" "$scratch" "$update" <<'CHECK'
import difflib, os, pathlib, re, subprocess, sys

source, scratch, update = (pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]),
                           sys.argv[3] == "true")
top = scratch / "top"
env = dict(os.environ, PATH=f"{top / 'build/default'}{os.pathsep}{os.environ['PATH']}")
failures = []

# The committed files: where each lies, the folder its command runs in, and
# the command, as stats_example.sh gives it; OUTPUT stands for the file the
# command writes, else the file is its standard output.
files = [
    ("docs/stats-example/compare.svg", ".",
     "complex32dynamic-stats compare docs/stats-example/gcc.json "
     "docs/stats-example/clang.json --plot OUTPUT"),
]


def run(command, folder):
    result = subprocess.run(["bash", "-euo", "pipefail", "-c", command],
                            cwd=top / folder, env=env, capture_output=True,
                            text=True)
    if result.returncode != 0 or result.stderr:
        failures.append(f"`{command}` (in {folder}) ended with status "
                        f"{result.returncode}:\n{result.stderr}")
    return result.stdout


def diff(shown, printed, where):
    return "".join(difflib.unified_diff(
        shown.splitlines(True), printed.splitlines(True), where,
        "as this build prints it", n=2))


# The block as it should read: the whole output, or its first and last
# lines around the "..." of the block.
def expected_block(shown, output):
    if shown.count("...") == 0:
        return output
    if shown.count("...") > 1:
        return None
    cut = shown.index("...")
    head, tail = shown[:cut], shown[cut + 1:]
    if len(head) + len(tail) > len(output):
        return None
    return output[:len(head)] + ["..."] + output[len(output) - len(tail):]


documents = ([source / "README.md"] + sorted((source / "docs").glob("*.md"))
             + [source / "fleet/README.md"])
marker = re.compile(r"^<!-- output of: (.+) -->$")
blocks = 0
for path in documents:
    name = str(path.relative_to(source))
    text = path.read_text().split("\n")
    changed = False
    line = 0
    while line < len(text):
        found = marker.match(text[line])
        line += 1
        if not found:
            continue
        command, at = found.group(1), line
        where = f"{name} line {at}"
        if line >= len(text) or not text[line].startswith("```"):
            failures.append(f"{where}: no fenced block follows the marker")
            continue
        start = line + 1
        end = start
        while end < len(text) and text[end] != "```":
            end += 1
        blocks += 1
        shown = text[start:end]
        line = end + 1
        prompt = []
        if shown and shown[0].startswith("$ "):
            prompt, shown = shown[:1], shown[1:]
            if prompt[0][2:] != command:
                failures.append(f"{where}: the block shows `{prompt[0][2:]}`, "
                                f"the marker `{command}`")
        output = run(command, ".").splitlines()
        expected = expected_block(shown, output)
        if expected is None:
            failures.append(f"{where}: the block shows more than `{command}` "
                            f"prints, or more than one \"...\"")
        elif expected != shown:
            if update:
                text[start:end] = prompt + expected
                line = start + len(prompt + expected) + 1
                changed = True
                print(f"{where}: rewrote the output of `{command}`")
            else:
                failures.append(f"{where}: the output of `{command}` differs "
                                f"from the block (- {name}, + this build):\n"
                                + diff("\n".join(shown) + "\n",
                                       "\n".join(expected) + "\n", name))
    if changed:
        path.write_text("\n".join(text))
if blocks == 0:
    failures.append("no document holds an <!-- output of: ... --> marker")

for name, folder, command in files:
    written = scratch / pathlib.Path(name).name
    output = run(command.replace("OUTPUT", str(written)), folder)
    if "OUTPUT" not in command:
        printed = output
    else:
        printed = written.read_text() if written.exists() else ""
    committed = (source / name).read_text()
    if printed == committed:
        continue
    if update:
        (source / name).write_text(printed)
        print(f"{name}: rewrote it")
    else:
        failures.append(f"{name} is not what `{command}` (in {folder}) "
                        f"prints (- committed, + this build):\n"
                        + "\n".join(diff(committed, printed, name)
                                    .splitlines()[:60]))

for failure in failures:
    print(f"FAILED: {failure}", file=sys.stderr)
if failures and not update:
    print("after a deliberate change of the output: bash "
          "tests/docs/documented_outputs_test.sh --update STATS",
          file=sys.stderr)
    sys.exit(1)
if failures:
    sys.exit(1)
print(f"{blocks} blocks of the documents and {len(files)} files are as "
      "this build prints them")
CHECK
