# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The firmware scenarios' runner (Tests/Firmware/run-scenario.py) reads the
application's results on the serial port: a FAIL line, a summary that does
not match the lines received, or no summary at all fails the scenario."""

import importlib.util
import os

import pytest

from conftest import ROOT

_SPEC = importlib.util.spec_from_file_location("run_scenario", os.path.join(ROOT, "Tests", "Firmware", "run-scenario.py"))
run_scenario = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(run_scenario)


@pytest.mark.parametrize("results, failures", [
    (["PASS a", "PASS b", "DONE passed=2 failed=0"], []),
    (["PASS a", "FAIL b: got 3", "DONE passed=1 failed=1"], ["FAIL b: got 3"]),
    (["PASS a", "DONE passed=2 failed=0"],
     ["summary 'DONE passed=2 failed=0' does not match the 1 PASS and 0 FAIL lines received"]),
    (["PASS a"], ["no summary line: the application did not finish"]),
])
def test_the_results_decide(results, failures):
    assert run_scenario.check_results(results)[1] == failures


def test_the_serial_port_splits_into_steps_and_results():
    serial = "\x1b[2JBdsDxe: starting\r\n\r\n@@ZELK-STEP entry\r\nPlatform Attribute Defaults Loading ....\r\n" \
             "\r\n@@ZELK-RESULT PASS entry\r\n\r\n@@ZELK-STEP end\r\n\r\n@@ZELK-RESULT DONE passed=1 failed=0\r\n"
    steps, results = run_scenario.split_serial(serial)
    assert steps == [("entry", ["Platform Attribute Defaults Loading ...."]), ("end", [""])]
    assert results == ["PASS entry", "DONE passed=1 failed=0"]


def test_a_release_image_that_traces_fails():
    steps = [("entry", ["Platform Attribute Defaults Loading ...."]), ("end", [])]
    assert run_scenario.check_traces("event-path", "release", steps) == [
        "step entry: a release image traced ['Platform Attribute Defaults Loading ....']"]
