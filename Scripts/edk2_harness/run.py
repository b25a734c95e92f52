# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The EDK II part of the test command, or any part of its matrix: obtains
the releases the cells need, builds BaseTools once per release, then runs
the cells side by side on the machine's cores, each with its own workspace
and log. A cell's log is printed whole when it ends; the run ends with the
table of steps, the failed checks and why, and writes every step and check
as JSON (build/edk2-ci/results.json by default).
"""

import concurrent.futures
import os
import re
import sys
import threading
import time
import traceback

from . import cells as cell_steps
from . import host, matrix, obtain, package, results, workspace

WORK = os.path.join(package.ROOT, "build", "edk2-ci")


class _Printer:
    def __init__(self, out):
        self.out, self.lock = out, threading.Lock()

    def __call__(self, text=""):
        with self.lock:
            self.out.write(text + "\n")
            self.out.flush()


def _prerequisites(cells):
    tool_chains = sorted({cell.tool_chain for cell in cells})
    packages = host.tool_chain_packages(tool_chains) + ["cmake", "ninja-build", "clang", "lld"]
    for architecture in {cell.architecture.name: cell.architecture for cell in cells}.values():
        packages += architecture.packages + architecture.build_packages
    return packages


def _run_cell(cell, tree, basetools, work, jobs, timeout, step):
    if cell.platform.name == "package":
        cell_steps.package_cell(step, tree, cell.release, cell.architecture, cell.tool_chain, cell.target, work,
                                jobs, basetools, run_tests=matrix.boots_scenarios(cell))
    else:
        cell_steps.platform_cell(step, tree, cell.release, cell.architecture, cell.tool_chain, cell.target, work,
                                 jobs, basetools, cell.platform, timeout)


def cell_title(cell):
    if cell.platform.name == "package":
        what = "the package built"
    else:
        what = f"{cell.platform.title} with the driver"
    return (f"{what} with EDK II {cell.release.suite}, {cell.architecture.name} {cell.tool_chain} "
            f"{cell.target}")


def _cell_of(step, runnable):
    return next(cell for cell in runnable if cell.as_data() == step.data["cell"])


def _why(step):
    """The lines of a failed step's log that say why."""
    if not step.log_path or not os.path.exists(step.log_path):
        return []
    with open(step.log_path, encoding="utf-8", errors="replace") as handle:
        return [line[:300] for line in handle.read().splitlines()
                if re.match(r"^ *(\| |error|FAIL)", line)][:40]


def run_matrix(cells, work=WORK, results_json=None, out=sys.stdout, environ=os.environ, timeout=180,
               machine_cores=None):
    """Runs the cells; returns (steps, exit status)."""
    say = _Printer(out)
    started = time.monotonic()
    lanes, jobs = host.lanes_and_jobs(len(cells), machine_cores)
    say(f"== EDK II steps: {lanes} at a time, {jobs} jobs each ({machine_cores or host.cores()} cores)")
    steps = []

    def finish(step):
        step.finish()
        steps.append(step)
        return step

    if not host.require_packages(_prerequisites(cells), out=out):
        say("error: the EDK II steps cannot run without the packages named above")
        step = results.Step("EDK II prerequisites", stream=out)
        step.check("EDK II prerequisites", False)
        finish(step)
        return _close(steps, started, results_json, say, work)

    trees = {}
    def prepare(suite):
        """The release's tree and its BaseTools, before the cells share them."""
        step = results.Step(f"obtain EDK II {suite}", stream=out)
        try:
            tree = obtain.obtain(suite, environ)
            say(f"== EDK II {suite}: {tree.version} at {tree.path}")
            workspace.check_tree(tree.path)
            trees[suite] = (tree.path, workspace.build_basetools(tree.path, machine_jobs, say))
            step.check(f"obtain EDK II {suite}", True)
        except (obtain.ObtainError, workspace.WorkspaceError) as error:
            say(f"error: {error}")
            step.check(f"obtain EDK II {suite}", False)
        return step

    # The releases side by side, each BaseTools build with its share of the cores.
    suites = list(dict.fromkeys(cell.release.suite for cell in cells))
    machine_jobs = max(1, (machine_cores or host.cores()) // len(suites))
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(suites)) as pool:
        for step in pool.map(prepare, suites):
            finish(step)

    runnable = [cell for cell in cells if cell.release.suite in trees]
    with concurrent.futures.ThreadPoolExecutor(max_workers=lanes) as pool:
        def start(cell):
            cell_work = os.path.join(work, cell.name)
            step = results.Step(cell_title(cell), log_path=os.path.join(work, "logs", f"{cell.name}.log"),
                                data={"cell": cell.as_data()})
            say(f"=== {step.name}: started (log: {step.log_path})")
            tree, basetools = trees[cell.release.suite]
            try:
                _run_cell(cell, tree, basetools, cell_work, jobs, timeout, step)
            except Exception as error:  # a crash of the harness still counts, and shows where
                step.say(traceback.format_exc())
                step.crashed = f"stopped: {error}"
            return step

        futures = [pool.submit(start, cell) for cell in runnable]
        ended = []
        for future in concurrent.futures.as_completed(futures):
            step = future.result()
            step.finish()
            ended.append(step)
            with open(step.log_path, encoding="utf-8", errors="replace") as handle:
                text = handle.read()
            say()
            say(f"=== {step.name}: {'passed' if step.failed == 0 else 'FAILED'} in {step.seconds:.0f} s "
                f"(log: {step.log_path})")
            say("\n".join("  " + line for line in text.rstrip("\n").split("\n")))
    # The table follows the matrix's order, whatever order the cells ended in.
    steps += sorted(ended, key=lambda step: runnable.index(_cell_of(step, runnable)))
    return _close(steps, started, results_json, say, work)


def _close(steps, started, results_json, say, work):
    seconds = time.monotonic() - started
    passed, failed = results.totals(steps)
    say()
    say(f"== EDK II steps: {passed} passed, {failed} failed, in {seconds:.0f} s")
    results.summary(steps, say.out)
    for step in steps:
        if step.failed and step.log_path:
            say(f"== why, from {step.log_path}:")
            for line in _why(step):
                say("   " + line)
    results_json = results_json or os.path.join(work, "results.json")
    results.write_json(results_json, steps, seconds)
    say(f"== results as data: {results_json}")
    return steps, 0 if failed == 0 else 1
