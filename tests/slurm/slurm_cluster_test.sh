#!/bin/bash
# fleet/slurm/ on a real Slurm cluster of this machine alone: munged,
# slurmctld and eight slurmd (n1 to n8, one a port) on 127.0.0.1, with their
# own configuration in a scratch folder, and munged's key and the daemons'
# sockets in a short one under /tmp. The batch script runs over all eight:
# n7 shares its processor with busy loops and must be named slower than its
# peers, no healthy node may be; n8 is given a
# benchmark that is not there and must be named failed while the rest are
# ranked, and its series and hidden part of an earlier job gone. Then drain-slower.sh prints, holds back and applies the drain; a
# job whose n3 hangs, deaf to SIGTERM, must end at its deadline with n3
# named and the others ranked; a job cancelled mid-run must leave no
# partial series; a job whose page rank refuses to write must not name
# it; and of four twins, n1 to n4, n4 held to half a processor by a
# control group of the test's own must be named alone and drained. Every
# job's temporary folder is shared, where a neighbour's links wait under
# the names of the next job numbers: no job may write through them.
#
# Usage: slurm_cluster_test.sh STATS_TOOL BENCHMARK SCRATCH_FOLDER
set -uo pipefail
stats=$1 benchmark=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
fleet=$here/../../fleet/slurm

# shellcheck source=tests/support/script_test.sh
source "$here/../support/script_test.sh"
# shellcheck source=tests/support/cpu_hold.sh
source "$here/../support/cpu_hold.sh"
# The plain builds: where the emulator's are installed too, the unsuffixed
# names may point at those, which run every job on one front end.
slurmctld=$(command -v slurmctld-wlm || command -v slurmctld) || skip "no slurmctld (apt-get install slurmctld)"
slurmd=$(command -v slurmd-wlm || command -v slurmd) || skip "no slurmd (apt-get install slurmd)"
slurmstepd=$(command -v slurmstepd-wlm || command -v slurmstepd) || skip "no slurmstepd"
for tool in munged mungekey sbatch srun scontrol sinfo squeue scancel taskset flock setpriv python3; do
  command -v "$tool" >/dev/null || skip "no $tool (apt-get install munge slurm-client)"
done
((EUID == 0)) || skip "slurmd starts jobs as their users: it needs root"

work=$(fresh_folder "$work") || exit 1
mkdir -p -- "$work"/{state,log,tmp,marks,programs} || exit 1
# The daemons' sockets, munged's and the steps' in the nodes' spool
# folders, in a folder of their own under /tmp, which stop_all removes: a
# socket's path holds at most 107 bytes, which a checkout at a long path
# would pass.
sockets=$(mktemp -d /tmp/c32s.XXXXXX) || exit 1
mkdir -p -- "$sockets"/{munge,spool} || exit 1
chmod 700 "$sockets/munge"
export SLURM_CONF=$work/slurm.conf

# The names in a folder, hidden ones too, that the pattern does not match.
names_besides() { # FOLDER EXTENDED-REGEX
  local path name
  for path in "$1"/* "$1"/.*; do
    name=${path##*/}
    [[ -e $path && $name != . && $name != .. && ! $name =~ $2 ]] || continue
    echo "$name"
  done
}

