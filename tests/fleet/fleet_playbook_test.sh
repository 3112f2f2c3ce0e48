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
source "$(dirname "$0")/scratch_sshd.sh"
reason=$(scratch_sshd_missing)
[[ -z $reason ]] || skip "$reason"
command -v ansible-playbook >/dev/null ||
  skip "no ansible-playbook (Debian's ansible-core)"

rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)

"$cpack" --config "$cpack_config" -G TGZ -B "$scratch/archives" >/dev/null
[[ -f $scratch/archives/$archive_name.tar.gz ]] ||
  { echo "cpack made no $archive_name.tar.gz" >&2; exit 1; }

start_scratch_sshd "$scratch"

cat >"$scratch/inventory.ini" <<INVENTORY
[fleet]
alpha ansible_host=127.0.0.1
beta ansible_host=127.0.0.1
gamma ansible_host=127.0.0.1 architecture=aarch64

[fleet:vars]
ansible_port=$ssh_port
ansible_user=$(id -un)
ansible_ssh_private_key_file=$scratch/client_key
ansible_ssh_common_args='$ssh_options'
ansible_python_interpreter=$(command -v python3)
runs=$runs
warmup=0
INVENTORY

use_scratch_ansible_files "$scratch"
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
