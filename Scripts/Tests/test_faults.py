# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""A planted fault of each kind fails its check, and the run with it: a
failed build, a warning on our sources, C++ run-time support in an image, a
tree that a build changed, a failed boot line."""

import os
import subprocess

import pytest

from conftest import ROOT
from edk2_harness import cells, matrix, platform, results, run, workspace

X64 = matrix.ARCHITECTURES["X64"]


def package_cell(tree, tmp_path):
    step = results.Step("cell", log_path=str(tmp_path / "cell.log"))
    basetools = workspace.build_basetools(tree, 1, step.say)
    images = cells.package_cell(step, tree, matrix.USER_RELEASE, X64, "GCC", "DEBUG", str(tmp_path / "work"), 1,
                                basetools, run_tests=False)
    step.finish()
    with open(step.log_path, encoding="utf-8") as log:
        return step, images, log.read()


def failed_checks(step):
    return [check.name for check in step.checks if check.failed]


def test_a_clean_stand_in_build_passes_every_check(stand_in_tree, tmp_path):
    step, images, log = package_cell(stand_in_tree, tmp_path)
    assert failed_checks(step) == [], log
    assert [check.name for check in step.checks] == ["build GCC5-DEBUG", "no C++ run-time support GCC5-DEBUG",
                                                     "tree unchanged"]
    assert sorted(os.listdir(images)) == sorted(cells.package.images())
    assert "this tree names" not in log and "-t GCC5" in log


@pytest.mark.parametrize("fault, failed, said", [
    ("fail", ["build GCC5-DEBUG"], "error 7000: Failed to execute command"),
    ("warn", ["build GCC5-DEBUG"], "the compiler warned on our sources"),
    ("runtime", ["no C++ run-time support GCC5-DEBUG"], "C++ run-time support linked in: "),
    ("touch-tree", ["tree unchanged"], "> "),
])
def test_a_planted_fault_fails_its_check(stand_in_tree, tmp_path, monkeypatch, fault, failed, said):
    monkeypatch.setenv("FAKE_BUILD", fault)
    step, _, log = package_cell(stand_in_tree, tmp_path)
    assert failed_checks(step) == failed, log
    assert said in log
    if fault == "touch-tree":
        assert "MdePkg/touched.txt" in log


def test_a_failed_platform_build_fails_both_orders_and_the_command(stand_in_tree, tmp_path, monkeypatch):
    monkeypatch.setenv("FAKE_BUILD", "fail")
    completed = subprocess.run([os.path.join(ROOT, "Scripts", "build-ovmf-with-driver.sh"), stand_in_tree, "GCC",
                                "--work-dir", str(tmp_path / "ovmf")], capture_output=True, text=True, check=False)
    assert completed.returncode == 1, completed.stdout + completed.stderr
    assert "== FAILED" in completed.stdout
    assert "error: the OVMF build failed" in completed.stdout
    assert "error: no OVMF driver-first: its modules did not build" in completed.stdout
    # The tree's own platform files stay as they were; the workspace has the changed ones.
    with open(os.path.join(stand_in_tree, "OvmfPkg", "OvmfPkgX64.fdf"), encoding="utf-8") as fdf:
        assert "ZELK_DRIVER_FIRST" not in fdf.read()
    with open(tmp_path / "ovmf" / "workspace" / "OvmfPkg" / "OvmfPkgX64.fdf", encoding="utf-8") as fdf:
        assert "!if $(ZELK_DRIVER_FIRST) == TRUE" in fdf.read()


def test_a_failed_cell_fails_the_run_and_counts_in_its_results(stand_in_tree, tmp_path, monkeypatch):
    monkeypatch.setenv("FAKE_BUILD", "fail")
    monkeypatch.setenv("EDK2_DIR", stand_in_tree)
    chosen = matrix.cells(platforms=["package"], architectures=["X64"], tool_chains=["GCC"], targets=["DEBUG"],
                          user_tree=True)
    with open(tmp_path / "out.txt", "w", encoding="utf-8") as out:
        steps, status = run.run_matrix(chosen, work=str(tmp_path / "ci"), out=out, machine_cores=2)
    assert status == 1
    assert results.read_totals(str(tmp_path / "ci" / "results.json")) == results.totals(steps)
    assert [(step.name, step.failed) for step in steps] == [("obtain EDK II user", 0), (run.cell_title(chosen[0]), 1)]
    assert "FAILED" in (tmp_path / "out.txt").read_text()


def test_a_step_that_stops_before_counting_counts_as_failed():
    step = results.Step("stopped", stream=open(os.devnull, "w", encoding="utf-8"))
    step.crashed = "stopped: KeyError"
    step.finish()
    assert (step.passed, step.failed) == (0, 1)


# The answer file that ZelkDefaultsQuery.efi -f prints, its lines as the
# console carries them (their values do not matter here: see below).
NAMES_RUN_ANSWERS = ["zelk-answers 1", "zelk-platform sku 0x2 product Ondrix shelf K21 A",
                     "zelk-answer 3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36 0x0 10 4100750074006F000000 PcieAspm",
                     "zelk-answers-end 1"]


@pytest.fixture(autouse=True)
def answers_verified_by_a_stand_in(monkeypatch):
    """zelk-defaults verify has tests of its own, and the cells run it: here
    it stands in, to show that the boot's checks hand it the console and
    report what it finds."""
    def verify(console_log):
        with open(console_log, encoding="latin-1") as console:
            return [] if NAMES_RUN_ANSWERS[-1] in console.read().split("\n") else ["no answers"]
    monkeypatch.setattr(platform.firmware_answers, "verify", verify)


def _platform_boot_logs():
    """The debug port's and the console's lines of a boot that does all it should."""
    modules = platform.dispatched_modules()
    debug = [f"Loading driver {guid}" for _, guid, _ in modules]
    for name, _, lines in modules:
        debug += [f"Loading driver at 0x0000F000 EntryPoint=0x0000F100 {name}.efi", *lines]
    debug.append("[Bds] Entry...")
    console = []
    for namespace, name, answer, traces in platform.LOOKUPS:
        debug += ["Loading driver at 0x0000E000 EntryPoint=0x0000E100 ZelkDefaultsQuery.efi", *traces]
        console += [f"{namespace} {name}", *answer]
    debug.append("Loading driver at 0x0000E000 EntryPoint=0x0000E100 ZelkDefaultsQuery.efi")
    console += NAMES_RUN_ANSWERS
    return debug, console


def test_a_platform_boot_that_does_all_it_should_passes():
    debug, console = _platform_boot_logs()
    assert [failures for _, failures in platform.boot_checks(0, 180, debug, console)] == [[], [], [], [], []]


@pytest.mark.parametrize("plant, check", [
    (lambda debug, console: (debug, console[:-len(NAMES_RUN_ANSWERS) - 1] + NAMES_RUN_ANSWERS),
     "answers of the lookups and their traces"),
    (lambda debug, console: (debug, console[:-len(NAMES_RUN_ANSWERS)]),
     "every name of the sample table: the firmware agrees with the table (zelk-defaults verify)"),
    (lambda debug, console: ([line for line in debug if "delayed protocol install" not in line], console),
     "traces of each entry"),
    (lambda debug, console: ([line for line in debug if not line.startswith("[Bds]")], console),
     "dispatched from the firmware volume: sample board module, driver, table provider"),
])
def test_a_failed_boot_line_fails_its_check(plant, check):
    debug, console = plant(*_platform_boot_logs())
    failing = [name for name, failures in platform.boot_checks(0, 180, debug, console) if failures]
    assert failing == [check]


def test_a_boot_that_did_not_power_off_fails():
    debug, console = _platform_boot_logs()
    checks = dict(platform.boot_checks(None, 180, debug, console))
    assert checks["QEMU powered off"] == ["QEMU still running after 180 s: killed"]
