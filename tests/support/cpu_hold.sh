# shellcheck shell=bash
# Sourced by the fleet's and the Slurm tests: a control group of the test's
# own that holds what is put in it to half a processor, as a twin twice as
# slow as the others, with cgroup v1's cpu controller where it is mounted,
# else v2's. The quota is 1 ms of every 2 ms, 1 ms being the shortest the
# kernel takes: each of the benchmark's tests lasts a few milliseconds, and
# under the kernel's usual period of 100 ms a whole run fits in the 50 ms
# of one period's quota, at full speed. The kernel charges a running
# process's time to the quota at its clock's tick (every 4 ms at 250 Hz) and
# when another process wakes on its processor: at the tick alone, the hold
# falls at the tick's phase, on the same tests of every run or on none, and
# one series of the held twin ran at 0.5 of its twins, the next at 0.99. A
# process of the group that wakes every millisecond on the processor of the
# runs has the time charged as it goes, and the hold falls on every run
# alike.

# Where cgroup v2 is mounted, if it is.
cpu_hold_v2_root() {
  awk '$3 == "cgroup2" { print $2; exit }' /proc/self/mounts
}

# Prints why no such group can be made here, or nothing.
cpu_hold_missing() {
  local root
  root=$(cpu_hold_v2_root)
  if ((EUID != 0)); then
    echo "a control group of the test's own needs root"
  elif [[ -f /sys/fs/cgroup/cpu/cpu.cfs_quota_us ]]; then
    [[ -w /sys/fs/cgroup/cpu ]] || echo "/sys/fs/cgroup/cpu is not writable"
  elif [[ -z $root ]] || ! grep -qw cpu "$root/cgroup.controllers" 2>/dev/null; then
    echo "no cpu controller, of cgroup v1 or v2"
  elif ! grep -qw cpu "$root/cgroup.subtree_control"; then
    # Enabling it is the system's business: it changes how every group
    # beside it shares the processors.
    echo "cgroup v2's cpu controller is not enabled in $root/cgroup.subtree_control"
  elif [[ ! -w $root ]]; then
    echo "$root is not writable"
  fi
}

# Makes the group NAME (short, and the test's own), with its waker on
# processor CPU, and sets hold_procs, the file that takes a process's id to
# put it, and what it starts from then on, in the group. The caller's trap
# calls stop_cpu_hold.
start_cpu_hold() {
  local dir=/sys/fs/cgroup/cpu/$1 v1=true
  [[ -f /sys/fs/cgroup/cpu/cpu.cfs_quota_us ]] || dir=$(cpu_hold_v2_root)/$1 v1=false
  # Set once made, so that the trap never removes a group of another's.
  mkdir "$dir" && hold_dir=$dir || return
  # Weighed as a session of nice -15, as the tests run the other twins'
  # series before the other work of the machine, so that this work takes
  # nothing of the held twin's half either: beside the fleet's test, the
  # Slurm test's held node ran at 0.24 of its twins, not 0.66.
  if $v1; then
    echo 2000 >"$hold_dir/cpu.cfs_period_us" &&
      echo 1000 >"$hold_dir/cpu.cfs_quota_us" &&
      echo 29154 >"$hold_dir/cpu.shares" || return
  else
    echo "1000 2000" >"$hold_dir/cpu.max" &&
      echo -15 >"$hold_dir/cpu.weight.nice" || return
  fi
  hold_procs=$hold_dir/cgroup.procs
  sh -c "echo \$\$ >$hold_procs && exec taskset -c $2 python3 -c 'import time
while True:
    time.sleep(0.001)'" &
  hold_waker=$!
}

# Removes the group; what is still in it goes back to the top group first,
# since a group that holds a process cannot be removed.
stop_cpu_hold() {
  local pid
  [[ ${hold_dir-} && -d $hold_dir ]] || return 0
  if [[ ${hold_waker-} ]]; then
    kill "$hold_waker" 2>/dev/null || true
    wait "$hold_waker" 2>/dev/null || true
  fi
  while read -r pid; do
    echo "$pid" 2>/dev/null >"${hold_dir%/*}/cgroup.procs" || true
  done <"$hold_procs"
  rmdir "$hold_dir" || echo "could not remove the control group $hold_dir" >&2
}

# Prints, of a ranking's JSON, the machines named slower than their peers
# (or -), each followed by :tests when named on some test's figure alone,
# not on the whole, and each machine's overall ratio: two words.
named_and_ratios() {
  python3 - "$1" <<'PYTHON'
import json, sys
ranking = json.load(open(sys.argv[1]))
print(",".join(s["machine"] + ("" if s["overall"]["slower_than_peers"] else ":tests")
               for s in ranking["peers"]["slower"]) or "-",
      ",".join("%s=%.3f" % (e["machine"], e["ratio"])
               for e in ranking["overall"]["ranking"]))
PYTHON
}
