#!/bin/bash
#SBATCH --job-name=complex32dynamic
#SBATCH --exclusive
#SBATCH --ntasks-per-node=1
# Runs the benchmark's series on every node of the job, one task a node with
# the node to itself, into one <node>.json a node in a results folder that
# every node can write, then ranks the folder into the job's output and an
# HTML page. README.md beside this script says how to submit it.
#
# Settings, by argument or by environment variable (an argument wins); the
# names are the Ansible role's, upper-cased:
#   --programs DIR  COMPLEX32DYNAMIC_PROGRAMS  the folder, readable on every
#                   node, that holds complex32dynamic-stats and
#                   complex32dynamic (an unpacked archive's bin/)
#   --results DIR   COMPLEX32DYNAMIC_RESULTS   where the series arrive
#                   (default: results/ in the folder sbatch was run from)
#   --page FILE     COMPLEX32DYNAMIC_PAGE      the ranking's HTML page
#                   (default: <results>.html, beside the folder: rank
#                   reads a folder of series files alone)
#   --runs N        COMPLEX32DYNAMIC_RUNS      counted runs (30)
#   --warmup K      COMPLEX32DYNAMIC_WARMUP    uncounted runs first (1)
#   --timeout S     COMPLEX32DYNAMIC_TIMEOUT   a run that lasts longer fails
#                   its node (60)
#   --cpu C         COMPLEX32DYNAMIC_CPU       pin the runs to processor C
#                   (unset: not pinned)
# Exit status: 0 when every node's series arrived and the ranking was made,
# 1 when some node failed or outlasted its deadline (named in the output
# and in the ranking's notes), 2 for a wrong setting, else rank's own (4: a
# file of the folder could not be read).
set -uo pipefail

programs=${COMPLEX32DYNAMIC_PROGRAMS-}
results=${COMPLEX32DYNAMIC_RESULTS:-${SLURM_SUBMIT_DIR:-$PWD}/results}
runs=${COMPLEX32DYNAMIC_RUNS:-30}
warmup=${COMPLEX32DYNAMIC_WARMUP:-1}
timeout=${COMPLEX32DYNAMIC_TIMEOUT:-60}
cpu=${COMPLEX32DYNAMIC_CPU-}
page=${COMPLEX32DYNAMIC_PAGE-}

refuse() {
  echo "complex32dynamic: $*" >&2
  exit 2
}
while (($#)); do
  (($# >= 2)) || refuse "$1 needs a value"
  case $1 in
  --programs) programs=$2 ;;
  --results) results=$2 ;;
  --page) page=$2 ;;
  --runs) runs=$2 ;;
  --warmup) warmup=$2 ;;
  --timeout) timeout=$2 ;;
  --cpu) cpu=$2 ;;
  *) refuse "unknown argument $1 (--programs, --results, --page, --runs, --warmup, --timeout, --cpu)" ;;
  esac
  shift 2