pids=()
# The test's own busy loops beside the nodes' series (main_job).
neighbours=()
# While the nodes' series run, each other processor holds a busy loop of
# the test's own: a steady neighbour that every node has alike, and that
# takes those processors from work of lower priority (main_job).
start_neighbours() {
  local cpu
  for ((cpu = 1; cpu < $(nproc); cpu++)); do
    setsid taskset -c "$cpu" bash -c 'while :; do :; done' &
    neighbours+=($!)
  done
}
stop_neighbours() {
  ((${#neighbours[@]})) && kill "${neighbours[@]}" 2>/dev/null
  neighbours=()
}
stop_all() {
  local pid
  stop_neighbours
  if [[ -f $SLURM_CONF ]] && ((${#pids[@]} > 1)); then
    timeout 10 scancel --full "--user=$(id -un)" 2>/dev/null
    for _ in $(seq 50); do
      [[ -z $(timeout 5 squeue --noheader 2>/dev/null) ]] && break
      sleep 0.2
    done
  fi
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    timeout 10 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -KILL "$pid" 2>/dev/null
  done
  stop_cpu_hold
  [[ -z ${sockets-} ]] || rm -rf "$sockets"
}
trap stop_all EXIT
trap 'exit 1' INT TERM

# Ports free now: slurmctld's, one for each slurmd and the first of the
# range that steps reserve (never bound: no MPI here).
read -ra ports < <(python3 -c '
import socket
held = [socket.socket() for _ in range(10)]
for s in held:
    s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in held))')

mungekey --create --keyfile="$sockets/munge/munge.key" >/dev/null 2>&1 ||
  skip "mungekey could not make a key"
munged --foreground --force --key-file="$sockets/munge/munge.key" \
  --socket="$sockets/munge/socket" --pid-file="$sockets/munge/pid" \
  --log-file="$sockets/munge/log" --seed-file="$sockets/munge/seed" \
  >"$work/log/munged.out" 2>&1 &
pids+=($!)

cpus=$(nproc)
# The first of the ports MPI may take, set apart from the heredoc: the
# linter stops at an array's index inside one.
mpi_ports=${ports[9]}
cat >"$SLURM_CONF" <<EOF
ClusterName=c32dtest
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=${ports[0]}
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$sockets/munge/socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$sockets/spool/%n
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd-%n.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd-%n.log
PlugStackConfig=$work/plugstack.conf
ProctrackType=proctrack/pgid
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
MpiParams=ports=$mpi_ports-$((mpi_ports + 20))
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
ReturnToService=2
KillWait=5
EOF
: >"$work/plugstack.conf"
for i in $(seq 8); do
  echo "NodeName=n$i NodeHostname=localhost NodeAddr=127.0.0.1 Port=${ports[i]} CPUs=$cpus"
done >>"$SLURM_CONF"
echo "PartitionName=bench Nodes=n[1-8] Default=YES MaxTime=10 State=UP" >>"$SLURM_CONF"

for _ in $(seq 50); do
  [[ -S $sockets/munge/socket ]] && break
  sleep 0.1
done
[[ -S $sockets/munge/socket ]] || skip "munged did not start ($(tail -n 1 "$sockets/munge/log" 2>/dev/null))"
"$slurmctld" -D -i -f "$SLURM_CONF" >"$work/log/slurmctld.out" 2>&1 &
pids+=($!)
for i in $(seq 8); do
  mkdir -p "$sockets/spool/n$i"
  "$slurmd" -D -f "$SLURM_CONF" -N "n$i" -d "$slurmstepd" >"$work/log/slurmd-n$i.out" 2>&1 &
  pids+=($!)
done
for _ in $(seq 150); do
  [[ $(timeout 5 sinfo --noheader --Node --format '%N %t' 2>/dev/null | grep -c ' idle$') == 8 ]] && break
  sleep 0.2
done
[[ $(timeout 5 sinfo --noheader --Node --format '%N %t' 2>/dev/null | grep -c ' idle$') == 8 ]] ||
  skip "the eight slurmd did not come up: $(tail -n 1 "$work/log/slurmctld.log" 2>/dev/null)"

# The programs' folder as every node sees it. This machine stands for all
# eight nodes, so their series take turns (a lock), before the other work of
# the machine, as each node would have its processor to itself; n7 runs in
# the control group of tests/support/cpu_hold.sh, held to half a processor,
# where one can be made, and else shares processor 0 with three busy loops
# in its session, which take three quarters of it but fall on some tests
# of a run and not on others, so that its medians can land on either side;
# n8 names a benchmark that is not there; a node with a
# file hang-<node> hangs, deaf to SIGTERM; one with a file held-<node> runs
# its series in the control group whose cgroup.procs the file names.
ln -s "$benchmark" "$work/programs/complex32dynamic"
cat >"$work/programs/complex32dynamic-stats" <<EOF
#!/bin/bash
[[ \$1 == run ]] || exec "$stats" "\$@"
if [[ -f $work/hang-\$SLURMD_NODENAME ]]; then
  trap '' TERM
  sleep 1000
fi
exec 9>"$work/turns.lock"
flock -w 100 9 || exit 1
# Before the other work of this shared machine, as a node's own would be.
echo -15 2>/dev/null >/proc/self/autogroup
touch "$work/marks/\$SLURMD_NODENAME"
[[ ! -f $work/held-\$SLURMD_NODENAME ]] || echo \$\$ >"\$(<"$work/held-\$SLURMD_NODENAME")"
case \$SLURMD_NODENAME in
n7)
  [[ ! -f $work/held-n7 ]] || exec "$stats" "\$@"
  loops=()
  for _ in 1 2 3; do
    taskset -c 0 bash -c 'while :; do :; done' 9>&- &
    loops+=(\$!)
  done
  "$stats" "\$@" &
  tool=\$!
  trap 'kill \$tool; wait \$tool; kill \${loops[*]}; exit 143' TERM INT
  wait \$tool
  status=\$?
  kill \${loops[*]}
  exit \$status
  ;;
n8)
  args=()
  for arg; do
    [[ \$arg == "$work/programs/complex32dynamic" ]] && arg=$work/programs/missing
    args+=("\$arg")
  done
  exec "$stats" "\${args[@]}"
  ;;
*) exec "$stats" "\$@" ;;
esac
EOF
chmod +x "$work/programs/complex32dynamic-stats"

# Waits, a bounded time, for a job to end and prints its exit status (or
# "running", "gone").
wait_for() {
  local state
  for _ in $(seq 600); do
    state=$(scontrol show job "$1" 2>/dev/null | grep -o 'JobState=[A-Z]*')
    case $state in
    JobState=PENDING | JobState=RUNNING | JobState=CONFIGURING | JobState=COMPLETING) sleep 0.25 ;;
    "")
      echo gone
      return
      ;;
    *)
      scontrol show job "$1" | grep -o ' ExitCode=[0-9]*' | cut -d= -f2
      return
      ;;
    esac
  done
  echo running
}

