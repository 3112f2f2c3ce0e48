#!/usr/bin/env bash
# Makes the example fleet of docs/stats-guide.md again, on this machine: the
# playbook over ssh to eight aliases of this machine (lab1 to lab8, one after
# the other, through an sshd of the example's own as the fleet's test starts
# it), lab5 through a second sshd on 127.0.0.2 whose processes a control
# group holds to half a processor, then rank's text, page and screenshots
# from them (docs/fleet-example/draw.sh). Needs root (for
# the control group), the portable-x64 archive, as the README builds it, and
# the default preset's complex32dynamic-stats.
# Usage: docs/fleet-example/make.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
here=$PWD/docs/fleet-example
scratch=$(mktemp -d)
source tests/fleet/scratch_sshd.sh
reason=$(scratch_sshd_missing)
[[ -z $reason ]] || { echo "$reason" >&2; exit 1; }

((EUID == 0)) || { echo "make.sh needs root, for the control group" >&2; exit 1; }
start_scratch_sshd "$scratch"

# The twin made slow: a control group whose processes may run 1 ms in
# every 2 ms (1 ms is the shortest quota the kernel takes), as a neighbour
# that takes half the processor would leave them, throughout each run
# however short. A busy loop beside the runs
# would not do: it runs in a session of its own, and the scheduler shares
# the processor between sessions, not between processes, favouring the
# runs that wake for a moment. The group is version 1's cpu controller
# where it is mounted, else version 2's cpu.max.
slow_group=complex32dynamic-example-$$
slow_dir="" slow_sshd=""
stop_example() {
  [[ -z $slow_sshd ]] || kill "$slow_sshd" 2>/dev/null || true
  [[ -z $slow_sshd ]] || wait "$slow_sshd" 2>/dev/null || true
  stop_scratch_sshd
  [[ -z $slow_dir ]] || rmdir "$slow_dir" 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop_example EXIT
if [[ -f /sys/fs/cgroup/cpu/cpu.cfs_quota_us ]]; then
  slow_dir=/sys/fs/cgroup/cpu/$slow_group
  mkdir "$slow_dir"
  echo 2000 >"$slow_dir/cpu.cfs_period_us"
  echo 1000 >"$slow_dir/cpu.cfs_quota_us"
  slow_procs=$slow_dir/tasks
else
  slow_dir=/sys/fs/cgroup/$slow_group
  mkdir "$slow_dir"
  echo "1000 2000" >"$slow_dir/cpu.max"
  slow_procs=$slow_dir/cgroup.procs
fi
# The second sshd: the first's configuration on 127.0.0.2, the same port,
# started from inside the group so that every session it serves is in it;
# like the first, its sessions find the user's ~/.bashrc empty.
bashrc=$(getent passwd "$(id -un)" | cut -d: -f6)/.bashrc
hide_bashrc=true
[[ ! -f $bashrc ]] || hide_bashrc="mount --bind /dev/null $(printf %q "$bashrc")"
sed -e 's/^ListenAddress .*/ListenAddress 127.0.0.2/' \
  -e "s|^PidFile .*|PidFile $scratch/slow_sshd.pid|" \
  "$scratch/sshd_config" >"$scratch/slow_sshd_config"
sshd=$(command -v sshd || echo /usr/sbin/sshd)
sh -c "echo \$\$ >$slow_procs && exec unshare --mount --propagation private sh -c \
  'mount -t tmpfs tmpfs /run && mkdir -m 755 /run/sshd && $hide_bashrc &&
   exec $sshd -D -e -f $scratch/slow_sshd_config'" 2>"$scratch/slow_sshd.log" &
slow_sshd=$!
use_scratch_ansible_files "$scratch"
for attempt in $(seq 50); do
  # shellcheck disable=SC2086
  ssh -i "$ssh_key" -p "$ssh_port" $ssh_options "$(id -un)@127.0.0.2" true \
    2>/dev/null && break
  ((attempt < 50)) || { cat "$scratch/slow_sshd.log" >&2; exit 1; }
  sleep 0.2
done

rm -rf "$here/results"
connection=$(python3 -c 'import json, sys
print(json.dumps({"ansible_port": int(sys.argv[1]),
                  "ansible_ssh_private_key_file": sys.argv[2],
                  "ansible_ssh_common_args": sys.argv[3]}))' \
  "$ssh_port" "$ssh_key" "$ssh_options")
ansible-playbook -i "$here/inventory.ini" fleet/benchmark.yml \
  -e complex32dynamic_one_at_a_time=true \
  -e "complex32dynamic_results=$here/results" \
  -e "$connection"

docs/fleet-example/draw.sh
