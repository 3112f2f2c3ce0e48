# How each host of a play ended, as JSON, for the fleet's test: Ansible's
# own screen output is text for people, and ansible-core has no callback
# that writes results as data.
from __future__ import annotations

import json
import os

from ansible.plugins.callback import CallbackBase

DOCUMENTATION = """
name: host_ends
type: aggregate
short_description: how each host ended, as JSON
description:
  - Writes to the file named by the environment variable HOST_ENDS, when the
    playbook ends, an object with a member per host - its end ("ok",
    "failed" or "unreachable"), the task and the message it ended with -
    and the recap's counts.
requirements:
  - enabled with ANSIBLE_CALLBACKS_ENABLED=host_ends
"""


class CallbackModule(CallbackBase):
    CALLBACK_VERSION = 2.0
    CALLBACK_TYPE = "aggregate"
    CALLBACK_NAME = "host_ends"
    CALLBACK_NEEDS_ENABLED = True

    def __init__(self):
        super().__init__()
        self.ends = {}

    # A host's first failure is its end: the tasks of an always: section
    # still run after it.
    def note_end(self, result, end):
        host = result._host.get_name()
        if host in self.ends:
            return
        self.ends[host] = {
            "end": end,
            "task": result._task.get_name(),
            "message": " ".join(str(result._result.get("msg", "")).split()),
        }

    def v2_runner_on_failed(self, result, ignore_errors=False):
        if not ignore_errors:
            self.note_end(result, "failed")

    def v2_runner_on_unreachable(self, result):
        self.note_end(result, "unreachable")

    def v2_playbook_on_stats(self, stats):
        hosts = {}
        for host in sorted(stats.processed):
            hosts[host] = self.ends.get(host, {"end": "ok"})
            hosts[host]["recap"] = stats.summarize(host)
        for host, end in self.ends.items():
            hosts.setdefault(host, end)
        with open(os.environ["HOST_ENDS"], "w", encoding="utf-8") as out:
            json.dump(hosts, out, indent=1, sort_keys=True)