# The jobs' temporary folder is shared, as /tmp is: sticky and writable
# by everyone. A neighbour (nobody) has linked there the names of the next
# job numbers, slurm-1 to slurm-40, to a folder of the user's own: no job
# may make, remove or change anything in it, nor touch the links.
export TMPDIR=$work/tmp
chmod 1777 "$TMPDIR"
victim=$work/victim
mkdir -m 700 "$victim"
for id in $(seq 40); do
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    ln -s "$victim" "$TMPDIR/slurm-$id" || exit 1
done
touch -d '2000-01-01 00:00:00 UTC' "$victim"
# What the jobs left in the temporary folder, besides the neighbour's links.
left_in_tmp() {
  local path name
  for path in "$TMPDIR"/* "$TMPDIR"/.*; do
    name=${path##*/}
    [[ ( -e $path || -L $path ) && $name != . && $name != .. ]] || continue
    [[ -L $path && $(stat -c %U "$path") == nobody ]] && continue
    echo "$name"
  done
}
# Says how a job went through a link of the neighbour's, if it did: a name
# made or removed in the victim's folder changes the folder's time.
neighbour_untouched() { # JOB
  local links
  links=$(find "$TMPDIR" -maxdepth 1 -type l -user nobody -name 'slurm-*' | wc -l)
  ((links == 40)) || fail "$1 removed links of the neighbour's: $links of 40 are left"
  [[ $(stat -c %Y "$victim") == 946684800 && -z $(ls -A "$victim") ]] ||
    fail "$1 wrote through the neighbour's link into $victim (changed $(stat -c %y "$victim")): $(ls -A "$victim")"
}
export COMPLEX32DYNAMIC_PROGRAMS=$work/programs COMPLEX32DYNAMIC_CPU=0
results=$work/results

