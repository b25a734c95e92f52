# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Results as data: each step (a cell of the matrix, a check of the harness)
writes its lines to its own log and records its checks; the run keeps the
steps, writes them as JSON beside the human summary, and ends with the
closing `Total: N passed, N failed` line.
"""

import dataclasses
import json
import os
import sys
import time


@dataclasses.dataclass
class Check:
    name: str
    passed: int
    failed: int


class Step:
    """One step: its log (a file, or a stream such as the terminal), its
    checks and its time."""

    def __init__(self, name, log_path=None, stream=None, data=None):
        self.name = name
        self.log_path = log_path
        self.data = data or {}
        self.checks = []
        self.started = time.monotonic()
        self.seconds = None
        self.crashed = None
        if log_path:
            os.makedirs(os.path.dirname(log_path), exist_ok=True)
            self._out = open(log_path, "w", encoding="utf-8", errors="replace")
        else:
            self._out = stream or sys.stdout

    def say(self, text=""):
        self._out.write(text + "\n")
        self._out.flush()

    def record(self, name, passed, failed):
        self.checks.append(Check(name, passed, failed))

    def check(self, name, ok):
        """Records one check; returns ok."""
        self.record(name, 1 if ok else 0, 0 if ok else 1)
        return bool(ok)

    def finish(self):
        self.seconds = time.monotonic() - self.started
        if self.log_path:
            self._out.close()
        # A step that ends before counting anything (a crash, a missing tool)
        # still counts as one failed check.
        if self.crashed is not None or not self.checks:
            self.record(f"{self.name}: {self.crashed or 'recorded no check'}", 0, 1)

    @property
    def passed(self):
        return sum(check.passed for check in self.checks)

    @property
    def failed(self):
        return sum(check.failed for check in self.checks)

    def as_data(self):
        return {"name": self.name, **self.data, "log": self.log_path, "seconds": round(self.seconds or 0, 1),
                "passed": self.passed, "failed": self.failed,
                "checks": [dataclasses.asdict(check) for check in self.checks]}


def totals(steps):
    return sum(step.passed for step in steps), sum(step.failed for step in steps)


def write_json(path, steps, seconds):
    passed, failed = totals(steps)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".new", "w", encoding="utf-8") as handle:
        json.dump({"passed": passed, "failed": failed, "seconds": round(seconds, 1),
                   "steps": [step.as_data() for step in steps]}, handle, indent=1)
        handle.write("\n")
    os.replace(path + ".new", path)


def read_totals(path):
    with open(path, encoding="utf-8") as handle:
        data = json.load(handle)
    return data["passed"], data["failed"]


def summary(steps, out):
    """The table of the steps, then the failed checks once more, where a
    reader of a long run's last lines sees them."""
    width = max([len(step.name) for step in steps] + [4])
    out.write(f"{'step':<{width}}  result  passed  failed  seconds\n")
    for step in steps:
        result = "passed" if step.failed == 0 else "FAILED"
        out.write(f"{step.name:<{width}}  {result}  {step.passed:>6}  {step.failed:>6}  {step.seconds or 0:>7.1f}\n")
    failed = [(step, check) for step in steps for check in step.checks if check.failed]
    if failed:
        out.write("the failed checks:\n")
        for step, check in failed:
            out.write(f"   {check.name} ({check.failed} failed; log: {step.log_path or 'above'})\n")
    out.flush()
