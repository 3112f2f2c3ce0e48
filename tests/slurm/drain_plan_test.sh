#!/bin/bash
# drain-slower.sh's plan without a cluster: the real tool ranks made-up
# series of eight twins, n1 to n8, n7 a quarter slower, and sinfo and
# scontrol are the tests' own (fakes/), which list the nodes a case gives
# and note each drain asked for. Each case of the table below changes the
# series or the nodes' states, runs the script and checks what it drains,
# what it holds back and why, and its exit status. Runs anywhere the tool
# runs, without Slurm, ssh or root.
#
# Usage: drain_plan_test.sh STATS_TOOL SCRATCH_FOLDER
set -uo pipefail
stats=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
drain_slower=$here/../../fleet/slurm/drain-slower.sh

# shellcheck source=tests/support/script_test.sh
source "$here/../support/script_test.sh"
command -v python3 >/dev/null || skip "no python3, which drain-slower.sh needs"

work=$(fresh_folder "$work") || exit 1
mkdir -p "$work/programs" || exit 1
ln -s "$stats" "$work/programs/complex32dynamic-stats"
export PATH=$here/fakes:$PATH FAKE_SLURM=$work/slurm
unset COMPLEX32DYNAMIC_PROGRAMS

# The series of the eight twins, as benchmark.sbatch leaves them: 30 runs
# each within 0.2 % of its node's speed, the nodes 0.3 % apart, n7 at 0.75,
# all measured on one morning with one program file.
python3 - "$work/twins" <<'EOF'
import json, pathlib, sys
folder = pathlib.Path(sys.argv[1])
folder.mkdir()
for node in ["n%d" % k for k in range(1, 9)]:
    speed = 0.75 if node == "n7" else 1 + 0.003 * (int(node[1:]) - 4)
    results = []
    for k in range(30):
        scatter = 1 + 0.002 * ((k * 7) % 11 - 5) / 5
        results.append({test: {"seconds": 32768 / (rate * speed * scatter) / 1e6,
                               "rate": rate * speed * scatter}
                        for test, rate in (("integer", 9.0), ("float", 28.0),
                                           ("dna", 69.0))})
    series = {
        "format_version": 1,
        "tool": {"name": "complex32dynamic-stats", "version": "1.0.0"},
        "date": "2027-01-04T09:%02d:00Z" % int(node[1:]),
        "program": {"path": "/cluster/bin/complex32dynamic", "sha256": "a" * 64},
        "machine": {"cpu": "Example Processor", "logical_processors": 8,
                    "os": "Linux", "os_version": "6.1", "c_library": "glibc",
                    "c_library_version": "2.36", "cpu_governor": None,
                    "host_name": node, "name": node},
        "settings": {"runs": 30, "warmup": 1, "cpu": 0},
        "interrupted": False,
        "results": results}
    (folder / (node + ".json")).write_text(json.dumps(series, indent=1))
EOF

# Runs one case: NAME, then what it changes and expects:
#   --change PYTHON  statements on `series`, a dict of each node's series
#                    (a node removed from it sends no file)
#   --file NAME=TEXT a file of the results folder besides the series
#   --states LIST    the nodes' states, "n1:down* n7:drain", all idle else;
#                    -NODE leaves the node out of the partition, NODE+ lists
#                    it twice (a node of two partitions)
#   --refuse yes     scontrol refuses every drain
#   --options ARGS   drain-slower.sh's options, after the results folder
#   --status N       its exit status
#   --drained LIST   the nodes it asks scontrol to drain, "n7" or "-"
#   --says TEXT      a line of its output starts with TEXT (repeatable)
plan() {
  local name=$1 change="" file="" states="" refuse=no options="" status=0
  local drained=-
  local says=() output now asked line ok
  shift
  while (($#)); do
    case $1 in
    --change) change=$2 ;;
    --file) file=$2 ;;
    --states) states=$2 ;;
    --refuse) refuse=$2 ;;
    --options) options=$2 ;;
    --status) status=$2 ;;
    --drained) drained=$2 ;;
    --says) says+=("$2") ;;
    *) echo "plan: unknown $1" >&2 && exit 1 ;;
    esac
    shift 2
  done
  rm -rf "$work/results" "$FAKE_SLURM"
  mkdir -p "$FAKE_SLURM"
  python3 - "$work/twins" "$work/results" "$change" <<'EOF' || { fail "$name: the change failed"; return; }
