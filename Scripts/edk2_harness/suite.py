# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The whole test command (Scripts/run-tests.sh): the host suites in their
configurations on real MdePkg (HOST_PRESETS), the checks of the tree and of
the harness itself, then the EDK II matrix (run.py); each check counts in the
closing `Total: N passed, N failed`; every step and check also goes to
build/test-results.json (the EDK II part's alone to build/edk2-ci/results.json).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from . import checks, host, matrix, package, results, run

# The host suites run on MdePkg of the newer pinned EDK II release, and once
# more (debug and release) on the older one, so that the driver's sources are
# held to both; the driver's own suites once more with a fixed debug level
# without DEBUG_ERROR.
HOST_PRESETS = ["host-debug", "host-debug-bookworm", "host-release", "host-release-bookworm",
                "host-debug-fixed-level", "host-asan"]

_PYTEST_COUNT = re.compile(r"(\d+) (passed|failed|errors?)\b")


def pytest_command():
    """Debian's pytest (python3-pytest), which runs under Debian's python3."""
    return [shutil.which("pytest-3") or "pytest-3", "-p", "no:cacheprovider", "-q",
            os.path.join(package.ROOT, "Scripts", "Tests")]


def pytest_counts(text):
    """(passed, failed) from pytest's closing line, None when there is none."""
    closing = [line for line in text.splitlines() if re.search(r"\b(passed|failed|errors?)\b.* in [0-9.]+s", line)]
    if not closing:
        return None
    counts = {"passed": 0, "failed": 0}
    for number, what in _PYTEST_COUNT.findall(closing[-1]):
        counts["passed" if what == "passed" else "failed"] += int(number)
    return counts["passed"], counts["failed"]


def _host_preset(preset, jobs, say):
    step = results.Step(preset, stream=sys.stdout)
    say(f"=== {preset}: configure and build")
    for command in (["cmake", "--preset", preset], ["cmake", "--build", "--preset", preset, "-j", str(jobs)]):
        if subprocess.run(command, stdout=subprocess.DEVNULL if "--build" not in command else None,
                          check=False, cwd=package.ROOT).returncode != 0:
            say(f"error: {' '.join(command)} failed")
            step.check(f"{preset} configure and build", False)
            step.finish()
            return step
    say(f"=== {preset}: test")
    tested = subprocess.run(["ctest", "--preset", preset, "-j", str(jobs)], capture_output=True, text=True,
                            check=False, cwd=package.ROOT)
    text = tested.stdout + tested.stderr
    if tested.returncode != 0:
        # Show what failed, with its output.
        say(text)
    else:
        say("\n".join(line for line in text.splitlines()
                      if re.match(r"^(Label Time Summary|[a-z]+ +=|Total Test time)", line)))
    counts = checks.ctest_counts(text)
    if counts is None:
        say(f"error: {preset} ran no test")
        step.check(f"{preset} ran its tests", False)
    else:
        step.record(preset, *counts)
    step.finish()
    say(f"=== {preset}: {step.seconds:.0f} s")
    return step


def _one_check(title, command, say):
    """A command that counts as one check."""
    say(f"=== {title}")
    step = results.Step(title, stream=sys.stdout)
    ok = subprocess.run(command, cwd=package.ROOT, check=False).returncode == 0
    step.check(title, ok)
    step.finish()
    say(f"=== {'passed' if ok else 'FAILED'} in {step.seconds:.0f} s")
    return step


def _harness_tests(say):
    """The harness's own tests, each of pytest's tests one check."""
    title = "harness: obtaining, workspaces, builds, boots and checks of the EDK II harness, with planted faults"
    say(f"=== {title}")
    step = results.Step("harness tests", stream=sys.stdout)
    with tempfile.TemporaryFile("w+", encoding="utf-8") as log:
        subprocess.run(pytest_command(), cwd=package.ROOT, stdout=log, stderr=subprocess.STDOUT, check=False,
                       env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        log.seek(0)
        text = log.read()
    say(text.rstrip("\n"))
    counts = pytest_counts(text)
    if counts is None:
        step.check("pytest ran the harness's tests", False)
    else:
        step.record("harness tests", *counts)
    step.finish()
    say(f"=== {'passed' if step.failed == 0 else 'FAILED'} in {step.seconds:.0f} s")
    return step


def _ci_checks(say):
    """EDK II's CI checks (edk2's .pytool/Plugin set) on the package,
    configured by its .ci.yaml, under Debian's Python for its modules; each
    check counts ("PASSED FAILED NAME" lines in its results file)."""
    say("=== EDK II CI checks: line endings, ECC, spelling, Markdown, package structure")
    step = results.Step("EDK II CI checks", stream=sys.stdout)
    results_file = os.path.join(package.ROOT, "build", "edk2-ci-checks", "results.txt")
    os.makedirs(os.path.dirname(results_file), exist_ok=True)
    open(results_file, "w", encoding="utf-8").close()
    checked = subprocess.run(["/usr/bin/python3", "Scripts/Edk2CiChecks", "--results", results_file],
                             cwd=package.ROOT, check=False)
    with open(results_file, encoding="utf-8") as handle:
        for line in handle:
            passed, failed, name = line.rstrip("\n").split(" ", 2)
            step.record(name, int(passed), int(failed))
    if checked.returncode != 0 and step.checks and not step.failed:
        step.check(f"the EDK II CI checks exited with {checked.returncode}", False)
    if not step.checks:
        say("error: the EDK II CI checks recorded no result")
    step.finish()
    say(f"=== EDK II CI checks: {step.seconds:.0f} s")
    return step


def main():
    def say(text=""):
        print(text, flush=True)

    # The harness's own tests link small modules with both tool chains, and
    # with each architecture's cross compiler.
    cross = [name for architecture in matrix.ARCHITECTURES.values() for name in architecture.build_packages]
    if not host.require_packages(host.package_list("BUILD") + host.package_list("FIRMWARE") +
                                 host.package_list("CI_CHECK") + host.tool_chain_packages(["GCC", "CLANGPDB"]) +
                                 cross):
        return 1
    begun = time.monotonic()
    jobs = host.cores()
    steps = [_host_preset(preset, jobs, say) for preset in HOST_PRESETS]
    steps.append(_one_check("rooms: includes between the rooms, no system header in code that ships, SPDX lines",
                            [sys.executable, "Scripts/check-rooms.py"], say))
    steps.append(_harness_tests(say))
    steps.append(_one_check("static analysis: clang-tidy on the driver, its hook libraries and the public headers",
                            ["Scripts/run-clang-tidy.sh", "build/host-debug"], say))

    steps.append(_ci_checks(say))

    # Real EDK II: the matrix of releases, tool chains, targets, platforms
    # and architectures; each of its checks counts.
    say("=== EDK II: the package (X64, AARCH64, RISCV64), OVMF and ArmVirtQemu built with real EDK II releases, "
        "and booted")
    started = time.monotonic()
    edk2_steps, _ = run.run_matrix(matrix.cells(user_tree=bool(os.environ.get("EDK2_DIR"))))
    say(f"=== EDK II: {time.monotonic() - started:.0f} s")
    steps += edk2_steps

    passed, failed = results.totals(steps)
    results.write_json(os.path.join(package.ROOT, "build", "test-results.json"), steps, time.monotonic() - begun)
    say()
    say(f"Total: {passed} passed, {failed} failed")
    return 0 if failed == 0 else 1