done
[[ ${SLURM_JOB_ID-} ]] || refuse "submit this script with sbatch"
[[ $programs == /* ]] ||
  refuse "--programs (COMPLEX32DYNAMIC_PROGRAMS) must name, by an absolute path, the folder of complex32dynamic-stats"
[[ $results == /* ]] || results=$PWD/$results
results=${results%/}
[[ $page ]] || page=$results.html
[[ $page == /* ]] || page=$PWD/$page
# run's own bounds, checked here once rather than failing on every node.
# within LOW HIGH VALUE: whether VALUE is a whole number from LOW to HIGH.
within() {
  [[ $3 =~ ^(0|[1-9][0-9]{0,6})$ ]] && (($1 <= $3 && $3 <= $2))
}
within 1 100000 "$runs" ||
  refuse "--runs must be a whole number from 1 to 100000, not '$runs'"
within 0 1000000 "$warmup" ||
  refuse "--warmup must be a whole number from 0 to 1000000, not '$warmup'"
within 1 1000000 "$timeout" ||
  refuse "--timeout must be seconds from 1 to 1000000, not '$timeout'"
[[ -z $cpu || $cpu =~ ^[0-9]+$ ]] || refuse "--cpu must be a processor number, not '$cpu'"
mkdir -p -- "$results" || refuse "cannot make the results folder $results"

# One node's task. A node's earlier series goes first, so that the folder
# never ranks last week's figures as this job's; the new one is written
# under a hidden name, which rank leaves out, and renamed when whole. A
# signal (scancel, the job's time limit) stops the runs and removes the
# hidden files (the tool writes its own beside the output, then renames it)
# before the task ends; a run that fails leaves nothing either. The task's
# scratch folder is made by mktemp under a name no one can foresee: a name
# from the job's number in a shared folder such as /tmp may be a link that
# another user made there beforehand, and the task would write through it.
# shellcheck disable=SC2016 # expanded by the task's own shell, on its node
node_task='
node=$SLURMD_NODENAME
part=$RESULTS/.$node.json.part
scratch=$(mktemp -d --tmpdir "complex32dynamic-$SLURM_JOB_ID-$node.XXXXXXXX") || exit 1
tool=
# The messages of run, held until the series has its name, so that its
# hint ("read it with: ... show FILE") names the file that stays.
messages=$scratch/messages
say_messages() {
  local line
  [[ -f $messages ]] || return
  while IFS= read -r line; do
    printf "%s\n" "${line//"$part"/"$1"}"
  done <"$messages" >&2
  rm -f -- "$messages"
}
finish() {
  if [[ $tool ]]; then
    kill -TERM "$tool" 2>/dev/null
    wait "$tool" 2>/dev/null
  fi
  say_messages "$part"
  rm -f -- "$part" "$part".tmp*
  rm -rf -- "$scratch"
}
trap "finish; exit 143" TERM INT HUP
rm -f -- "$RESULTS/$node.json" "$part" "$part".tmp*
cd "$scratch" || exit 1
options=(--runs "$RUNS" --warmup "$WARMUP" --timeout "$TIMEOUT")
[[ $CPU ]] && options+=(--cpu "$CPU")
timeout -k 5 "$DEADLINE" \
  "$PROGRAMS/complex32dynamic-stats" run --name "$node" "${options[@]}" \
  --program "$PROGRAMS/complex32dynamic" --output "$part" </dev/null 2>"$messages" &
tool=$!
# Quiet: the line below says in words what bash would of a killed tool.
wait "$tool" 2>/dev/null
status=$?
tool=
if ((status == 0)) && [[ -s $part ]] && mv -f -- "$part" "$RESULTS/$node.json"; then
  say_messages "$RESULTS/$node.json"
else
  say_messages "$part"
  if ((status == 124 || status == 137)); then
    echo "$node: the series did not end within its deadline of $DEADLINE s and was ended; no $node.json" >&2
  else
    echo "$node: the series failed (exit status $status); no $node.json" >&2
    ((status)) || status=1
  fi
fi
finish
exit "$status"
'

# A node's series ends by this deadline, in seconds, whatever becomes of
# it: each run, warm-up runs too, at most its timeout and a second more for
# the tool's own work around it, and five seconds for the tool's start and
# end (the playbook's deadline). timeout(1) then sends SIGTERM, which run
# answers by ending the run under way; what has not ended five seconds
# later is killed. The node is named failed, and the others are ranked
# without waiting for the job's time limit.
deadline=$(((runs + warmup) * (timeout + 1) + 5))

nodes=$(scontrol show hostnames "$SLURM_JOB_NODELIST")
# The job's nodes, for rank to name each that sent no series.
expected=$(mktemp) || refuse "cannot make a temporary file"
printf '%s\n' "$nodes" >"$expected"
cleanup() {
  # The hidden files of this job's nodes (the tool's own temporary file
  # among them), should a task have been killed before its trap ran.
  local node
  for node in $nodes; do
    rm -f -- "$results/.$node.json.part" "$results/.$node.json.part".tmp*
  done
  rm -f -- "$expected"
}
trap 'cleanup; exit 143' TERM INT HUP

echo "complex32dynamic: $runs runs (warm-up $warmup, at most $timeout s a run${cpu:+, on processor $cpu}; each node's series ended by $deadline s) on $(wc -w <<<"$nodes") nodes: $SLURM_JOB_NODELIST"
echo "complex32dynamic: series into $results"

# srun runs in the background so that a signal to the batch script reaches
# its trap at once; srun passes scancel's signals to the tasks itself.
PROGRAMS=$programs RESULTS=$results RUNS=$runs WARMUP=$warmup \
  TIMEOUT=$timeout CPU=$cpu DEADLINE=$deadline \
  srun --ntasks-per-node=1 --exclusive --kill-on-bad-exit=0 \
  --export=ALL --label bash -c "$node_task" &
wait $!
srun_status=$?

status=0
missing=()
for node in $nodes; do
  [[ -f $results/$node.json ]] || missing+=("$node")
done
if ((${#missing[@]})); then
  echo "complex32dynamic: no series from ${missing[*]} (see the errors above); the others are ranked"
  status=1
elif ((srun_status)); then
  echo "complex32dynamic: srun ended with status $srun_status"
  status=1
fi

if ((${#missing[@]} == $(wc -w <<<"$nodes"))); then
  echo "complex32dynamic: no node's series arrived; nothing to rank"
  cleanup
  exit 1
fi
echo
# The missing nodes are named in the ranking's notes too (--expect), on
# the page as in the text; rank then ends with 4, and this job with 1.
# The page is named only when this job wrote it: rank writes a page whole
# under another name and renames it, so a file that is still the one
# found before (an earlier job's, or another user's that rank refused to
# write through) is not this job's page.
page_found=$(stat -c '%d %i %y' -- "$page" 2>/dev/null)
"$programs/complex32dynamic-stats" rank --expect "$expected" --html "$page" "$results"
rank_status=$?
cleanup
echo
if [[ -f $page && $(stat -c '%d %i %y' -- "$page" 2>/dev/null) != "$page_found" ]]; then
  echo "complex32dynamic: the page: $page"
else
  echo "complex32dynamic: no page written (rank's message above says why)"
fi
((status)) || status=$rank_status
exit "$status"