import json, pathlib, sys
twins, results, change = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
series = {path.stem: json.loads(path.read_text()) for path in sorted(twins.iterdir())}
exec(change)
results.mkdir()
for node, one in series.items():
    (results / (node + ".json")).write_text(json.dumps(one))
EOF
  [[ -z $file ]] || printf '%s\n' "${file#*=}" >"$work/results/${file%%=*}"
  python3 - "$states" >"$FAKE_SLURM/nodes" <<'EOF'
import sys
changes = sys.argv[1].split()
for k in range(1, 9):
    node = "n%d" % k
    if "-" + node in changes:
        continue
    state = next((c.split(":")[1] for c in changes if c.startswith(node + ":")), "idle")
    print(node, state)
    if node + "+" in changes:
        print(node, state)
EOF
  cp "$FAKE_SLURM/nodes" "$FAKE_SLURM/partition-bench"
  [[ $refuse == no ]] || touch "$FAKE_SLURM/refuse"
  # shellcheck disable=SC2086 # the options are words
  output=$(bash "$drain_slower" "$work/results" --programs "$work/programs" $options 2>&1)
  now=$?
  ((now == status)) || fail "$name: exit status $now, not $status"
  asked=$(sed -n 's/^nodename=\([^ ]*\) state=drain .*/\1/p' "$FAKE_SLURM/updates" 2>/dev/null | paste -sd,)
  [[ ${asked:--} == "$drained" ]] || fail "$name: drained ${asked:-none}, not $drained"
  for line in "${says[@]}"; do
    ok=false
    while IFS= read -r said; do
      [[ $said == "$line"* ]] && ok=true
    done <<<"$output"
    $ok || fail "$name: no line starts with \"$line\""
  done
  if ((failures)); then
    echo "--- $name: drain-slower.sh $options said:"
    echo "$output"
    failures_seen=$((failures_seen + failures))
    failures=0
  fi
}
failures_seen=0

# The drain's share of the partition: 8 nodes, so 10 % allows none and
# 20 % one, those drained or down already counted first.
scontrol_line='scontrol update nodename=n7 state=drain reason="complex32dynamic: 0.75 [0.'
plan "printed, not run, without --drain" --options "--most-share 20" \
  --status 3 --says "$scontrol_line" \
  --says "drain-slower: nothing drained: add --drain to run the command above"
plan "drained within the share" --options "--drain --most-share 20" \
  --status 3 --drained n7 --says "$scontrol_line" \
  --says "drain-slower: drained n7"
plan "held back by the default share, 10 % of 8 nodes" --options --drain \
  --status 3 \
  --says "drain-slower: not draining n7: would make 1 of the 8 nodes drained, more than 10 %"
plan "a node down already counts against the share" --states "n2:down*" \
  --options "--drain --most-share 20" --status 3 \
  --says "drain-slower: not draining n7: would make 2 of the 8 nodes drained, more than 20 %"
plan "two slower nodes and room for one" \
  --change '[t.update(rate=t["rate"] * 0.75, seconds=t["seconds"] / 0.75) for run in series["n3"]["results"] for t in run.values()]' \
  --options "--drain --most-share 20" --status 3 --drained n3 \
  --says "drain-slower: drained n3" \
  --says "drain-slower: not draining n7: would make 2 of the 8 nodes drained, more than 20 %"
plan "drained already" --states "n7:drain" --options "--drain --most-share 20" \
  --status 3 --says "drain-slower: not draining n7: is drained or down already"
plan "a node of two partitions counted once" --states "n3+" \
  --options "--drain --most-share 20" --status 3 --drained n7 \
  --says "drain-slower: 8 nodes, at most 20 % drained at once"
plan "not a node of the partition" --states "-n7" \
  --options "--drain --most-share 50" --status 3 \
  --says "drain-slower: not draining n7: is not a node of the partition"
plan "the partition named" --options "--drain --most-share 20 --partition bench" \
  --status 3 --drained n7
plan "a partition sinfo does not know" --options "--drain --partition other" \
  --status 2 --says "drain-slower: sinfo could not list partition other"

