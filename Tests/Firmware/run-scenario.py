#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Boot one firmware test scenario in UEFI firmware under QEMU and check what it reports.

The firmware is Debian's for the image's architecture: OVMF on x64, AAVMF
(ArmVirtQemu) on AArch64, and on RISC-V64 Debian 13's RISC-V virt firmware
(Scripts/edk2_harness/matrix.py's ARCHITECTURES). The ESP of the boot is a folder: the test application
as \\EFI\\BOOT\\BOOTX64.EFI, BOOTAA64.EFI or BOOTRISCV64.EFI (the firmware's
boot manager starts it at once), the driver image under test
as \\EFI\\Zelk\\ZelkPlatformAttributeDefaultsDxe.efi, the sample table provider
(when given) as \\EFI\\Zelk\\SampleTableProvider.efi, the scenario's name in
\\zelk-scenario.txt, and in \\zelk-debug-mask.txt whether the driver image
carries the debug mask protocol (the package .dsc's images, built with
MdePkg's base DebugPrintErrorLevelLib, do not; a platform that links
MdeModulePkg's DXE instance installs it). QEMU ends when the
application powers the machine off; a hard timeout guards against a hang.

The serial port carries it all: the firmware's console (with terminal escape
sequences), the application's step markers, the driver's traces, and the
application's results, each on a line of its own after the "@@ZELK-RESULT "
prefix: one "PASS name" or "FAIL name: details" line per check and a final
"DONE passed=N failed=M". In the debug configuration every trace line between markers must be
one the driver (or the sample table provider) can emit, and the steps listed in expected_traces.py must
carry exactly the lines listed there; in the release configuration no step
may carry any trace at all.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Scripts"))
import expected_traces  # noqa: E402
from edk2_harness import boot, matrix  # noqa: E402

DRIVER_ESP_PATH = os.path.join("EFI", "Zelk", "ZelkPlatformAttributeDefaultsDxe.efi")
SAMPLE_PROVIDER_ESP_PATH = os.path.join("EFI", "Zelk", "SampleTableProvider.efi")
MARKER = "@@ZELK-STEP "
RESULT = "@@ZELK-RESULT "


def prepare_esp(esp, architecture, app, driver, sample_provider, scenario, debug_mask):
    os.makedirs(os.path.join(esp, "EFI", "BOOT"))
    os.makedirs(os.path.join(esp, "EFI", "Zelk"))
    shutil.copyfile(app, os.path.join(esp, "EFI", "BOOT", architecture.boot_file))
    shutil.copyfile(driver, os.path.join(esp, DRIVER_ESP_PATH))
    if sample_provider:
        shutil.copyfile(sample_provider, os.path.join(esp, SAMPLE_PROVIDER_ESP_PATH))
    with open(os.path.join(esp, "zelk-scenario.txt"), "w", encoding="ascii") as scenario_file:
        scenario_file.write(scenario + "\n")
    with open(os.path.join(esp, "zelk-debug-mask.txt"), "w", encoding="ascii") as debug_mask_file:
        debug_mask_file.write(debug_mask + "\n")


def boot_scenario(work_dir, esp, architecture, timeout):
    """Boot the ESP; return (exit code or None on timeout, seconds, serial log)."""
    variables = boot.private_variables(architecture.firmware_vars, work_dir)
    serial_log = os.path.join(work_dir, "serial.log")
    command = boot.qemu_command(architecture, architecture.firmware_code, variables, esp, serial_log)
    exit_code, seconds, _ = boot.run(command, work_dir, timeout)
    return exit_code, seconds, boot.read_text(serial_log)


def split_serial(serial_text):
    """Cut the serial log into the steps' traces ([(step, lines)], in marker
    order, escape sequences removed) and the result lines."""
    lines = [boot.ESCAPE_SEQUENCE.sub("", line).rstrip("\r") for line in serial_text.split("\n")]
    steps = []
    results = []
    for line in lines:
        marker = line.find(MARKER)
        result = line.find(RESULT)
        # Each marker and result opens with a line end of its own: that empty
        # line belongs to it, not to the step's traces.
        if (marker >= 0 or result >= 0) and steps and steps[-1][1] and steps[-1][1][-1] == "":
            steps[-1][1].pop()
        if marker >= 0:
            steps.append((line[marker + len(MARKER):].strip(), []))
        elif result >= 0:
            results.append(line[result + len(RESULT):])
        elif steps:
            steps[-1][1].append(line)
    return steps, results


def check_traces(scenario, config, steps):
    """Return the trace failures."""
    failures = []
    seen = {}
    for name, lines in steps:
        if name in seen:
            failures.append(f"step {name} marked twice")
        seen[name] = lines
    if "end" not in seen:
        failures.append("the application never reached its end marker")

    for name, lines in steps:
        if config == "release":
            printed = [line for line in lines if line.strip()]
            if printed:
                failures.append(f"step {name}: a release image traced {printed!r}")
            continue
        for line in lines:
            if not any(pattern.fullmatch(line) for pattern in expected_traces.TRACE_PATTERNS):
                failures.append(f"step {name}: not a driver trace line: {line!r}")

    if config == "debug":
        for name, expected in expected_traces.EXPECTED_STEPS.get(scenario, {}).items():
            if name not in seen:
                failures.append(f"step {name}: never reached")
            elif seen[name] != expected:
                failures.append(f"step {name}: traces differ\n" + describe_difference(expected, seen[name]))
    return failures


def describe_difference(expected, actual):
    lines = []
    for index in range(max(len(expected), len(actual))):
        want = expected[index] if index < len(expected) else "<nothing>"
        got = actual[index] if index < len(actual) else "<nothing>"
        lines.append(f"    {'  ' if want == got else '!!'} expected {want!r}\n       got      {got!r}")
    return "\n".join(lines)


def check_results(result_lines):
    """Return (passed checks, failures) from the result lines."""
    failures = []
    passes = []
    done = None
    for line in result_lines:
        if line.startswith("PASS "):
            passes.append(line[5:])
        elif line.startswith("FAIL "):
            failures.append(line)
        elif line.startswith("DONE "):
            done = re.fullmatch(r"DONE passed=(\d+) failed=(\d+)", line)
    if done is None:
        failures.append("no summary line: the application did not finish")
    elif (int(done.group(1)), int(done.group(2))) != (len(passes), len(failures)):
        failures.append(f"summary {done.group(0)!r} does not match the {len(passes)} PASS "
                        f"and {len(failures)} FAIL lines received")
    if not passes:
        failures.append("no check passed")
    return passes, failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenario", required=True)
    parser.add_argument("--config", choices=("debug", "release"), required=True)
    parser.add_argument("--arch", choices=sorted(matrix.ARCHITECTURES), default="X64",
                        help="the images' architecture, which picks the firmware and QEMU (default: X64)")
    parser.add_argument("--app", required=True, help="the test application image")
    parser.add_argument("--driver", required=True, help="the driver image under test")
    parser.add_argument("--sample-provider", help="the sample table provider image, for the scenarios that start it")
    parser.add_argument("--debug-mask", choices=("installed", "absent"), default="absent",
                        help="whether the driver image carries the debug mask protocol (default: absent)")
    parser.add_argument("--work-dir", help="folder for the ESP and logs (default: a new temporary folder)")
    parser.add_argument("--timeout", type=float, default=120.0, help="seconds before QEMU is killed")
    arguments = parser.parse_args()

    architecture = matrix.ARCHITECTURES[arguments.arch]
    missing = boot.missing_firmware(architecture)
    for message in missing:
        print(message, file=sys.stderr)
    if missing:
        return 1

    if arguments.work_dir:
        work_dir = arguments.work_dir
        shutil.rmtree(work_dir, ignore_errors=True)
        os.makedirs(work_dir)
    else:
        work_dir = tempfile.mkdtemp(prefix=f"zelk-{arguments.scenario}-")
    esp = os.path.join(work_dir, "esp")
    prepare_esp(esp, architecture, arguments.app, arguments.driver, arguments.sample_provider, arguments.scenario,
                arguments.debug_mask)

    exit_code, seconds, serial_text = boot_scenario(work_dir, esp, architecture, arguments.timeout)
    if exit_code is None and MARKER not in serial_text and RESULT not in serial_text:
        # The firmware hung before it started the application, so before the
        # image under test was loaded (seen once in some 160 AAVMF boots under
        # TCG on a loaded machine: its banner, then nothing): boot once more.
        print(f"the firmware hung before it started the test application ({seconds:.0f} s, "
              f"{len(serial_text)} bytes on the serial port): booting once more")
        os.replace(os.path.join(work_dir, "serial.log"), os.path.join(work_dir, "serial-hung.log"))
        exit_code, seconds, serial_text = boot_scenario(work_dir, esp, architecture, arguments.timeout)

    failures = []
    if exit_code is None:
        failures.append(f"QEMU still running after {arguments.timeout:.0f} s: killed")
    elif exit_code != 0:
        failures.append(f"QEMU exited with {exit_code}")
    steps, result_lines = split_serial(serial_text)
    passes, result_failures = check_results(result_lines)
    failures += result_failures
    failures += check_traces(arguments.scenario, arguments.config, steps)

    print(f"scenario {arguments.scenario} ({arguments.arch}, {arguments.config}): boot took {seconds:.1f} s, "
          f"{len(passes)} checks passed, {len(steps)} steps traced; logs in {work_dir}")
    for line in result_lines:
        if line.startswith("INFO "):
            print("  " + line)
    if failures:
        print("FAILED:")
        for failure in failures:
            print("  " + failure)
        print("--- results (serial port) ---")
        print("\n".join(result_lines))
        print("--- traces by step (serial port) ---")
        for name, lines in steps:
            print(f"[{name}]")
            for line in lines:
                print("    " + line)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
