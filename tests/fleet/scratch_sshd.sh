# shellcheck shell=bash
# Sourced by the fleet's test and example: an sshd of their own on
# 127.0.0.1, with a host key and a client key made in a scratch folder, so
# that nothing of the system's ssh configuration is used or touched; and
# Ansible's own files kept in that folder too.

# Prints why no such sshd can run here, or nothing.
scratch_sshd_missing() {
  if ! command -v sshd >/dev/null && [[ ! -x /usr/sbin/sshd ]]; then
    echo "no sshd (Debian's openssh-server)"
  elif ! command -v ssh >/dev/null || ! command -v ssh-keygen >/dev/null; then
    echo "no ssh or ssh-keygen (Debian's openssh-client)"
  elif ((EUID == 0)) && ! command -v unshare >/dev/null; then
    echo "no unshare, which gives the root's sshd a /run/sshd of its own"
  fi
}

stop_scratch_sshd() {
  close_ansible_masters
  kill "$sshd_pid" 2>/dev/null || true
  wait "$sshd_pid" 2>/dev/null || true
  [[ -z ${ansible_sockets-} ]] || rm -rf "$ansible_sockets"
}

# Starts the sshd in the folder and waits until it lets the client key in;
# stops it when the shell exits. Sets ssh_port, ssh_key, ssh_options (for
# ssh's command line) and sshd_pid. As root, a second argument is a shell
# command run in the server's own mount namespace before it starts, such as
# a mount that its sessions alone see.
start_scratch_sshd() {
  local scratch=$1 mounts=${2:-true} sshd
  sshd=$(command -v sshd || echo /usr/sbin/sshd)
  ssh_key=$scratch/client_key
  ssh-keygen -q -t ed25519 -N '' -C fleet-host -f "$scratch/host_key"
  ssh-keygen -q -t ed25519 -N '' -C fleet-client -f "$ssh_key"
  cp "$ssh_key.pub" "$scratch/authorized_keys"
  ssh_port=$(python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
  # The scratch folder's permissions are not those StrictModes wants, and
  # without systemd there is no PAM session to open. Every host of a play
  # connects at once, more than the ten unauthenticated connections past
  # which sshd starts to drop new ones.
  cat >"$scratch/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $ssh_port
HostKey $scratch/host_key
AuthorizedKeysFile $scratch/authorized_keys
PidFile $scratch/sshd.pid
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
Subsystem sftp internal-sftp
MaxStartups 100
CONFIG

  # The root's sshd wants /run/sshd, which only its service makes: it gets
  # one of its own in a mount namespace, and the system's /run stays as is.
  # In the same namespace the sessions find the user's ~/.bashrc empty:
  # Debian's bash reads it for every command sshd runs, every task of every
  # host, and what it holds (a version manager's set-up, say) is the user's,
  # not what a test of the play is about.
  if ((EUID == 0)); then
    local bashrc hide_bashrc=true
    bashrc=$(getent passwd "$(id -un)" | cut -d: -f6)/.bashrc
    [[ ! -f $bashrc ]] || hide_bashrc="mount --bind /dev/null $(printf %q "$bashrc")"
    unshare --mount --propagation private sh -c \
      "mount -t tmpfs tmpfs /run && mkdir -m 755 /run/sshd && $mounts &&
       $hide_bashrc && exec $sshd -D -e -f $scratch/sshd_config" 2>"$scratch/sshd.log" &
  else
    "$sshd" -D -e -f "$scratch/sshd_config" 2>"$scratch/sshd.log" &
  fi
  sshd_pid=$!
  trap stop_scratch_sshd EXIT

  ssh_options="-o UserKnownHostsFile=$scratch/known_hosts \
-o StrictHostKeyChecking=no -o IdentitiesOnly=yes -o BatchMode=yes"
  for _ in $(seq 50); do
    # shellcheck disable=SC2086
    ssh -i "$ssh_key" -p "$ssh_port" $ssh_options "$(id -un)@127.0.0.1" \
      true 2>/dev/null && return
    sleep 0.2
  done
  echo "the scratch sshd let no one in:" >&2
  cat "$scratch/sshd.log" >&2
  exit 1
}

# Ansible's own files go to the folder, not the user's home; its ssh
# masters' sockets to a folder of their own under /tmp, which
# stop_scratch_sshd removes: a socket's path holds at most 107 bytes, which
# a checkout at a long path would pass.
use_scratch_ansible_files() {
  local scratch=$1
  export ANSIBLE_HOME=$scratch/ansible ANSIBLE_LOCAL_TEMP=$scratch/ansible/local
  export ANSIBLE_REMOTE_TEMP=$scratch/ansible/remote
  ansible_sockets=$(mktemp -d /tmp/c32cp.XXXXXX)
  export ANSIBLE_SSH_CONTROL_PATH_DIR=$ansible_sockets ANSIBLE_NOCOLOR=1
  export ANSIBLE_CONFIG=$scratch/no-ansible.cfg ANSIBLE_RETRY_FILES_ENABLED=0
}

# Ends the ssh masters that Ansible keeps, one a host for a minute after its
# last task, as it does for any user, and with them their sessions and the
# sshd's processes that serve them.
close_ansible_masters() {
  local socket
  for socket in "${ANSIBLE_SSH_CONTROL_PATH_DIR:-}"/*; do
    [[ -S $socket ]] || continue
    ssh -o ControlPath="$socket" -O exit ansible-master 2>/dev/null || true
  done
}
