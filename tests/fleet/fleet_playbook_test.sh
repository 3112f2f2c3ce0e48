#!/usr/bin/env bash
# Runs fleet/benchmark.yml with the real ansible-playbook over ssh to an sshd
# of its own on 127.0.0.1, with keys made in a scratch folder: two aliases of
# this machine must deliver a series each (the host name, the runs asked
# for, no temporary folder left), and a third taken to be aarch64 must fail
# alone with its message. Nothing of the system's ssh configuration is used
# or touched, and the sshd is stopped whatever happens.
# Usage: fleet_playbook_test.sh CPACK CPACK_CONFIG ARCHIVE_NAME PLAYBOOK STATS
#   OUTPUT_DIR
set -euo pipefail
cpack=$1 cpack_config=$2 archive_name=$3 playbook=$4 stats=$5 scratch=$6
runs=3

skip() {
  echo "-- skipped: $1"
  exit 0
}
sshd=$(command -v sshd || true)
[[ -z $sshd && -x /usr/sbin/sshd ]] && sshd=/usr/sbin/sshd
[[ -n $sshd ]] || skip "no sshd (Debian's openssh-server)"
command -v ssh >/dev/null && command -v ssh-keygen >/dev/null ||
  skip "no ssh or ssh-keygen (Debian's openssh-client)"
command -v ansible-playbook >/dev/null ||
  skip "no ansible-playbook (Debian's ansible-core)"
if ((EUID == 0)) && ! command -v unshare >/dev/null; then
  skip "no unshare, which gives the root's sshd a /run/sshd of its own"
fi

rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)

"$cpack" --config "$cpack_config" -G TGZ -B "$scratch/archives" >/dev/null
[[ -f $scratch/archives/$archive_name.tar.gz ]] ||
  { echo "cpack made no $archive_name.tar.gz" >&2; exit 1; }

ssh-keygen -q -t ed25519 -N '' -C fleet-host -f "$scratch/host_key"
ssh-keygen -q -t ed25519 -N '' -C fleet-client -f "$scratch/client_key"
cp "$scratch/client_key.pub" "$scratch/authorized_keys"
port=$(python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
# The scratch folder's permissions are not those StrictModes wants, and
# without systemd there is no PAM session to open.
cat >"$scratch/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $scratch/host_key
AuthorizedKeysFile $scratch/authorized_keys
PidFile $scratch/sshd.pid
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
Subsystem sftp internal-sftp
CONFIG

# The root's sshd wants /run/sshd, which only its service makes: it gets one
# of its own in a mount namespace, and the system's /run stays as it is.
if ((EUID == 0)); then
  unshare --mount --propagation private sh -c \
    "mount -t tmpfs tmpfs /run && mkdir -m 755 /run/sshd &&
     exec $sshd -D -e -f $scratch/sshd_config" 2>"$scratch/sshd.log" &
else
  "$sshd" -D -e -f "$scratch/sshd_config" 2>"$scratch/sshd.log" &
fi
sshd_pid=$!
stop_sshd() {
  kill "$sshd_pid" 2>/dev/null || true
  wait "$sshd_pid" 2>/dev/null || true
}
trap stop_sshd EXIT

ssh_options="-o UserKnownHostsFile=$scratch/known_hosts \
-o StrictHostKeyChecking=no -o IdentitiesOnly=yes -o BatchMode=yes"
for attempt in $(seq 50); do
  # shellcheck disable=SC2086
  ssh -i "$scratch/client_key" -p "$port" $ssh_options "$(id -un)@127.0.0.1" \
    true 2>/dev/null && break
  ((attempt < 50)) || { cat "$scratch/sshd.log" >&2; exit 1; }
  sleep 0.2
done

cat >"$scratch/inventory.ini" <<INVENTORY
[fleet]
alpha ansible_host=127.0.0.1
beta ansible_host=127.0.0.1
gamma ansible_host=127.0.0.1 architecture=aarch64

[fleet:vars]
ansible_port=$port
ansible_user=$(id -un)
ansible_ssh_private_key_file=$scratch/client_key
ansible_ssh_common_args='$ssh_options'
ansible_python_interpreter=$(command -v python3)
runs=$runs
warmup=0
INVENTORY

# Ansible's own files go to the scratch folder too, not the user's home.
export ANSIBLE_HOME=$scratch/ansible ANSIBLE_LOCAL_TEMP=$scratch/ansible/local
export ANSIBLE_REMOTE_TEMP=$scratch/ansible/remote
export ANSIBLE_SSH_CONTROL_PATH_DIR=$scratch/ansible/cp ANSIBLE_NOCOLOR=1
export ANSIBLE_CONFIG=$scratch/no-ansible.cfg ANSIBLE_RETRY_FILES_ENABLED=0
# No connection outlives the play: Ansible's ssh masters would keep their
# sessions, and so processes of this sshd, running after the test.
export ANSIBLE_SSH_ARGS="-o ControlMaster=no"
before=$(ls -d /tmp/complex32dynamic-fleet.* 2>/dev/null || true)
status=0
(cd "$scratch" && ansible-playbook -i inventory.ini "$playbook" \
  -e "archives=$scratch/archives" -e "results=$scratch/results") \
  >"$scratch/play.log" 2>&1 || status=$?
after=$(ls -d /tmp/complex32dynamic-fleet.* 2>/dev/null || true)

fail() {
  echo "$1" >&2
  cat "$scratch/play.log" >&2
  exit 1
}
# Ansible's status when some hosts failed and others did not.
((status == 2)) || fail "ansible-playbook ended with $status, not 2"
grep -q "gamma: complex32dynamic needs an x86 processor with x87 extended \
floats; this host is aarch64" "$scratch/play.log" ||
  fail "no refusal of gamma"
grep -Eq '^gamma +: ok=[0-9]+ +changed=[0-9]+ +unreachable=0 +failed=1' \
  "$scratch/play.log" || fail "the recap does not say gamma failed"
for host in alpha beta; do
  grep -Eq "^$host +: .* failed=0 " "$scratch/play.log" ||
    fail "the recap does not say $host delivered"
done
[[ $before == "$after" ]] || fail "temporary folders left: $after"
# Every session the play opened has ended: the server has no child left.
for attempt in $(seq 25); do
  pgrep -P "$sshd_pid" >/dev/null || break
  ((attempt < 25)) || fail "ssh sessions still open: $(pgrep -a -P "$sshd_pid")"
  sleep 0.2
done
[[ ! -e $scratch/results/gamma.json ]] || fail "gamma delivered a series"

python3 - "$scratch/results" "$(uname -n)" "$runs" <<'CHECK'
import json, pathlib, sys
results, host, runs = pathlib.Path(sys.argv[1]), sys.argv[2], int(sys.argv[3])
names = sorted(path.name for path in results.iterdir())
assert names == ["alpha.json", "beta.json"], names
for name in names:
    series = json.loads((results / name).read_text())
    assert series["machine"]["host_name"] == host, (name, series["machine"])
    assert len(series["results"]) == runs, (name, len(series["results"]))
CHECK

"$stats" rank --format csv "$scratch/results" >"$scratch/rank.csv"
rows=$(grep -c '^integer,' "$scratch/rank.csv")
((rows == 2)) || fail "rank gave $rows rows for integer, not 2"
echo "two series arrived, gamma was refused; rank:"
cat "$scratch/rank.csv"