# Every idle node of the partition, as the guide chooses them: seven
# series, n7 slower, n8 failed. This one machine stands for every node, so
# the nodes' series take turns, and other work of the machine (CI runs
# clang-tidy, at the lowest priority, beside its tests) would fall on some
# nodes' series and not on others': the job runs beside neighbours of the
# test's own (start_neighbours). Should the healthy nodes still disagree, or one's series be
# unsteady (rank, rightly, names no one then, and the drain holds back),
# the job runs again, up to four times in all: a hold of half a processor
# falls on a test of a millisecond or less (dna's) in some runs and not in
# others, so that a held node's median can land on either side of its two
# modes; four times without n7 named alone is a failure that says why.
main_job() {
  local idle job
  # What an earlier job left of n8, which fails in this one: its series of
  # a week before and a hidden part; neither may outlive this job's run.
  mkdir -p "$results"
  python3 - "$here/../../docs/stats-example/gcc.json" "$results/n8.json" <<'EOF'
import json, sys
series = json.load(open(sys.argv[1]))
series["machine"]["name"] = "n8"
series["date"] = "2026-01-01T03:00:00Z"
json.dump(series, open(sys.argv[2], "w"))
EOF
  echo '{"cut' >"$results/.n8.json.part"
  start_neighbours
  idle=$(sinfo --noheader --Node --partition=bench --states=idle --format=%N | sort -u | paste -sd,)
  [[ $idle == n1,n2,n3,n4,n5,n6,n7,n8 ]] || fail "the idle nodes are $idle, not n1 to n8"
  job=$(sbatch --parsable --partition=bench --nodelist="$idle" \
    --output="$work/job.out" "$fleet/benchmark.sbatch" \
    --results "$results" --runs 40 --timeout 20)
  job_status=$(wait_for "$job")
  stop_neighbours
  "$stats" rank --check-peers --format json "$results" >"$work/rank.json" 2>/dev/null
  rank_status=$?
  # The machines' names; those wholly slower than their peers overall; how
  # far apart the healthy nodes lie; whether their series are steady.
  read -r names slower spread steady < <(python3 - "$work/rank.json" <<'EOF'
import json, sys
ranking = json.load(open(sys.argv[1]))
ratios = [entry["ratio"] for entry in ranking["overall"]["ranking"]
          if entry["machine"] != "n7"]
unsteady = [m["name"] for m in ranking["machines"] if m["name"] != "n7"
            and {"few_runs", "unstable", "interrupted"} & set(m["warning_kinds"])]
print(",".join(m["name"] for m in ranking["machines"]),
      ",".join(s["machine"] for s in ranking["peers"]["slower"]
               if s["overall"]["slower_than_peers"]) or "-",
      "%.3f" % (max(ratios) / min(ratios)),
      "yes" if not unsteady else ",".join(unsteady) + "-unsteady")
EOF
  )
}
if [[ -z $(cpu_hold_missing) ]]; then
  start_cpu_hold "c32d-slurm-$$" "$COMPLEX32DYNAMIC_CPU" || { echo "could not make a control group" >&2; exit 1; }
  echo "$hold_procs" >"$work/held-n7"
fi
# The job's start, which the drain's plan trusts no series from before.
since=$(date -u +%Y-%m-%dT%H:%M:%SZ)
main_job
for _ in 1 2 3; do
  [[ $slower != n7 || $steady != yes ]] || break
  echo "measured unevenly: slower than peers $slower, healthy nodes a factor of $spread apart, steady: $steady; once more"
  main_job
done
[[ $job_status == 1 ]] || fail "the job with n8 failed exited $job_status, not 1"
grep -q 'n8: task 7: Exited with exit code' "$work/job.out" ||
  fail "srun's status of n8 is not in the job's output"
grep -q '^complex32dynamic: no series from n8 ' "$work/job.out" ||
  fail "the job's output does not name n8 as missing"
grep -q '^No machine is slower\|^n7: ' "$work/job.out" ||
  fail "the ranking is not in the job's output"
grep -q '^Note: no series from 1 of the 8 machines expected: n8$' "$work/job.out" ||
  fail "the ranking's notes do not name n8 as missing"
grep -q "read it with: .* show $results/n1.json\$" "$work/job.out" ||
  fail "run's hint does not name the series by the name it keeps"
