#!/bin/bash
# benchmark.sbatch without a cluster: srun and scontrol are the tests' own
# (fakes/), which run each node's task here one after the other, and the
# real tool runs a stand-in benchmark that fails on the nodes a case names.
# Each case of the table below leaves a results folder as earlier jobs
# would, with series and hidden leftovers, runs the job and checks what the
# folder holds after it: a node's earlier series never outlives this job's
# run on that node, whether the run succeeds or fails, nor do its hidden
# files; a node outside the job keeps its own. Runs anywhere the tool runs,
# without Slurm, ssh or root.
#
# Usage: batch_job_test.sh STATS_TOOL FAKE_BENCHMARK SCRATCH_FOLDER
set -uo pipefail
stats=$1 fake_benchmark=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
batch_job=$here/../../fleet/slurm/benchmark.sbatch

# shellcheck source=tests/support/script_test.sh
source "$here/../support/script_test.sh"
for tool in timeout python3; do
  command -v "$tool" >/dev/null || skip "no $tool, which the job or this test needs"
done

work=$(fresh_folder "$work") || exit 1
mkdir -p "$work/programs" "$work/tmp" || exit 1
ln -s "$stats" "$work/programs/complex32dynamic-stats"
# The benchmark of every node: the stand-in, which fails where the case
# says so.
cat >"$work/programs/complex32dynamic" <<EOF
#!/bin/bash
if [[ -e \$FAKE_SLURM/fails-\$SLURMD_NODENAME ]]; then
  echo "this node's benchmark fails" >&2
  exit 3
fi
exec "$fake_benchmark" "\$@"
EOF
chmod +x "$work/programs/complex32dynamic"
export PATH=$here/fakes:$PATH FAKE_SLURM=$work/slurm TMPDIR=$work/tmp
unset COMPLEX32DYNAMIC_STATS_FAKE COMPLEX32DYNAMIC_PROGRAMS \
  COMPLEX32DYNAMIC_RESULTS COMPLEX32DYNAMIC_PAGE COMPLEX32DYNAMIC_CPU

# A series of a week before, as an earlier job left it for NODE.
earlier_series() {
  local node=$1
  "$stats" run --runs 2 --warmup 0 --name "$node" \
    --program "$work/programs/complex32dynamic" --output "$work/earlier.json" \
    2>/dev/null || return 1
  python3 - "$work/earlier.json" <<'EOF'
import json, sys
series = json.load(open(sys.argv[1]))
series["date"] = "2026-12-28T09:00:00Z"
print(json.dumps(series))
EOF
}

# Runs one job: NAME, then
#   --nodes LIST     the job's nodes, n1,n2,n3
#   --earlier LIST   nodes whose series an earlier job left in the folder
#   --leftovers LIST nodes whose hidden part and tool's temporary file an
#                    earlier job, killed, left there
#   --fails LIST     nodes whose benchmark fails in this job
#   --status N       the job's exit status
#   --holds LIST     the series the folder holds after the job, n1,n4
#   --new LIST       of them, those of this job (the rest are as they were)
#   --says TEXT      a line of the job's output starts with TEXT (repeatable)
job() {
  local name=$1 nodes="" earlier="" leftovers="" fails="" status=0 holds=""
  local new="" says=() node output now held expected line ok date
  shift
  while (($#)); do
    case $1 in
    --nodes) nodes=$2 ;;
    --earlier) earlier=$2 ;;
    --leftovers) leftovers=$2 ;;
    --fails) fails=$2 ;;
    --status) status=$2 ;;
    --holds) holds=$2 ;;
    --new) new=$2 ;;
    --says) says+=("$2") ;;
    *) echo "job: unknown $1" >&2 && exit 1 ;;
    esac
    shift 2
  done
  rm -rf "$work/results" "$work/results.html" "$FAKE_SLURM"
  mkdir -p "$work/results" "$FAKE_SLURM"
  for node in ${earlier//,/ }; do
    earlier_series "$node" >"$work/results/$node.json" ||
      { fail "$name: no earlier series of $node"; return; }
  done
  for node in ${leftovers//,/ }; do
    echo '{"format_version": 1, "cut' >"$work/results/.$node.json.part"
    echo '{"format_version": 1, "cut' >"$work/results/.$node.json.part.tmpAbc123"
  done
  for node in ${fails//,/ }; do
    touch "$FAKE_SLURM/fails-$node"
  done
  output=$(cd "$work" && SLURM_JOB_ID=41 SLURM_JOB_NODELIST=$nodes \
    timeout 120 bash "$batch_job" --programs "$work/programs" \
    --results "$work/results" --runs 2 --warmup 0 --timeout 5 2>&1)
  now=$?
  ((now == status)) || fail "$name: exit status $now, not $status"
  # Every name of the folder, the hidden ones too, against the series.
  held=$(shopt -s nullglob dotglob && cd "$work/results" && names=(*) &&
    IFS=, && echo "${names[*]}")
  expected=${holds//,/.json,}${holds:+.json}
  [[ $held == "$expected" ]] ||
    fail "$name: the folder holds ${held:-nothing}, not ${expected:-nothing}"
  for node in ${holds//,/ }; do
    date=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["date"])' \
      "$work/results/$node.json" 2>/dev/null)
    if [[ ,$new, == *",$node,"* ]]; then
      [[ $date != 2026-12-28* ]] || fail "$name: $node.json is the earlier series"
    else
      [[ $date == 2026-12-28* ]] || fail "$name: $node.json is not the earlier series"
    fi
  done
  for line in "${says[@]}"; do
    ok=false
    while IFS= read -r said; do
      [[ $said == "$line"* ]] && ok=true
    done <<<"$output"
    $ok || fail "$name: no line starts with \"$line\""
  done
  [[ -z $(ls -A "$work/tmp") ]] || fail "$name: the job left $(ls -A "$work/tmp") in TMPDIR"
  if ((failures)); then
    echo "--- $name: the job said:"
    echo "$output"
    failures_seen=$((failures_seen + failures))
    failures=0
  fi
}
failures_seen=0

job "a node's earlier series replaced by this job's" --nodes n1,n2,n3 \
  --earlier n1 --status 0 --holds n1,n2,n3 --new n1,n2,n3 \
  --says "No machine is slower than its peers"
job "a node that fails leaves no earlier series" --nodes n1,n2,n3 \
  --earlier n1,n2 --fails n2 --status 1 --holds n1,n3 --new n1,n3 \
  --says "1: n2: the series failed (exit status 1); no n2.json" \
  --says "complex32dynamic: no series from n2 (see the errors above); the others are ranked" \
  --says "Note: no series from 1 of the 3 machines expected: n2"
job "an earlier job's hidden leftovers removed" --nodes n1,n2,n3 \
  --leftovers n2,n3 --fails n3 --status 1 --holds n1,n2 --new n1,n2
job "a node outside the job keeps its series" --nodes n1,n2 \
  --earlier n1,n4 --status 0 --holds n1,n2,n4 --new n1,n2
job "no node's series arrives, the earlier ones go all the same" \
  --nodes n1,n2 --earlier n1,n2 --fails n1,n2 --status 1 --holds "" \
  --says "complex32dynamic: no node's series arrived; nothing to rank"

if ((failures_seen)); then
  echo "$failures_seen failures" >&2
  exit 1
fi
echo "benchmark.sbatch: every node's earlier series and leftovers as expected"
