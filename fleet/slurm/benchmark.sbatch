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
# 1 when some node failed (named in the output), 2 for a wrong setting, else
# rank's own (4: a file of the folder could not be read).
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
[[ $runs =~ ^[1-9][0-9]*$ ]] || refuse "--runs must be a whole number from 1, not '$runs'"
[[ $warmup =~ ^[0-9]+$ ]] || refuse "--warmup must be a whole number from 0, not '$warmup'"
[[ $timeout =~ ^[1-9][0-9]*$ ]] || refuse "--timeout must be seconds from 1, not '$timeout'"
[[ -z $cpu || $cpu =~ ^[0-9]+$ ]] || refuse "--cpu must be a processor number, not '$cpu'"
mkdir -p -- "$results" || refuse "cannot make the results folder $results"

# One node's task. A node's earlier series goes first, so that the folder
# never ranks last week's figures as this job's; the new one is written
# under a hidden name, which rank leaves out, and renamed when whole. A
# signal (scancel, the job's time limit) stops the runs and removes the
# hidden files (the tool writes its own beside the output, then renames it)
# before the task ends; a run that fails leaves nothing either.
# shellcheck disable=SC2016 # expanded by the task's own shell, on its node
node_task='
node=$SLURMD_NODENAME
part=$RESULTS/.$node.json.part
JOB_TMP=${TMPDIR:-/tmp}/slurm-$SLURM_JOB_ID
mkdir -p -- "$JOB_TMP" || exit 1
scratch=$(mktemp -d "$JOB_TMP/$node.XXXXXX") || exit 1
tool=
finish() {
  if [[ $tool ]]; then
    kill -TERM "$tool" 2>/dev/null
    wait "$tool" 2>/dev/null
  fi
  rm -f -- "$part" "$part".tmp*
  rm -rf -- "$scratch"
  rmdir -- "$JOB_TMP" 2>/dev/null
}
trap "finish; exit 143" TERM INT HUP
rm -f -- "$RESULTS/$node.json" "$part" "$part".tmp*
cd "$scratch" || exit 1
options=(--runs "$RUNS" --warmup "$WARMUP" --timeout "$TIMEOUT")
[[ $CPU ]] && options+=(--cpu "$CPU")
"$PROGRAMS/complex32dynamic-stats" run --name "$node" "${options[@]}" \
  --program "$PROGRAMS/complex32dynamic" --output "$part" </dev/null &
tool=$!
wait "$tool"
status=$?
tool=
if ((status == 0)) && [[ -s $part ]]; then
  mv -f -- "$part" "$RESULTS/$node.json" || status=1
else
  echo "$node: the series failed (exit status $status); no $node.json" >&2
  ((status)) || status=1
fi
finish
exit "$status"
'

nodes=$(scontrol show hostnames "$SLURM_JOB_NODELIST")
cleanup() {
  # The hidden files of this job's nodes (the tool's own temporary file
  # among them), should a task have been killed before its trap ran.
  local node
  for node in $nodes; do
    rm -f -- "$results/.$node.json.part" "$results/.$node.json.part".tmp*
  done
}
trap 'cleanup; exit 143' TERM INT HUP

echo "complex32dynamic: $runs runs (warm-up $warmup, at most $timeout s a run${cpu:+, on processor $cpu}) on $(wc -w <<<"$nodes") nodes: $SLURM_JOB_NODELIST"
echo "complex32dynamic: series into $results"

# srun runs in the background so that a signal to the batch script reaches
# its trap at once; srun passes scancel's signals to the tasks itself.
PROGRAMS=$programs RESULTS=$results RUNS=$runs WARMUP=$warmup \
  TIMEOUT=$timeout CPU=$cpu \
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
cleanup

if ((${#missing[@]} == $(wc -w <<<"$nodes"))); then
  echo "complex32dynamic: no node's series arrived; nothing to rank"
  exit 1
fi
echo
"$programs/complex32dynamic-stats" rank --html "$page" "$results"
rank_status=$?
echo
echo "complex32dynamic: the page: $page"
((status)) || status=$rank_status
exit "$status"
