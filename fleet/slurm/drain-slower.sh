#!/bin/bash
# Ranks a results folder of series (benchmark.sbatch's) and, for each node
# named slower than its peers, prints the scontrol command that drains it;
# with --drain it runs them too. It drains nothing when the ranking warns
# that the series of a node it compares with are unreliable (too few runs,
# runs cut short, or unstable), no node whose peers ran different program
# files or whose series is more than a day older than the newest, and never
# so many that more than --most-share percent of the partition's nodes
# would be drained at once.
# README.md beside this script says how to schedule it.
#
# Usage: drain-slower.sh RESULTS [--drain] [--most-share PERCENT]
#          [--partition NAME] [--programs DIR]
# --programs (or COMPLEX32DYNAMIC_PROGRAMS) names the folder of
# complex32dynamic-stats; unset, it is taken from PATH.
# Exit status: 0 nothing slower; 3 some node slower (drained or not, the
# output says which); 2 a wrong argument, or the ranking or scontrol failed.
set -uo pipefail

results=""
drain=false
most_share=10
partition=""
programs=${COMPLEX32DYNAMIC_PROGRAMS-}
refuse() {
  echo "drain-slower: $*" >&2
  exit 2
}
while (($#)); do
  case $1 in
  --drain) drain=true ;;
  --most-share | --partition | --programs)
    (($# >= 2)) || refuse "$1 needs a value"
    case $1 in
    --most-share) most_share=$2 ;;
    --partition) partition=$2 ;;
    --programs) programs=$2 ;;
    esac
    shift
    ;;
  -*) refuse "unknown option $1 (--drain, --most-share, --partition, --programs)" ;;
  *)
    [[ -z $results ]] || refuse "one results folder only, not also $1"
    results=$1
    ;;
  esac
  shift
done
[[ $results ]] || refuse "usage: drain-slower.sh RESULTS [--drain] [--most-share PERCENT] [--partition NAME] [--programs DIR]"
[[ -d $results ]] || refuse "no results folder $results"
[[ $most_share =~ ^(100|[1-9]?[0-9])$ ]] ||
  refuse "--most-share must be a whole percentage from 0 to 100, not '$most_share'"
stats=complex32dynamic-stats
[[ $programs ]] && stats=$programs/complex32dynamic-stats

ranking=$(mktemp) || exit 2
trap 'rm -f "$ranking"' EXIT
"$stats" rank --check-peers --format json "$results" >"$ranking"
status=$?
case $status in
0 | 3) ;;
4) echo "drain-slower: some files of $results could not be read (above); the others are ranked" ;;
*) refuse "the ranking of $results failed (exit status $status)" ;;
esac

# The nodes of the partition (of every partition when none is named), each
# once, and those already drained or down: they count against the share.
if [[ $partition ]]; then
  states=$(sinfo --noheader --Node --partition "$partition" --format '%N %t') ||
    refuse "sinfo could not list partition $partition"
else
  states=$(sinfo --noheader --Node --format '%N %t') || refuse "sinfo could not list the nodes"
fi
states=$(sort -u <<<"$states")

