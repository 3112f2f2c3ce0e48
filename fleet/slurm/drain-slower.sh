#!/bin/bash
# Drains the nodes of a Slurm cluster that are slower than their peers, as
# `complex32dynamic-stats drain-plan` plans it over a results folder of
# benchmark.sbatch's and the nodes sinfo lists: prints, for each node the
# plan drains, the scontrol command that drains it, and with --drain runs
# them too. The plan decides everything: which series the cluster vouches
# for (a node's own, fresh file, of the job's program), which slower nodes
# to hold back and why, and how many may be drained at once. README.md
# beside this script gives its rules and says how to schedule it.
#
# Usage: drain-slower.sh RESULTS --since TIME [--drain] [--most-share PERCENT]
#          [--partition NAME] [--programs DIR]
# --since: the benchmark job's start (or earlier), in UTC, as
# `date -u +%Y-%m-%dT%H:%M:%SZ` writes it; series older are left out.
# --programs (or COMPLEX32DYNAMIC_PROGRAMS) names the folder of
# complex32dynamic-stats and complex32dynamic, the program the series must
# have run; unset, both are taken from PATH.
# Exit status: 0 nothing slower; 3 some node slower (drained or not, the
# output says which); 2 a wrong argument, or the plan or scontrol failed.
set -uo pipefail

results=""
drain=false
most_share=10
partition=""
since=""
programs=${COMPLEX32DYNAMIC_PROGRAMS-}
usage="usage: drain-slower.sh RESULTS --since TIME [--drain] [--most-share PERCENT] [--partition NAME] [--programs DIR]"
refuse() {
  echo "drain-slower: $*" >&2
  exit 2
}
while (($#)); do
  case $1 in
  --drain) drain=true ;;
  --most-share | --partition | --programs | --since)
    (($# >= 2)) || refuse "$1 needs a value"
    case $1 in
    --most-share) most_share=$2 ;;
    --partition) partition=$2 ;;
    --programs) programs=$2 ;;
    --since) since=$2 ;;
    esac
    shift
    ;;
  -*) refuse "unknown option $1 (--since, --drain, --most-share, --partition, --programs)" ;;
  *)
    [[ -z $results ]] || refuse "one results folder only, not also $1"
    results=$1
    ;;
  esac
  shift
done
[[ $results ]] || refuse "$usage"
[[ $since ]] || refuse "--since TIME is needed, the benchmark job's start; $usage"
[[ -d $results ]] || refuse "no results folder $results"
# Checked here too, for the line below that says it.
[[ $most_share =~ ^(100|[1-9]?[0-9])$ ]] ||
  refuse "--most-share must be a whole percentage from 0 to 100, not '$most_share'"
if [[ $programs ]]; then
  stats=$programs/complex32dynamic-stats
  benchmark=$programs/complex32dynamic
else
  stats=complex32dynamic-stats
  benchmark=$(command -v complex32dynamic) || benchmark=""
fi
# The series must have run the job's program: one run by hand with another
# build takes no part.
# Without it a series of another program would hold back its whole group.
[[ -f $benchmark ]] ||
  refuse "no complex32dynamic beside the tool or on PATH, which the series must have run: name its folder with --programs"
program=(--program "$benchmark")

nodes=$(mktemp) || exit 2
trap 'rm -f "$nodes"' EXIT
# The nodes of the partition (of every partition when none is named) and
# their states: the plan drains no other name, and counts those drained or
# down already against the share.
if [[ $partition ]]; then
  sinfo --noheader --Node --partition "$partition" --format '%N %t' >"$nodes" ||
    refuse "sinfo could not list partition $partition"
else
  sinfo --noheader --Node --format '%N %t' >"$nodes" || refuse "sinfo could not list the nodes"
fi
listed=$(cut -d ' ' -f 1 "$nodes" | sort -u)

plan=$("$stats" drain-plan "$results" --nodes "$nodes" --since "$since" \
  --most-share "$most_share" "${program[@]}" --format csv)
status=$?
case $status in
0 | 3) ;;
*) refuse "the plan of $results failed (exit status $status)" ;;
esac
# A row a node. Its reason holds no line end and only the plan's words,
# node names and figures, so only the last field may be quoted.
columns=node,state,action,why,peers,ratio,ratio_ci_low,ratio_ci_high,reason
[[ $(head -n 1 <<<"$plan") == "$columns" ]] ||
  refuse "the plan's columns are not $columns"

echo "drain-slower: $(wc -l <<<"$listed") nodes, at most $most_share % drained at once; planned from $results"
((status == 0)) && echo "drain-slower: no node is slower than its peers"
failed=false
drains=0
while IFS=, read -r node _ action why _ _ _ _ reason; do
  if [[ $reason == \"*\" ]]; then
    reason=${reason:1:${#reason}-2}
    reason=${reason//\"\"/\"}
  fi
  case $action:$why in
  drain:*)
    if ! grep -qxF -- "$node" <<<"$listed"; then
      echo "drain-slower: the plan drains $node, which sinfo does not list" >&2
      failed=true
      continue
    fi
    drains=$((drains + 1))
    echo "scontrol update nodename=$node state=drain reason=\"$reason\""
    if $drain; then
      if scontrol update "nodename=$node" state=drain "reason=$reason"; then
        echo "drain-slower: drained $node"
      else
        echo "drain-slower: scontrol could not drain $node" >&2
        failed=true
      fi
    fi
    ;;
  hold:not_slower) ;;
  # A node of the partition whose series did not arrive is named too: it
  # may be the sick one.
  hold:no_peers | hold:left_out | hold:no_series) echo "drain-slower: not compared: $node: $reason" ;;
  *) echo "drain-slower: not draining $node: $reason" ;;
  esac
done < <(tail -n +2 <<<"$plan")
if ! $drain && ((drains > 0)); then
  echo "drain-slower: nothing drained: add --drain to run the command above"
fi
$failed && exit 2
((status == 3)) && exit 3
exit 0
