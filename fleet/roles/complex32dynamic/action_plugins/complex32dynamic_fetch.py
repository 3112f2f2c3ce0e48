# Fetches a file from the host to the controller within bounds that the
# host cannot stretch: at most LIMIT bytes arrive, and a byte more to tell
# a larger file, and the transfer ends by SECONDS whatever the host does.
# Ansible's own fetch has neither: it reads a file that keeps growing while
# it is read for as long as it grows, and a task's timeout stops Ansible
# waiting, not the transfer, whose file stays and grows on.
#
# The transfer runs in a process of its own, the leader of a process group
# of its own, which may write no file larger than LIMIT + 1 bytes (a limit
# that the sftp or scp it starts keep); the group is killed when the
# transfer ends or its time is up. What arrived goes to a hidden name of
# its own in FOLDER, and takes the name NAME there only when whole and no
# larger than LIMIT; otherwise it is removed.
#
# The connection's own transfer does the work, in the forked process: not
# paramiko's, whose transfers go through a thread of the process that a
# fork leaves behind.
#
# Arguments: src (the file on the host), folder, name, limit, seconds.
# Returns changed and dest when the file took its name; otherwise failed,
# msg, and reason: "larger" (more than LIMIT bytes came), "late" (not
# whole by SECONDS) or "failed" (the transfer failed, msg says why).

from __future__ import annotations

import os
import re
import resource
import select
import signal
import stat
import tempfile
import time

from ansible.module_utils.parsing.convert_bool import boolean
from ansible.plugins.action import ActionBase
from ansible.utils.display import Display


def remove_parts(folder, name):
    """Removes what earlier fetches of NAME left in FOLDER, cut off before
    they ended (.NAME.part of earlier versions, .NAME.<mkstemp's eight
    characters>.part): the user's own regular files alone."""
    pattern = re.compile(r"\." + re.escape(name) + r"\.(?:[a-z0-9_]{8}\.)?part\Z")
    for entry in os.scandir(folder):
        if not pattern.match(entry.name):
            continue
        found = entry.stat(follow_symlinks=False)
        if stat.S_ISREG(found.st_mode) and found.st_uid == os.geteuid():
            os.remove(entry.path)


def sftp_alone(connection):
    """Ansible's ssh connection, told "smart", tries sftp, then scp, then
    "piped", which reads a file whole into memory before it writes any of
    it: a file that keeps growing would fill the memory instead of the
    disk. The fetch uses sftp, or scp where the connection names it."""
    if getattr(connection, "transport", "") != "ssh":
        return
    method = connection.get_option("ssh_transfer_method")
    scp_if_ssh = connection.get_option("scp_if_ssh")
    if method is None and scp_if_ssh != "smart" and boolean(scp_if_ssh, strict=False):
        method = "scp"
    if method != "scp":
        connection.set_option("ssh_transfer_method", "sftp")


def transfer(connection, source, part, limit, writer):
    """In the forked process: the transfer, under the size limit, its
    error (if any) written to WRITER. Never returns."""
    status = 1
    try:
        os.setpgid(0, 0)
        # Ignored, the signal leaves a write past the limit failing with
        # EFBIG, in this process and in what it starts.
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit + 1, limit + 1))
        # The parent's display sends to the main process over a queue that
        # this process does not own; its failure is the parent's to say.
        Display().display = lambda *args, **kwargs: None
        sftp_alone(connection)
        connection.fetch_file(source, part)
        status = 0
    except BaseException as error:  # pylint: disable=broad-except
        os.write(writer, str(error).encode("utf-8", "replace")[-4000:])
    finally:
        os._exit(status)


class ActionModule(ActionBase):
    _VALID_ARGS = frozenset(("src", "folder", "name", "limit", "seconds"))

    def run(self, tmp=None, task_vars=None):
        result = super().run(tmp, task_vars)
        source = self._task.args["src"]
        folder = self._task.args["folder"]
        name = self._task.args["name"]
        limit = int(self._task.args["limit"])
        seconds = float(self._task.args["seconds"])
        if getattr(self._connection, "transport", "") == "paramiko":
            result.update(
                failed=True,
                reason="failed",
                msg="the paramiko connection cannot fetch it within"
                " bounds: use the ssh connection",
            )
            return result

        remove_parts(folder, name)
        descriptor, part = tempfile.mkstemp(
            dir=folder, prefix="." + name + ".", suffix=".part"
        )
        # As a file written under the user's umask, not mkstemp's 0600.
        umask = os.umask(0)
        os.umask(umask)
        os.fchmod(descriptor, 0o666 & ~umask)
        reader, writer = os.pipe()
        child = None
        late = False
        try:
            child = os.fork()
            if child == 0:
                os.close(reader)
                transfer(self._connection, source, part, limit, writer)
            os.close(writer)
            writer = None
            # The pipe ends when the transfer does: its error, or nothing.
            deadline = time.monotonic() + seconds
            error = b""
            while True:
                left = deadline - time.monotonic()
                if left <= 0:
                    late = True
                    break
                if select.select([reader], [], [], left)[0]:
                    block = os.read(reader, 4096)
                    if not block:
                        break
                    error += block
        finally:
            # Killed while it is unreaped, the group cannot be another's.
            if child:
                try:
                    os.killpg(child, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                _, status = os.waitpid(child, 0)
            for end in reader, writer:
                if end is not None:
                    os.close(end)
            made = os.fstat(descriptor)
            os.close(descriptor)
            # What is named is what lies at the name, which must still be
            # the file made here.
            try:
                found = os.lstat(part)
            except FileNotFoundError:
                found = None
            arrived = found.st_size if found else 0
            done = (
                not late
                and child is not None
                and found is not None
                and os.waitstatus_to_exitcode(status) == 0
                and (found.st_dev, found.st_ino) == (made.st_dev, made.st_ino)
            )
            if found and (not done or arrived > limit):
                os.remove(part)

        if arrived > limit:
            result.update(
                failed=True,
                reason="larger",
                size=arrived,
                msg="more than %d bytes arrived" % limit,
            )
        elif late:
            result.update(
                failed=True,
                reason="late",
                size=arrived,
                msg="%d bytes arrived in %g s" % (arrived, seconds),
            )
        elif not done:
            text = error.decode("utf-8", "replace").strip()
            result.update(
                failed=True,
                reason="failed",
                size=arrived,
                msg=text.splitlines()[-1] if text else "no reason given",
            )
        else:
            dest = os.path.join(folder, name)
            os.replace(part, dest)
            result.update(changed=True, dest=dest, size=arrived)
        return result