# What to do, decided from the ranking: one line a node, "drain NODE
# REASON", "keep NODE WHY" or "say TEXT".
plan=$(python3 - "$ranking" "$most_share" "$states" <<'PYTHON'
import datetime
import json
import sys


def shown(text):
    """The text with every character that is not printable as its code: a
    machine's name comes from a series file, which anyone who can write the
    results folder can write, and a line end in it must not make a line of
    this plan."""
    return "".join(c if c.isprintable() else "\\u{:04x}".format(ord(c))
                   for c in text)


def began(machine):
    try:
        return datetime.datetime.strptime(machine["context"]["date"],
                                          "%Y-%m-%dT%H:%M:%SZ")
    except (KeyError, TypeError, ValueError):
        return None


ranking = json.load(open(sys.argv[1]))
most_share = int(sys.argv[2])
nodes = {}
for line in sys.argv[3].splitlines():
    name, state = line.split()
    # sinfo marks a state with a sign (down*, idle~, drain$): the state is
    # the word.
    nodes[name] = state.lower().rstrip("*~#!%$@^-+")

slower = ranking["peers"]["slower"]
slower_names = {entry["machine"] for entry in slower}
# The warnings that make a series unreliable: too few runs, runs cut short,
# or an interval that more runs would not narrow. (An interval that a few
# more runs would narrow is not one: the peers' rule counts each machine's
# own uncertainty already.) A slower node's own series is often unsteady:
# it is slow because something takes turns with it. The same on the series
# of the nodes it is measured against is another matter: the yardstick
# itself is unreliable.
UNRELIABLE = ("few_runs", "interrupted", "unstable")
unreliable = [
    shown(machine["name"] + ": " + "; ".join(machine["warnings"]))
    for machine in ranking["machines"]
    if machine["name"] not in slower_names
    and any(kind in UNRELIABLE for kind in machine["warning_kinds"])
]
# A node whose group ran different program files may be slow for its
# program: the ranking names the group, and the node is not drained for it.
mixed = {name for group in ranking["peers"]["groups"]
         if group["different_programs"] for name in group["machines"]}
# A series measured more than a day before the newest is not this job's: a
# node left out of it keeps its last series in the folder, and figures of
# an earlier week do not drain a node that may have been mended since.
dates = {machine["name"]: began(machine) for machine in ranking["machines"]}
newest = max((date for date in dates.values() if date), default=None)
out_states = ("drain", "drng", "drained", "down", "fail", "failg", "maint")
already = sorted(name for name, state in nodes.items() if state in out_states)
allowed = len(nodes) * most_share // 100

if not slower:
    print("say no node is slower than its peers")
    sys.exit()
if unreliable:
    print("say the ranking warns that series it compares with are unreliable;"
          " nothing is drained:")
    for text in unreliable:
        print("say   " + text)
for entry in slower:
    name = entry["machine"]
    date = dates.get(name)
    overall = entry["overall"]
    reason = "complex32dynamic: {:.2f} [{:.2f}, {:.2f}] of {} peers".format(
        overall["ratio"], overall["ratio_ci_low"], overall["ratio_ci_high"],
        entry["peers"])
    if name not in nodes:
        print("keep {} is not a node of the partition ({})".format(
            shown(name), reason))
    elif name in already:
        print("keep {} is drained or down already ({})".format(name, reason))
    elif unreliable:
        print("keep {} {}".format(name, reason))
    elif date is None:
        print("keep {} records no date: measure it again ({})".format(
            name, reason))
    elif newest - date > datetime.timedelta(days=1):
        print("keep {} was measured on {:%Y-%m-%d}, more than a day before the"
              " newest series ({:%Y-%m-%d}): measure it again ({})".format(
                  name, date, newest, reason))
    elif name in mixed:
        print("keep {} ran another program file than some of its peers;"
              " measure them all with one ({})".format(name, reason))
    elif len(already) + 1 > allowed:
        print("keep {} would make {} of the {} nodes drained, more than {} % ({})".format(
            name, len(already) + 1, len(nodes), most_share, reason))
    else:
        already.append(name)
        print("drain {} {}".format(name, reason))
PYTHON
) || refuse "could not read the ranking"

echo "drain-slower: $(wc -l <<<"$states") nodes, at most $most_share % drained at once; ranked: $results"
failed=false
while read -r verb node rest; do
  case $verb in
  say) echo "drain-slower: $node $rest" ;;
  keep) echo "drain-slower: not draining $node: $rest" ;;
  drain)
    command=(scontrol update "nodename=$node" state=drain "reason=$rest")
    echo "scontrol update nodename=$node state=drain reason=\"$rest\""
    if $drain; then
      if "${command[@]}"; then
        echo "drain-slower: drained $node"
      else
        echo "drain-slower: scontrol could not drain $node" >&2
        failed=true
      fi
    fi
    ;;
  esac
done <<<"$plan"
if ! $drain && grep -q '^drain ' <<<"$plan"; then
  echo "drain-slower: nothing drained: add --drain to run the command above"
fi
$failed && exit 2
((status == 3)) && exit 3
exit 0
