#!/usr/bin/env bash
# Runs the fleet's playbook, the copy the portable archive carries, with the
# real ansible-playbook over ssh to an sshd of its own on 127.0.0.1, with
# keys made in a scratch folder, and reads each host's end, as JSON, from a
# callback of its own (callback_plugins/host_ends.py). Every host is an alias of this machine with a hostile case
# of its own, in one play: good hosts must deliver their series and leave
# nothing on the host; each hostile one must fail alone, with its one-line
# message, and leave nothing of ours either: among them hosts that hang, in
# the run or in a step, which must not hold back the others' series, and one
# that grows its series once it was measured. Then the preflight's cases,
# each a play of its own that must stop before any host is touched, and a
# controller stopped in the middle of a run, whose host must end the run by
# its deadline all the same. Last, as root, four twins in a play of their
# own, one held to half a processor by a control group of the test's own,
# which rank must name alone. Nothing of
# the system's ssh configuration is used or touched, the hosts' temporary
# folder is one of the test's own, and the sshd is stopped whatever happens.
# As root, the test runs in a mount namespace of its own, where the results
# folder is a small tmpfs, and the sshd gets a noexec and a full file system
# of its own; hosts whose series grows without end while it is fetched, one
# over a slow link, must fail alone and leave nothing in the results
# folder; and the archives' folders of hosts are shared, as /tmp is, with
# another user's files in them, which the play must refuse before it copies
# anything. A host whose copy of the archive arrives damaged must fail with
# the copy removed.
# Usage: fleet_playbook_test.sh CPACK CPACK_CONFIG ARCHIVE_NAME STATS
#   OUTPUT_DIR
set -euo pipefail
# The mounts the test makes as root are its own and go with it.
if ((EUID == 0)) && [[ ${COMPLEX32DYNAMIC_FLEET_TEST_MOUNTS-} != own ]] &&
  command -v unshare >/dev/null; then
  COMPLEX32DYNAMIC_FLEET_TEST_MOUNTS=own exec unshare --mount \
    --propagation private bash "$0" "$@"
fi
cpack=$1 cpack_config=$2 archive_name=$3 stats=$4 scratch=$5
runs=3

# shellcheck source=tests/support/script_test.sh
source "$(dirname "$0")/../support/script_test.sh"
# shellcheck source=tests/fleet/scratch_sshd.sh
source "$(dirname "$0")/scratch_sshd.sh"
# shellcheck source=tests/support/cpu_hold.sh
source "$(dirname "$0")/../support/cpu_hold.sh"
reason=$(scratch_sshd_missing)
[[ -z $reason ]] || skip "$reason"
command -v ansible-playbook >/dev/null ||
  skip "no ansible-playbook (Debian's ansible-core)"

scratch=$(fresh_folder "$scratch")

"$cpack" --config "$cpack_config" -G TGZ -B "$scratch/archives" >/dev/null
archive=$scratch/archives/$archive_name.tar.gz
[[ -f $archive ]] || { echo "cpack made no $archive_name.tar.gz" >&2; exit 1; }
tar -xzf "$archive" -C "$scratch"
playbook=$scratch/$archive_name/share/doc/complex32dynamic/examples/fleet/benchmark.yml
[[ -f $playbook ]] || { echo "the archive holds no playbook" >&2; exit 1; }

# The hostile archives, each in a folder of its own, with a checksum that
# matches: one cut short; one whose tool writes a series a byte larger than
# complex32dynamic-stats reads (64 MiB, sparse); two whose series never
# ends by itself, its process noted
# in running/ by the host's name, and in one (hang) not even when asked to;
# one whose tool writes a small file at once; and versions 1.9.0, which
# must not be picked, and 1.10.0.
mkdir -p "$scratch/running"
python3 - "$scratch" "$archive" "$archive_name" <<'ARCHIVES'
import hashlib, io, pathlib, sys, tarfile
scratch, archive, name = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
suffix = "linux-x86_64"

def write(folder, file_name, data):
    folder = scratch / folder
    folder.mkdir(exist_ok=True)
    (folder / file_name).write_bytes(data)
    digest = hashlib.sha256(data).hexdigest()
    (folder / (file_name + ".sha256")).write_text(f"{digest}  {file_name}\n")

def tool(version, script):
    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode="w:gz") as out:
        entry = tarfile.TarInfo(
            f"complex32dynamic-{version}-{suffix}/bin/complex32dynamic-stats")
        entry.mode = 0o755
        entry.size = len(script)
        out.addfile(entry, io.BytesIO(script))
    return data.getvalue()