for node in n1 n2 n3 n4 n5 n6 n7; do
  "$stats" show "$results/$node.json" >/dev/null 2>&1 || fail "no whole series $node.json"
done
leftovers=$(names_besides "$results" '^n[1-7]\.json$')
[[ -z $leftovers ]] || fail "the results folder holds more: $leftovers"
[[ -s $results.html ]] || fail "no page $results.html"
[[ -z $(left_in_tmp) ]] || fail "the job's temporary folders are left: $(left_in_tmp)"
neighbour_untouched "the job"
grep -q "^complex32dynamic: the page: $results.html\$" "$work/job.out" ||
  fail "the job's output does not name its page $results.html"
[[ $names == n1,n2,n3,n4,n5,n6,n7 ]] || fail "the series are named $names, not n1 to n7"
if ((rank_status != 3)) || [[ $slower != n7 || $steady != yes ]]; then
  fail "slower than peers: $slower (rank's exit status $rank_status), not n7 alone; the healthy nodes a factor of $spread apart, steady: $steady"
fi

# The drain: printed, held back by the share, applied.
drain() {
  bash "$fleet/drain-slower.sh" "$results" --since "$since" --programs "$work/programs" "$@" 2>&1
}
state_of() {
  scontrol show node "$1" | grep -o 'State=[^ ]*'
}
# Whether the node is drained or draining; its other flags (a late answer
# to slurmctld's ping, say) are not the drain's business.
drained() {
  [[ $(state_of "$1") == *DRAIN* ]]
}
reason='reason="complex32dynamic: 0\.[0-9][0-9] \[0\.[0-9][0-9], [01]\.[0-9][0-9]\] of 6 peers"'
# Each case: options, a line the output must hold, whether n7 is drained
# after it.
cases=(
  "--most-share 20|^scontrol update nodename=n7 state=drain $reason\$|no"
  "--drain|^drain-slower: not draining n7: would make 1 of the 8 nodes drained, more than 10 %|no"
  "--drain --most-share 20|^drain-slower: drained n7\$|yes"
  "--drain --most-share 20|^drain-slower: not draining n7: is drained or down already|yes"
)
for case in "${cases[@]}"; do
  IFS="|" read -r options line want <<<"$case"
  # shellcheck disable=SC2086
  output=$(drain $options)
  grep -q -- "$line" <<<"$output" || fail "drain-slower.sh $options said:"$'\n'"$output"
  if drained n7; then now=yes; else now=no; fi
  [[ $now == "$want" ]] ||
    fail "after drain-slower.sh $options n7 is $(state_of n7) (drained: $want expected)"
done
scontrol show node n7 | grep -q 'Reason=complex32dynamic: 0\.' ||
  fail "n7's reason is not the ranking's"
scontrol update nodename=n7 state=resume 2>/dev/null
for _ in $(seq 50); do
  drained n7 || break
  sleep 0.1
done
drained n7 && fail "n7 is still drained after state=resume: $(state_of n7)"

# Rankings that must drain nothing: a copy of the results with a node's
# series changed by a line of Python on `series`, and what drain-slower.sh
# says.
held_back() {
  local copy=$work/$1 node=$2 change=$3 line=$4 output drained
  cp -r "$results" "$copy"
  python3 - "$copy/$node.json" "$change" <<'EOF'
import json, sys
series = json.load(open(sys.argv[1]))
exec(sys.argv[2])
json.dump(series, open(sys.argv[1], "w"))
EOF
  output=$(bash "$fleet/drain-slower.sh" "$copy" --since "$since" --programs "$work/programs" \
    --drain --most-share 50 2>&1)
  grep -q -- "$line" <<<"$output" || fail "drain-slower.sh over $1 said:"$'\n'"$output"
  drained=$(sinfo --noheader --Node --states=drain --format=%N | sort -u | paste -sd,)
  [[ -z $drained ]] || {
    fail "drain-slower.sh over $1 drained $drained"
    # For the cases after this one, which need every node.
    scontrol update "nodename=$drained" state=resume
  }
}
# A peer's series cut to its first three runs, as --runs 3 would have made
# it: unreliable.
held_back unsteady n4 'series["results"] = series["results"][:3]; series["settings"]["runs"] = 3' \
  '^drain-slower: not draining n7: the series of peers it is measured against are unreliable: n4 '