# Series that the ranking warns are unreliable, on a peer of n7's: nothing
# is drained. On the slower node's own, it is drained all the same.
unstable='[t.update(rate=t["rate"] * f, seconds=t["seconds"] / f) for k, run in enumerate(series["NODE"]["results"]) for f in [0.5 if k % 2 else 1.5] for t in run.values()]'
plan "a peer's series of three runs" \
  --change 'series["n4"]["results"] = series["n4"]["results"][:3]; series["n4"]["settings"]["runs"] = 3' \
  --options "--drain --most-share 50" --status 3 \
  --says "drain-slower: the ranking warns that series it compares with are unreliable" \
  --says "drain-slower: n4: only 3 runs" \
  --says "drain-slower: not draining n7: complex32dynamic: 0.75"
plan "a peer's unstable series" --change "${unstable//NODE/n4}" \
  --options "--drain --most-share 50" --status 3 \
  --says "drain-slower: the ranking warns that series it compares with are unreliable" \
  --says "drain-slower: n4: " \
  --says "drain-slower: not draining n7: complex32dynamic: 0."
plan "a peer's series interrupted" \
  --change 'series["n4"]["interrupted"] = True; series["n4"]["settings"]["runs"] = 40' \
  --options "--drain --most-share 50" --status 3 \
  --says "drain-slower: the ranking warns that series it compares with are unreliable"
# n7 at a fifth of its peers' speed, so far below them that its own
# scatter leaves it named.
plan "the slower node's own series unstable" \
  --change "[t.update(rate=t['rate'] * 0.27, seconds=t['seconds'] / 0.27) for run in series['n7']['results'] for t in run.values()]; ${unstable//NODE/n7}" \
  --options "--drain --most-share 50" --status 3 --drained n7
plan "a peer that ran another program file" \
  --change 'series["n4"]["program"]["sha256"] = "0" * 64' \
  --options "--drain --most-share 50" --status 3 \
  --says "drain-slower: not draining n7: ran another program file than some of its peers"
plan "the slower node measured a week before the others" \
  --change 'series["n7"]["date"] = "2026-12-28T09:00:00Z"' \
  --options "--drain --most-share 50" --status 3 \
  --says "drain-slower: not draining n7: was measured on 2026-12-28, more than a day before the newest series (2027-01-04)"
plan "the slower node a day before the newest, to the minute" \
  --change 'series["n7"]["date"] = "2027-01-03T09:08:00Z"' \
  --options "--drain --most-share 50" --status 3 --drained n7
plan "the slower node's series undated" --change 'del series["n7"]["date"]' \
  --options "--drain --most-share 50" --status 3 \
  --says "drain-slower: not draining n7: records no date: measure it again"
# A name that would add a line to the plan, from a series file anyone who
# can write the folder can write: shown as codes, never run.
plan "a name that forges a line of the plan" \
  --change 'series["n7"]["machine"]["name"] = "n7\ndrain n2 forged"' \
  --options "--drain --most-share 50" --status 3 \
  --says 'drain-slower: not draining n7\u000adrain: n2 forged is not a node of the partition'

# No node slower, the ranking's failures, scontrol's and the arguments'.
healthy='[t.update(rate=t["rate"] / 0.75, seconds=t["seconds"] * 0.75) for run in series["n7"]["results"] for t in run.values()]'
plan "no node slower" --change "$healthy" --options "--drain --most-share 50" \
  --status 0 --says "drain-slower: no node is slower than its peers"
plan "no node slower, a file of the folder unreadable" --change "$healthy" \
  --file "new.json={\"format_version\": 2}" --options --drain --status 0 \
  --says "drain-slower: some files of $work/results could not be read (above); the others are ranked"
plan "a node slower, a file of the folder unreadable" \
  --file "new.json={\"format_version\": 2}" --options "--drain --most-share 20" \
  --status 3 --drained n7
plan "nothing to rank" --change 'series.clear()' --options --drain \
  --status 2 --says "drain-slower: the ranking of $work/results failed (exit status 2)"
plan "scontrol refuses" --refuse yes --options "--drain --most-share 20" \
  --status 2 --drained n7 --says "drain-slower: scontrol could not drain n7"
plan "a share beyond 100 %" --options "--most-share 101" --status 2 \
  --says "drain-slower: --most-share must be a whole percentage from 0 to 100, not '101'"

if ((failures_seen)); then
  echo "$failures_seen failures" >&2
  exit 1
fi
echo "drain-slower.sh: every case's plan, drain and status as expected"