whole = pathlib.Path(archive).read_bytes()
write("cut", pathlib.Path(archive).name, whole[: len(whole) // 2])
write("big", f"complex32dynamic-9.9.9-{suffix}.tar.gz", tool("9.9.9", b"""#!/bin/sh
while [ "$1" != --output ]; do shift; done
truncate -s 67108865 "$2"
"""))
for folder, ignored in ("stall", ""), ("hang", "trap '' TERM INT HUP"):
    write(folder, f"complex32dynamic-9.9.9-{suffix}.tar.gz", tool("9.9.9", f"""#!/bin/sh
{ignored}
while [ "$1" != --name ]; do shift; done
echo $$ >"{scratch}/running/$2"
while :; do sleep 1; done
""".encode()))
write("quick", f"complex32dynamic-9.9.9-{suffix}.tar.gz", tool("9.9.9", b"""#!/bin/sh
while [ "$1" != --output ]; do shift; done
echo '{"made": "up"}' >"$2"
"""))
write("versions", f"complex32dynamic-1.9.0-{suffix}.tar.gz", tool("1.9.0", b"""#!/bin/sh
echo "1.9.0 was taken for newer than 1.10.0" >&2
exit 1
"""))
renamed = io.BytesIO()
with tarfile.open(archive) as source, \
        tarfile.open(fileobj=renamed, mode="w:gz") as out:
    for entry in source.getmembers():
        data = source.extractfile(entry) if entry.isfile() else None
        entry.name = entry.name.replace(name, f"complex32dynamic-1.10.0-{suffix}", 1)
        out.addfile(entry, data)
write("versions", f"complex32dynamic-1.10.0-{suffix}.tar.gz", renamed.getvalue())
ARCHIVES

# The Python of two hostile hosts, which runs each module Ansible sends with
# the Python that Ansible's discovery would find, except: hanging-python
# hangs when asked for the host's facts, the play's first step, its process
# noted in running/, until the test ends it; growing-python, when the play
# measures the series (the stat module, on series.json, with no checksum),
# first waits until the four good hosts' series have arrived, which they
# must while it waits, then measures it and grows it to 300 MB (a sparse
# file) before the controller hears the answer. The twins' (twin-python,
# held-python) run their series one at a time, once all four are ready,
# each answering once all four are done, so that each is measured while
# the others wait, as on a machine of its own; held-python runs every
# module in the control group that the file hold names. Once the play has
# copied the series to the name it fetches, flooding-python leaves a
# process of its own that makes that copy grow without end (grow.py), and
# slowing-python does the same and makes the host's link slow (the file
# slow, which slow-link.py reads); noting-python notes in the file copied
# where the copy module put each file on the host; damaging-python adds a
# byte to each file the copy module put there, as a disk that fails would
# change it.
host_python=$(command -v /usr/bin/python3 python3 | head -n 1)
for behaviour in hanging growing twin held flooding slowing noting damaging; do
  {
    echo "#!$host_python"
    cat <<'PYTHON'
import ast, fcntl, json, os, pathlib, re, subprocess, sys, time
scratch = pathlib.Path(sys.argv[0]).parent
module = sys.stdin.buffer.read()
params = re.search(rb"^ *ANSIBALLZ_PARAMS = (.*)$", module, re.M)
arguments = json.loads(ast.literal_eval(params.group(1).decode()))[
    "ANSIBLE_MODULE_ARGS"] if params else {}
measured = (b"mod_name='ansible.modules.stat'" in module
            and str(arguments.get("path")).endswith("/series.json")
            and arguments.get("get_checksum") is False)
argv = arguments.get("argv") or []
series = "--name" in argv and argv[argv.index("--name") - 1] == "run"
copying = len(argv) > 2 and str(argv[-2]).endswith("/sent.json")
behaviour = pathlib.Path(sys.argv[0]).name
if behaviour == "noting-python" and b"mod_name='ansible.modules.copy'" in module:
    with open(scratch / "copied", "a") as note:
        print(arguments.get("dest"), file=note)
if behaviour == "held-python":
    pathlib.Path((scratch / "hold").read_text().strip()).write_text(str(os.getpid()))
def run():
    return subprocess.run([sys.executable, *sys.argv[1:]], input=module).returncode
def all_at(stage):
    turns = scratch / "turns"
    (turns / f"{argv[argv.index('--name') + 1]}.{stage}").touch()
    for _ in range(1200):
        if len(list(turns.glob("*." + stage))) == 4:
            return
        time.sleep(0.1)
    sys.exit(f"the four twins did not all reach their series' {stage} in 120 s")
if series and behaviour in ("twin-python", "held-python"):
    all_at("ready")
    with open(scratch / "turns" / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        # Before the other work of this shared machine, as a host's own
        # would be.
        try:
            pathlib.Path("/proc/self/autogroup").write_text("-15")
        except OSError:
            pass
        status = run()
    all_at("done")
    sys.exit(status)
if b"mod_name='ansible.modules.setup'" in module and behaviour == "hanging-python":
    (scratch / "running" / behaviour).write_text(str(os.getpid()))
    time.sleep(600)
    sys.exit(1)
if measured and behaviour == "growing-python":
    awaited = [scratch / "results" / f"{host}.json"
               for host in ("alpha", "beta", "delta", "eta")]
    for _ in range(2400):
        if all(path.exists() for path in awaited):
            break
        time.sleep(0.1)
    else:
        sys.exit("the good hosts' series did not arrive while this one waited")
status = run()
if behaviour == "damaging-python" and b"mod_name='ansible.modules.copy'" in module:
    with open(os.path.join(arguments["dest"], arguments["_original_basename"]), "ab") as copy:
        copy.write(b"\0")
if measured and behaviour == "growing-python":
    os.truncate(arguments["path"], 300 << 20)
if copying and behaviour in ("flooding-python", "slowing-python"):
    if behaviour == "slowing-python":
        (scratch / "slow").touch()
    subprocess.Popen([sys.executable, str(scratch / "grow.py"), argv[-2]],
                     start_new_session=True, stdin=subprocess.DEVNULL,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
sys.exit(status)
PYTHON
  } >"$scratch/$behaviour-python"
  chmod +x "$scratch/$behaviour-python"
done
# What a process left running on a host does to the series' copy as it is
# fetched: 256 MiB at once, then 64 MiB more every 10 ms, sparse, so that
# no disk fills, up to 2 GiB; until the file is removed, two minutes at
# most.
cat >"$scratch/grow.py" <<'PYTHON'
import os, sys, time
size = 256 << 20
for _ in range(12000):
    try:
        os.truncate(sys.argv[1], size)
    except OSError:
        break
    size = min(size + (64 << 20), 2 << 30)
    time.sleep(0.01)
PYTHON
# A host's slow link, as ssh's ProxyCommand: a relay to the sshd that,
# once the file FLAG is there, passes what the host sends at 1 MiB/s. The
# host that takes it is named by another address (127.0.0.2), so that its
# connections do not share the ssh master of the others' (one for each
# address, port and user), and its ssh compresses nothing (Ansible's -C
# would make the zeros of a sparse file next to nothing on the link).
cat >"$scratch/slow-link.py" <<'PYTHON'
import os, pathlib, select, socket, sys, time
host, port, flag = sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3])
server = socket.create_connection((host, port))
sources = [0, server]
while server in sources:
    for source in select.select(sources, [], [])[0]:
        if source == 0:
            data = os.read(0, 65536)
            if data:
                server.sendall(data)
            else:
                server.shutdown(socket.SHUT_WR)
                sources.remove(0)
            continue
        data = server.recv(65536)
        if not data:
            sources.remove(server)
            continue
        view = memoryview(data)
        while view:
            view = view[os.write(1, view):]
        if flag.exists():
            time.sleep(len(data) / (1 << 20))
PYTHON

hosts=$scratch/hosts
mkdir -p "$hosts" "$scratch/victim" "$scratch/noexec" "$scratch/full" \
  "$scratch/results"
mounts=true
if ((EUID == 0)); then
  # The hosts' temporary folder is shared, as /tmp is; the results folder
  # on the controller holds 160 MiB, room for two series of the most that
  # complex32dynamic-stats reads (64 MiB) and no more.
  chmod 1777 "$hosts"
  mount -t tmpfs -o size=160m tmpfs "$scratch/results"
  mounts="mount -t tmpfs -o noexec,size=4m tmpfs $scratch/noexec &&
    mount -t tmpfs -o size=512k tmpfs $scratch/full"
fi
start_scratch_sshd "$scratch" "$mounts"
use_scratch_ansible_files "$scratch"
ANSIBLE_CALLBACK_PLUGINS=$(cd "$(dirname "$0")" && pwd)/callback_plugins
export ANSIBLE_CALLBACK_PLUGINS ANSIBLE_CALLBACKS_ENABLED=host_ends
# Every host of the play at once, as an administrator's -f would.
export ANSIBLE_FORKS=32
uid=$(id -u)
# The start of the names of a host's play folders in a temporary folder.
prefix() { echo "$1/complex32dynamic-fleet-$uid-$2"; }
as_neighbour() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }

# What plays cut off leave, a folder under a name of mkdtemp's and one at
# the fixed name of earlier versions: the next play there must remove
# both, and leave alone another user's folder of that name.
mkdir -p "$(prefix "$hosts" alpha).k3j4h5g6/complex32dynamic-1.0.0-linux-x86_64" \
  "$(prefix "$hosts" alpha)/complex32dynamic-1.0.0-linux-x86_64"
echo '{"cut": ' >"$(prefix "$hosts" alpha).k3j4h5g6/series.json"
left_expected=("$(basename "$(prefix "$hosts" delta)")"
  "$(basename "$(prefix "$hosts" delta)").linked00")
if ((EUID == 0)); then
  as_neighbour mkdir "$(prefix "$hosts" alpha).n0b0dy00"
  left_expected+=("$(basename "$(prefix "$hosts" alpha)").n0b0dy00")
fi
# What a fetch cut off leaves: a hidden part, which rank leaves out and the
# next fetch from that host removes.
echo '{"cut": ' >"$scratch/results/.beta.json.part"
echo '{"cut": ' >"$scratch/results/.beta.json.z9y8x7w6.part"
# Links where a play's folder might go, to a folder of the user's: never
# followed, emptied or removed.
echo keep >"$scratch/victim/file"
ln -s "$scratch/victim" "$(prefix "$hosts" delta)"
ln -s "$scratch/victim" "$(prefix "$hosts" delta).linked00"

# Archives' folders shared as /tmp is (sticky, writable by everyone), where
# a neighbour (nobody) puts files, each with one fault: a link, newer than
# any archive, to a file that root alone may read, with a checksum of the
# neighbour's; the neighbour's own copy of the archive, with its checksum;
# the user's archive that any user may write; the user's archive with the
# neighbour's link for a checksum; and the user's archive with a checksum
# that does not match. None may be copied to a host.
secret=$scratch/secret
echo "the root's own secret" >"$secret"
chmod 600 "$secret"
shared_archives() { # FOLDER: the archive, the user's, and its checksum
  mkdir -m 1777 "$scratch/$1"
  cp "$archive" "$archive.sha256" "$scratch/$1/"
}
if ((EUID == 0)); then
  planted=complex32dynamic-99.0.0-linux-x86_64.tar.gz
  mkdir -m 1777 "$scratch/planted" "$scratch/neighbours"
  as_neighbour ln -s "$secret" "$scratch/planted/$planted"
  as_neighbour tee "$scratch/planted/$planted.sha256" >/dev/null \
    <"$archive.sha256"
  as_neighbour cp "$archive" "$archive.sha256" "$scratch/neighbours/"
  shared_archives writable
  chmod 666 "$scratch/writable/$archive_name.tar.gz"
  shared_archives linked-sum
  as_neighbour cp "$archive.sha256" "$scratch/linked-sum/neighbours.sha256"
  rm "$scratch/linked-sum/$archive_name.tar.gz.sha256"
  as_neighbour ln -s neighbours.sha256 "$scratch/linked-sum/$archive_name.tar.gz.sha256"
  shared_archives mismatched
  echo "$(printf '%064d' 0)  $archive_name.tar.gz" \
    >"$scratch/mismatched/$archive_name.tar.gz.sha256"
fi

# The hosts' Python is the one Ansible's discovery finds, as on an
# administrator's hosts: not a version manager's shim that the test's own
# PATH may put first, which costs a shell's start for every task.
connection="ansible_port=$ssh_port
ansible_user=$(id -un)
ansible_ssh_private_key_file=$scratch/client_key
ansible_ssh_common_args='$ssh_options'
ansible_python_interpreter=auto_silent"
cat >"$scratch/inventory.ini" <<INVENTORY
[fleet]
alpha ansible_host=127.0.0.1
beta ansible_host=127.0.0.1
gamma ansible_host=127.0.0.1 complex32dynamic_architecture=aarch64
delta ansible_host=127.0.0.1
epsilon ansible_host=127.0.0.1 complex32dynamic_archives=$scratch/cut
zeta ansible_host=127.0.0.1 complex32dynamic_archives=$scratch/big
eta ansible_host=127.0.0.1 complex32dynamic_archives=$scratch/versions
$( ((EUID != 0)) || echo "theta ansible_host=127.0.0.1 complex32dynamic_temporary=$scratch/noexec
iota ansible_host=127.0.0.1 complex32dynamic_temporary=$scratch/full
sigma ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/flooding-python complex32dynamic_step_timeout=20
tau ansible_host=127.0.0.2 ansible_python_interpreter=$scratch/slowing-python complex32dynamic_step_timeout=15 ansible_ssh_args='-o ControlMaster=auto -o ControlPersist=60s' ansible_ssh_common_args='$ssh_options -o ProxyCommand=\"$host_python $scratch/slow-link.py 127.0.0.1 %p $scratch/slow\"'
upsilon ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/noting-python complex32dynamic_archives=$scratch/planted
phi ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/noting-python complex32dynamic_archives=$scratch/neighbours
chi ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/noting-python complex32dynamic_archives=$scratch/writable
psi ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/noting-python complex32dynamic_archives=$scratch/linked-sum
omega ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/noting-python complex32dynamic_archives=$scratch/mismatched")
sampi ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/damaging-python
kappa ansible_host=127.0.0.1 complex32dynamic_archives=$scratch/stall complex32dynamic_runs=1 complex32dynamic_timeout=1
lambda ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/hanging-python complex32dynamic_step_timeout=20
mu ansible_host=127.0.0.1 complex32dynamic_archives=$scratch/quick ansible_python_interpreter=$scratch/growing-python

[all:vars]
$connection
complex32dynamic_runs=$runs
complex32dynamic_warmup=0
complex32dynamic_temporary=$hosts
complex32dynamic_archives=$scratch/archives
INVENTORY
# The inventory of the preflight's cases: one plain host.
cat >"$scratch/one.ini" <<INVENTORY
alpha ansible_host=127.0.0.1

[all:vars]
$connection
complex32dynamic_temporary=$hosts
complex32dynamic_archives=$scratch/archives
INVENTORY

# Runs the playbook from the scratch folder with the arguments given; how
# each host ended goes to $scratch/$name.json, Ansible's screen output to
# $scratch/$name.log, its status to $status. A play that has not ended
# after 480 s, several times the slowest seen, is stopped and fails.
play() {
  local name=$1
  shift
  status=0
  (cd "$scratch" && HOST_ENDS=$scratch/$name.json \
    timeout -k 10 480 ansible-playbook "$playbook" "$@") \
    >"$scratch/$name.log" 2>&1 || status=$?
  if ((status == 124 || status == 137)); then
    fail "$name: ansible-playbook did not end within 480 s"
    echo '{}' >"$scratch/$name.json"
  fi
}

# Prints "HOST ok" or "HOST failed MESSAGE" (or unreachable), one line per
# host, from the ends the callback wrote.
ends() {
  python3 - "$1" <<'ENDS'
import json, sys
for host, end in sorted(json.load(open(sys.argv[1])).items()):
    print(" ".join([host, end["end"], end.get("message", "")]).rstrip())
ENDS
}

# Checks that HOST ended as expected: "ok", or failed with TEXT in its
# message, and each further TEXT after it.
expect() {
  local host=$1 text=$2 line pattern
  line=$(grep "^$host " <<<"$outcome" || true)
  if [[ $text == ok ]]; then
    [[ $line == "$host ok" ]] || fail "$host did not deliver: $line"
    return
  fi
  shift
  printf -v pattern '*%q' "$@"
  # The texts quoted by %q, the stars between them not.
  [[ $line == "$host failed "$pattern* ]] ||
    fail "$host did not fail with \"$*\": $line"
}

sessions() { grep -c 'Accepted publickey' "$scratch/sshd.log" || true; }

# Waits until the command succeeds, up to SECONDS; fails after.
within() {
  local tries=$(($1 * 5))
  shift
  until "$@"; do
    ((--tries > 0)) || return 1
    sleep 0.2
  done
}
# Whether the process has ended: gone, or dead and not yet reaped.
ended() {
  local state
  state=$(ps -o stat= -p "$1" || true)
  [[ -z $state || $state == Z* ]]
}

# A controller stopped in the middle of a run, as a CI job's cancel stops
# ansible-playbook alone, beside the fleet's play: the host's run, which
# never ends by itself, still ends by its deadline (7 s, and 5 s for the
# kill), and nothing arrives. Says what went wrong, if anything.
lost=$scratch/lost-results
mkdir -p "$scratch/lost-host"
cat >"$scratch/lost.ini" <<INVENTORY
nu ansible_host=127.0.0.1 complex32dynamic_runs=1 complex32dynamic_timeout=1

[all:vars]
$connection
complex32dynamic_warmup=0
complex32dynamic_temporary=$scratch/lost-host
complex32dynamic_archives=$scratch/hang
complex32dynamic_results=$lost
INVENTORY
stop_controller() {
  local controller run
  (cd "$scratch" && HOST_ENDS=$scratch/lost.json \
    exec ansible-playbook "$playbook" -i lost.ini) >"$scratch/lost.log" 2>&1 &
  controller=$!
  within 120 test -s "$scratch/running/nu" ||
    echo "nu's run never started: $(tail -n 5 "$scratch/lost.log")"
  kill -TERM "$controller" 2>/dev/null || true
  wait "$controller" || true
  [[ -s $scratch/running/nu ]] || return 0
  run=$(cat "$scratch/running/nu")
  within 40 ended "$run" ||
    { echo "nu's run outlived its deadline"; kill -KILL "$run"; }
}
stop_controller >"$scratch/lost.said" &
stopping=$!

play fleet -i inventory.ini
outcome=$(ends "$scratch/fleet.json")
# What the results folder holds as the play ends: a fetch that goes on
# after it, the play's or a process it left, changes it.
arrived() { find "$scratch/results" -mindepth 1 -maxdepth 1 -printf '%f %s\n' | sort; }
arrived_at_end=$(arrived)
# Ansible's status when some hosts failed and others did not.
((status == 2)) || fail "ansible-playbook ended with $status, not 2"
expect alpha ok
expect beta ok
expect gamma "gamma: complex32dynamic needs an x86 processor with x87 \
extended floats; this host is aarch64"
expect delta ok
expect epsilon "epsilon: $scratch/cut/$archive_name.tar.gz cannot be unpacked"
expect zeta "zeta: the series is 67108865 bytes, more than the 67108864 that \
complex32dynamic-stats reads; it is not fetched"
expect eta ok
if ((EUID == 0)); then
  expect theta "theta: $scratch/noexec is on a file system mounted noexec"
  expect iota "iota: cannot copy $archive_name.tar.gz to \
$(prefix "$scratch/full" iota)." ": [Errno 28] No space left on device"
  expect sigma "sigma: the series changed after it was measured: more than \
67108864 bytes arrived, more than complex32dynamic-stats reads; the fetch \
was stopped there and what arrived is removed"
  expect tau "tau: the series did not arrive within the step's bound of 15 s \
(complex32dynamic_step_timeout)" "; the fetch was stopped and what arrived is removed"
  expect upsilon "upsilon: $scratch/planted/$planted is a link: an archive and \
its .sha256 must be regular files, not links, owned by root, that no other \
user may write"
  expect phi "phi: $scratch/neighbours/$archive_name.tar.gz is another user's"
  expect chi "chi: $scratch/writable/$archive_name.tar.gz may be written by \
other users"
  expect psi "psi: $scratch/linked-sum/$archive_name.tar.gz.sha256 is a link"
  expect omega "omega: $scratch/mismatched/$archive_name.tar.gz does not match \
its SHA-256 checksum"
  [[ ! -e $scratch/copied ]] ||
    fail "archives that failed their checks were copied to: $(cat "$scratch/copied")"
fi
# kappa's deadline: one run of at most 1 s, a second more and 5 s.
expect kappa "kappa: the series did not end within its deadline of 7 s"
expect lambda "The gather_facts action failed to execute in the expected \
time frame (20)"
# What arrived of mu's series: at most its limit, the most
# complex32dynamic-stats reads, and a byte.
expect mu "mu: the series changed after it was measured: more than 67108864 \
bytes arrived"
expect sampi "sampi: $archive_name.tar.gz did not arrive whole: its copy does \
not match its SHA-256 checksum; it is removed"
# kappa's run was ended with all it started; lambda's Python hangs until
# the test ends it.
if [[ ! -s $scratch/running/kappa ]]; then
  fail "kappa's series never started"
elif ! ended "$(cat "$scratch/running/kappa")"; then
  fail "kappa's run is still running"
  kill -KILL "$(cat "$scratch/running/kappa")"
fi
[[ ! -s $scratch/running/hanging-python ]] ||
  kill "$(cat "$scratch/running/hanging-python")" 2>/dev/null || true
! grep -q Traceback "$scratch/fleet.log" || fail "a traceback in the output"
wait "$stopping"
[[ ! -s $scratch/lost.said ]] || fail "$(cat "$scratch/lost.said")"
[[ -z $(ls -A "$lost" 2>/dev/null) ]] ||
  fail "a series arrived from nu: $(ls -A "$lost")"
[[ $(cat "$scratch/victim/file") == keep && $(ls -A "$scratch/victim") == file &&
  -L $(prefix "$hosts" delta) && -L $(prefix "$hosts" delta).linked00 ]] ||
  fail "a link at delta's folders or what it points to was touched"
left=$(cd "$hosts" && ls -A)
[[ $left == "$(printf '%s\n' "${left_expected[@]}" | sort)" ]] ||
  fail "left on the hosts: $left"
! grep -rqsF "the root's own secret" "$hosts" "$scratch/ansible" ||
  fail "the root's own file was copied to a host: $(grep -rlsF "the root's own secret" "$hosts" "$scratch/ansible")"
# The noexec and the full file system are the sessions' alone.
for place in noexec full; do
  # shellcheck disable=SC2086
  left=$(ssh -i "$ssh_key" -p "$ssh_port" $ssh_options \
    "$(id -un)@127.0.0.1" ls -A "$scratch/$place")
  [[ -z $left ]] || fail "left in the $place folder: $left"
done
# Every session the play opened ends with the ssh masters Ansible kept: the
# server has no child left.
close_ansible_masters
for attempt in $(seq 25); do
  pgrep -P "$sshd_pid" >/dev/null || break
  ((attempt < 25)) || fail "ssh sessions still open: $(pgrep -a -P "$sshd_pid")"
  sleep 0.2
done

python3 - "$scratch/results" "$(uname -n)" "$runs" <<'CHECK' ||
import json, pathlib, sys
results, host, runs = pathlib.Path(sys.argv[1]), sys.argv[2], int(sys.argv[3])
names = sorted(path.name for path in results.iterdir())
assert names == ["alpha.json", "beta.json", "delta.json", "eta.json"], \
    [(name, (results / name).lstat().st_size) for name in names]
for name in names:
    series = json.loads((results / name).read_text())
    assert series["machine"]["host_name"] == host, (name, series["machine"])
    # The machine named as the inventory names it.
    assert series["machine"]["name"] + ".json" == name, series["machine"]
    assert len(series["results"]) == runs, (name, len(series["results"]))
    assert "-1.10.0-" in series["program"]["path"] or name != "eta.json", \
        series["program"]
CHECK
  fail "the results are not the four series expected"

# The preflight's cases: each play stops with its message before any
# host is touched (no ssh session) and writes nothing.
file=$scratch/a-file
touch "$file"
while IFS='|' read -r case arguments message; do
  before=$(sessions)
  # shellcheck disable=SC2086
  play "$case" $arguments
  after=$(sessions)
  ((status != 0)) || fail "$case: ansible-playbook succeeded"
  grep -qF -- "$message" "$scratch/$case.json" ||
    fail "$case: no \"$message\" in $(cat "$scratch/$case.json")"
  ((before == after)) || fail "$case: a host was touched"
done <<CASES
check-mode|-i one.ini --check|does not run in check mode
path-names|-i ../escape,lab/pc7,|[\"../escape\", \"lab/pc7\"] are not plain file names
runs-zero|-i one.ini -e complex32dynamic_runs=0|alpha: complex32dynamic_runs is \"0\", not a whole number from 1 to 1000000
runs-text|-i one.ini -e complex32dynamic_runs=many|argument 'complex32dynamic_runs' is of type <class 'str'> and we were unable to convert to int
runs-sign|-i one.ini -e complex32dynamic_runs=+5|complex32dynamic_runs is \"+5\", not a whole number
warmup-fraction|-i one.ini -e complex32dynamic_warmup=1.5|argument 'complex32dynamic_warmup' is of type <class 'str'> and we were unable to convert to int
cpu-negative|-i one.ini -e complex32dynamic_cpu=-1|complex32dynamic_cpu is \"-1\"
temporary-relative|-i one.ini -e complex32dynamic_temporary=tmp|complex32dynamic_temporary is \"tmp\", not an absolute path
timeouts|-i one.ini -e complex32dynamic_timeout=0 -e complex32dynamic_step_timeout=1000001|alpha: complex32dynamic_timeout is \"0\", not a whole number from 1 to 1000000; alpha: complex32dynamic_step_timeout is \"1000001\", not a whole number from 1 to 1000000
no-archive|-i one.ini -e complex32dynamic_archives=$scratch/victim|no complex32dynamic-*-linux-*.tar.gz in $scratch/victim
results-unwritable|-i one.ini -e complex32dynamic_results=$file/results|complex32dynamic_results: $file/results cannot be written
CASES
[[ ! -e $scratch/escape.json && ! -e $scratch/results/lab ]] ||
  fail "a series was written outside the results folder"

# --tags preflight checks the hosts and their archives and measures none.
checked=$scratch/preflight-results
play preflight -i inventory.ini --tags preflight --limit alpha,gamma \
  -e "complex32dynamic_results=$checked"
outcome=$(ends "$scratch/preflight.json")
expect alpha ok
expect gamma "this host is aarch64"
[[ ! -e $checked || -z $(ls -A "$checked") ]] ||
  fail "--tags preflight measured: $(ls -A "$checked")"
[[ $(arrived) == "$arrived_at_end" ]] ||
  fail "the results folder changed after the fleet's play ended, from:
$arrived_at_end
to:
$(arrived)"

((failures == 0)) || { echo "$failures failures; the fleet's play:" >&2;
  cat "$scratch/fleet.log" >&2; exit 1; }
"$stats" rank --format csv "$scratch/results" >"$scratch/rank.csv"
for machine in alpha beta delta eta; do
  grep -q "^integer,[0-9]*,$machine," "$scratch/rank.csv" ||
    { echo "rank has no integer row of $machine" >&2; exit 1; }
done
rows=$(grep -c '^integer,' "$scratch/rank.csv")
((rows == 4)) || { echo "rank gave $rows rows for integer, not 4" >&2; exit 1; }
echo "four series arrived, every hostile host failed alone; rank:"
cat "$scratch/rank.csv"

# Four twins in a play of their own: rho's every step in a control group
# that holds it to half a processor, as a host twice as slow as its twins.
# Their series, of 100 runs, take turns on the last processor (the Slurm
# test, which may run beside this one, measures on the first); rank names
# rho alone, on its overall figure. Should it not (other work of the
# machine that came and went between the series, or a hold that fell
# unevenly on rho's own), the play runs again, up to four times in all;
# four times is a failure that says why.
reason=$(cpu_hold_missing)
[[ -z $reason ]] || skip "the four twins, one held to half a processor: $reason"
cpu=$(($(nproc) - 1))
trap 'stop_scratch_sshd; stop_cpu_hold' EXIT
start_cpu_hold "c32d-fleet-$$" "$cpu" ||
  { echo "could not make a control group" >&2; exit 1; }
echo "$hold_procs" >"$scratch/hold"
cat >"$scratch/twins.ini" <<INVENTORY
xi ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/twin-python
omicron ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/twin-python
pi ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/twin-python
rho ansible_host=127.0.0.1 ansible_python_interpreter=$scratch/held-python

[all:vars]
$connection
complex32dynamic_runs=100
complex32dynamic_cpu=$cpu
complex32dynamic_temporary=$hosts
complex32dynamic_archives=$scratch/archives
complex32dynamic_results=$scratch/twins
INVENTORY
twins_play() {
  rm -rf "$scratch/turns" "$scratch/twins"
  mkdir "$scratch/turns"
  play twins -i twins.ini
  ((status == 0)) || { echo "the twins' play ended with $status:" >&2;
    cat "$scratch/twins.log" >&2; exit 1; }
  status=0
  "$stats" rank --check-peers --format json "$scratch/twins" \
    >"$scratch/twins.json" || status=$?
  read -r named ratios < <(named_and_ratios "$scratch/twins.json")
}
twins_play
for _ in 1 2 3; do
  ((status != 3)) || [[ $named != rho ]] || break
  echo "measured unevenly: slower than peers $named, overall $ratios; once more"
  twins_play
done
if ((status != 3)) || [[ $named != rho ]]; then
  echo "of the twins, slower than peers: $named (rank's exit status $status), not rho alone; overall $ratios" >&2
  exit 1
fi
echo "four twins: rho, held to half a processor, named alone; overall $ratios"