# A peer whose runs swing between half and one and a half times its speed,
# so that no number of runs would narrow its interval: unstable.
held_back unstable n4 '[t.update(rate=t["rate"] * f, seconds=t["seconds"] / f) for k, run in enumerate(series["results"]) for f in [0.5 if k % 2 else 1.5] for t in run.values()]' \
  '^drain-slower: not draining n7: the series of peers it is measured against are unreliable: n4 '
# n7's series of another program file than the job's: not the job's.
held_back mixed n7 'series["program"]["sha256"] = "0" * 64' \
  'left out .*/mixed/n7\.json: ran another program file'
# n7's series of a week before, left in the folder by a job without n7.
held_back stale n7 'series["date"] = "2026-01-01T03:00:00Z"' \
  'left out .*/stale/n7\.json: dated before --since'
# A name that would add a line to the drain's plan, from a series file
# anyone who can write the folder can write: shown as codes, never run.
held_back forged n7 'series["machine"]["name"] = "n7\ndrain n2 forged"' \
  'left out .*/forged/n7\.json: records another machine.s name (n7\\x0adrain n2 forged, not n7)'

# A node that hangs, deaf to SIGTERM: ended by its deadline, (2 runs) ×
# (1 s + 1) + 5 = 9 s, and killed 5 s later; named, and the others ranked
# without waiting for the job's time limit.
touch "$work/hang-n3"
job=$(sbatch --parsable --nodes=3 --nodelist='n[1-3]' --output="$work/hung.out" \
  "$fleet/benchmark.sbatch" --results "$work/hung" --runs 2 --warmup 0 --timeout 1)
job_status=$(wait_for "$job")
rm -f "$work/hang-n3"
[[ $job_status == 1 ]] || fail "the job with n3 hung exited $job_status, not 1"
grep -q 'n3: the series did not end within its deadline of 9 s and was ended; no n3.json' \
  "$work/hung.out" || fail "the job's output does not say n3 outlasted its deadline"
grep -q '^Note: no series from 1 of the 3 machines expected: n3$' "$work/hung.out" ||
  fail "the ranking's notes do not name n3"
left=$(names_besides "$work/hung" '^n[12]\.json$')
[[ -z $left && -f $work/hung/n1.json && -f $work/hung/n2.json ]] ||
  fail "the hung job's results folder holds $(ls -A "$work/hung"), not n1.json and n2.json alone"
[[ -z $(left_in_tmp) ]] || fail "the hung job left temporary folders: $(left_in_tmp)"
neighbour_untouched "the hung job"
if ((failures)); then
  echo "--- the hung job's output"
  cat "$work/hung.out"
fi

# A job cancelled mid-run leaves no partial series.
rm -f "$work"/marks/*
job=$(sbatch --parsable --nodes=2 --nodelist='n[1-2]' --output="$work/cancelled.out" \
  "$fleet/benchmark.sbatch" --results "$work/cancelled" --runs 1000 --timeout 20)
for _ in $(seq 150); do
  [[ -n $(ls -A "$work/marks") ]] && break
  sleep 0.2
done
[[ -n $(ls -A "$work/marks") ]] || fail "the cancelled job's runs did not start"
sleep 1.5
scancel "$job"
for _ in $(seq 150); do
  [[ -z $(squeue --noheader --jobs="$job" 2>/dev/null) ]] && break
  sleep 0.2
done
[[ -z $(squeue --noheader --jobs="$job" 2>/dev/null) ]] || fail "the cancelled job did not end"
left=$(ls -A "$work/cancelled")
[[ -z $left ]] || fail "the cancelled job left: $left"
[[ -z $(left_in_tmp) ]] || fail "the cancelled job left temporary folders: $(left_in_tmp)"
neighbour_untouched "the cancelled job"

# A page that rank cannot write: an older one of another user's in a
# shared folder, which the tool never writes through. The series arrive
# and are ranked, the job fails with rank's status, and its output names
# no page, since this job wrote none.
mkdir -m 1777 "$work/shared"
echo "<p>an older page" | setpriv --reuid=nobody --regid=nogroup \
  --clear-groups tee "$work/shared/page.html" >/dev/null || exit 1
job=$(sbatch --parsable --nodes=2 --nodelist='n[1-2]' --output="$work/unpaged.out" \
  "$fleet/benchmark.sbatch" --results "$work/unpaged" --page "$work/shared/page.html" \
  --runs 2 --warmup 0 --timeout 5)
job_status=$(wait_for "$job")
[[ $job_status == 1 ]] || fail "the job whose page cannot be written exited $job_status, not 1"
[[ -f $work/unpaged/n1.json && -f $work/unpaged/n2.json ]] ||
  fail "the job whose page cannot be written has no series of n1 and n2"
grep -q 'page.html: .*file of another user in a shared folder' "$work/unpaged.out" ||
  fail "rank's reason for the page it did not write is not in the job's output"
! grep -q 'the page:' "$work/unpaged.out" ||
  fail "the job names a page it did not write: $(grep 'the page:' "$work/unpaged.out")"
grep -q '^complex32dynamic: no page written' "$work/unpaged.out" ||
  fail "the job does not say that it wrote no page"
[[ $(cat "$work/shared/page.html") == "<p>an older page" ]] ||
  fail "the older page of another user's was changed"
neighbour_untouched "the job whose page cannot be written"
if ((failures)); then
  echo "--- the output of the job whose page cannot be written"
  cat "$work/unpaged.out"
fi

if ((failures)); then
  echo "--- the job's output"
  cat "$work/job.out"
  exit 1
fi
echo "slurm cluster: the job, the ranking, the drain and a cancelled job as they should"

# Four twins, n1 to n4, n4's series in a control group that holds it to
# half a processor: the ranking names n4 alone, on its overall figure, and
# the drain drains it (1 of the 8 nodes, under --most-share 20). Should the
# ranking not, the job runs again, up to four times, as the first job does.
reason=$(cpu_hold_missing)
[[ -z $reason ]] || skip "the four twins, one held to half a processor: $reason"
rm -f "$work/held-n7"
echo "$hold_procs" >"$work/held-n4"
twins_job() {
  rm -rf "$work/twins"
  start_neighbours
  job=$(sbatch --parsable --nodes=4 --nodelist='n[1-4]' --output="$work/twins.out" \
    "$fleet/benchmark.sbatch" --results "$work/twins" --runs 100 --timeout 20)
  job_status=$(wait_for "$job")
  stop_neighbours
  "$stats" rank --check-peers --format json "$work/twins" >"$work/twins.json" 2>/dev/null
  rank_status=$?
  read -r named ratios < <(named_and_ratios "$work/twins.json")
}
twins_job
for _ in 1 2 3; do
  ((rank_status != 3)) || [[ $named != n4 ]] || break
  echo "measured unevenly: slower than peers $named, overall $ratios; once more"
  twins_job
done
[[ $job_status == 0 ]] || fail "the twins' job exited $job_status, not 0"
if ((rank_status != 3)) || [[ $named != n4 ]]; then
  fail "of the twins, slower than peers: $named (rank's exit status $rank_status), not n4 alone; overall $ratios"
fi
output=$(bash "$fleet/drain-slower.sh" "$work/twins" --since "$since" --programs "$work/programs" \
  --drain --most-share 20 2>&1)
if ! grep -q '^drain-slower: drained n4$' <<<"$output" || ! drained n4; then
  fail "drain-slower.sh over the twins said:"$'\n'"$output"
fi
[[ -z $(left_in_tmp) ]] || fail "the twins' job left temporary folders: $(left_in_tmp)"
neighbour_untouched "the twins' job"
if ((failures)); then
  echo "--- the twins' job's output"
  cat "$work/twins.out"
  exit 1
fi
echo "four twins: n4, held to half a processor, named alone and drained"
