#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Boot an OVMF built with the platform attribute defaults driver in its
firmware volume, headless under QEMU, and check what the driver does there.

The disk is a FAT folder with the Shell built with OVMF as
\\EFI\\BOOT\\BOOTX64.EFI (this OVMF waits at its boot manager otherwise), the
query command and a startup.nsh that runs a few lookups and powers off.
OVMF's own DEBUG output, the driver's traces with it, comes from I/O port
0x402; the Shell's console from COM1. Checked:

- the DXE dispatcher started the sample board module, the driver and the
  sample table provider from the firmware volume, in that order, before
  the boot manager;
- each one's traces while it ran, exactly;
- the answers of the lookups (an override hit, a SKU's own value, an
  all-SKU value, another namespace, a miss) and the driver's traces of each,
  exactly.

Usage: boot-and-check.py --build-dir BUILD/OvmfX64/DEBUG_GCC --work-dir DIR [--timeout S]
Prints one line per check and the boot figures; exits 1 when a check fails.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "Tests", "Firmware"))
sys.dont_write_bytecode = True  # no __pycache__ in the clone
import expected_traces  # noqa: E402
import ovmf_qemu  # noqa: E402

SETUP = "3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36"
SERVER = "B5D14C92-2E7A-4F63-9C08-61A3E7F4D25B"
PRODUCT = "Ondrix shelf K21 A"
SKU = "0x2"

# The sample table provider's table on SKU 2, as the driver's searches trace it.
SKU_2_TABLE = [*expected_traces.sku_table("Only", "2", SETUP), "Start checking attributes for SKU 2.",
               "Attribute: Turbo, with Default Disabled."]
SETUP_ALL_TABLE = [*expected_traces.sku_table("All", "0", SETUP), "Start checking attributes for SKU 0.",
                   "Attribute: Turbo, with Default Enabled."]
SERVER_ALL_TABLE = expected_traces.sku_table("All", "0", SERVER)
NEXT = expected_traces.NEXT_ATTRIBUTE
NEXT_SKU = expected_traces.NEXT_SKU

# (namespace, name, the console lines of the answer, the driver's traces) as
# the sample table provider's table and the override give them for PRODUCT on
# SKU 2. The override answers before any table is searched.
LOOKUPS = [
    (SETUP, "CECriticalSEL", ["  Status: Success", "  Size:   16 bytes", '  Value:  "Enabled"'],
     [line for line in expected_traces.request_lines(PRODUCT, listed=True) if line != ""]),
    (SETUP, "Turbo", ["  Status: Success", "  Size:   18 bytes", '  Value:  "Disabled"'],
     [expected_traces.ENTERED, *expected_traces.searching("Turbo", "2", SETUP), *SKU_2_TABLE,
      "Found Turbo default value Disabled.", expected_traces.SUCCESS_EXIT]),
    (SETUP, "PcieAspm", ["  Status: Success", "  Size:   10 bytes", '  Value:  "Auto"'],
     [expected_traces.ENTERED, *expected_traces.searching("PcieAspm", "2", SETUP), *SKU_2_TABLE, NEXT, NEXT_SKU,
      *SETUP_ALL_TABLE, NEXT, "Attribute: PcieAspm, with Default Auto.", "Found PcieAspm default value Auto.",
      expected_traces.SUCCESS_EXIT]),
    (SERVER, "WatchdogTimer", ["  Status: Success", "  Size:   16 bytes", '  Value:  "Enabled"'],
     [expected_traces.ENTERED, *expected_traces.searching("WatchdogTimer", "2", SERVER),
      *expected_traces.sku_table("Only", "2", SETUP), NEXT_SKU,
      *expected_traces.sku_table("All", "0", SETUP), NEXT_SKU, *SERVER_ALL_TABLE,
      "Start checking attributes for SKU 0.", "Attribute: WatchdogTimer, with Default Enabled.",
      "Found WatchdogTimer default value Enabled.", expected_traces.SUCCESS_EXIT]),
    (SETUP, "WatchdogTimer", ["  Status: Not Found"],
     [expected_traces.ENTERED, *expected_traces.searching("WatchdogTimer", "2", SETUP), *SKU_2_TABLE, NEXT,
      NEXT_SKU, *SETUP_ALL_TABLE, NEXT, "Attribute: PcieAspm, with Default Auto.", NEXT,
      "Attribute: SerialRedirection, with Default Disabled.", NEXT,
      "Attribute: CECriticalSEL, with Default Disabled.", NEXT, NEXT_SKU, *SERVER_ALL_TABLE, NEXT_SKU,
      expected_traces.NOT_FOUND_EXIT]),
]

# The modules as the DXE dispatcher starts them, each with its file GUID and
# the lines it prints while its entry runs.
MODULES = [
    ("PlatformInfoSample", "7A41C3E2-58D6-4F0B-9E27-B3C8D1A5F604", [
        "PlatformInfoSample: identity from the build-time settings "
        "(PcdPlatformInfoSampleProductName, PcdPlatformInfoSampleSkuId)",
        f'PlatformInfoSample: product "{PRODUCT}", SKU {SKU}: Success',
    ]),
    ("ZelkPlatformAttributeDefaultsDxe", "8E3B7A52-1C4D-4F0E-B96A-2D5C7F1E3A90",
     expected_traces.EVENT_PATH_LOAD),
    ("SampleTableProvider", "C4E9A1B7-3D62-4F85-8A0E-5B7F2C9D1E43", [
        "SampleTableProvider: registered 3 SKU tables: Success",
        *expected_traces.DELAYED_INSTALL,
        "SampleTableProvider: signalled the publish group: Success",
    ]),
]

# Our modules' own lines on port 0x402: the driver's traces and the samples'
# lines, which name their module. Whatever else the firmware prints around
# them (the DXE core's image and protocol lines, and warnings that differ from
# release to release) is not ours to check.
OWN_PREFIXES = tuple(f"{name}: " for name, _, _ in MODULES)
IMAGE_LOAD = re.compile(r"Loading driver at 0x[0-9A-F]+ EntryPoint=0x[0-9A-F]+ (\S+)\.efi")


def prepare_disk(disk, build_dir):
    os.makedirs(os.path.join(disk, "EFI", "BOOT"))
    shutil.copyfile(os.path.join(build_dir, "X64", "Shell.efi"), os.path.join(disk, "EFI", "BOOT", "BOOTX64.EFI"))
    shutil.copyfile(os.path.join(build_dir, "X64", "ZelkDefaultsQuery.efi"), os.path.join(disk, "ZelkDefaultsQuery.efi"))
    script = ["@echo -off", "fs0:"]
    script += [f"ZelkDefaultsQuery.efi {namespace} {name}" for namespace, name, _, _ in LOOKUPS]
    script += ["reset -s", ""]
    with open(os.path.join(disk, "startup.nsh"), "w", encoding="ascii", newline="\r\n") as startup:
        startup.write("\n".join(script))


def read_text(path):
    if not os.path.exists(path):
        return ""
    with open(path, "rb") as log:
        return log.read().decode("latin-1")


def boot(work_dir, build_dir, timeout):
    """Boot; return (exit code or None, {milestone: seconds}, debug lines, console lines)."""
    disk = os.path.join(work_dir, "disk")
    prepare_disk(disk, build_dir)
    variables = os.path.join(work_dir, "OVMF_VARS.fd")
    shutil.copyfile(os.path.join(build_dir, "FV", "OVMF_VARS.fd"), variables)
    debug_log = os.path.join(work_dir, "debug.log")
    console_log = os.path.join(work_dir, "console.log")
    command = ovmf_qemu.qemu_command(os.path.join(build_dir, "FV", "OVMF_CODE.fd"), variables, disk,
                                     console_log, debug_log)
    # Milestones are seen by polling the logs while the machine runs.
    milestones = {"driver entry": ("debug", expected_traces.EVENT_PATH_LOAD[0]),
                  "Shell": ("console", "UEFI Interactive Shell")}
    seen = {}
    started = time.monotonic()
    with open(os.path.join(work_dir, "qemu.log"), "wb") as qemu_log:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=qemu_log, stderr=subprocess.STDOUT)
        exit_code = None
        while time.monotonic() - started < timeout:
            exit_code = process.poll()
            logs = {"debug": read_text(debug_log), "console": read_text(console_log)}
            for name, (channel, text) in milestones.items():
                if name not in seen and text in logs[channel]:
                    seen[name] = time.monotonic() - started
            if exit_code is not None:
                break
            time.sleep(0.05)
        if exit_code is None:
            process.kill()
            process.wait()
    seen["power off"] = time.monotonic() - started

    def lines(path):
        return [ovmf_qemu.ESCAPE_SEQUENCE.sub("", line).rstrip("\r") for line in read_text(path).split("\n")]

    return exit_code, seen, lines(debug_log), lines(console_log)


def is_own_line(line):
    if line.startswith(OWN_PREFIXES):
        return True
    return any(pattern.fullmatch(line) for pattern in expected_traces.DRIVER_TRACE_PATTERNS if pattern.pattern)


def entry_segments(debug_lines):
    """[(image name, our modules' lines printed while it was the last image loaded)]."""
    segments = []
    for line in debug_lines:
        loaded = IMAGE_LOAD.search(line)
        if loaded:
            segments.append((loaded.group(1), []))
        elif segments and is_own_line(line):
            segments[-1][1].append(line)
    return segments


def check_dispatch(debug_lines):
    """The three modules dispatched from the volume, in order, before the boot manager."""
    failures = []
    positions = []
    for name, file_guid, _ in MODULES:
        dispatch = f"Loading driver {file_guid}"
        try:
            at = debug_lines.index(dispatch)
        except ValueError:
            failures.append(f"{name} was not dispatched from the firmware volume (no {dispatch!r})")
            continue
        positions.append((at, name))
    bds = next((at for at, line in enumerate(debug_lines) if line.startswith("[Bds]")), None)
    if bds is None:
        failures.append("the boot manager never started (no [Bds] line)")
    for at, name in positions:
        if bds is not None and at > bds:
            failures.append(f"{name} was dispatched after the boot manager started")
    order = [name for _, name in sorted(positions)]
    if not failures and order != [name for name, _, _ in MODULES]:
        failures.append(f"dispatched in the order {order}")
    return failures


def check_entries(segments):
    failures = []
    for name, _, expected in MODULES:
        printed = [lines for image, lines in segments if image == name]
        if len(printed) != 1:
            failures.append(f"{name} was loaded {len(printed)} times")
            continue
        got = printed[0]
        if got != expected:
            failures.append(f"{name}'s entry traced {got!r}, expected {expected!r}")
    return failures


def check_answers(console_lines, segments):
    failures = []
    position = 0
    for namespace, name, answer, _ in LOOKUPS:
        try:
            position = console_lines.index(f"{namespace} {name}", position) + 1
        except ValueError:
            failures.append(f"lookup {name} in {namespace}: no answer, or out of order")
            return failures
        got = console_lines[position:position + len(answer)]
        if got != answer:
            failures.append(f"lookup {name} in {namespace}: answered {got!r}, expected {answer!r}")
    queries = [lines for image, lines in segments if image == "ZelkDefaultsQuery"]
    if len(queries) != len(LOOKUPS):
        failures.append(f"the query command ran {len(queries)} times, not {len(LOOKUPS)}")
        return failures
    for (namespace, name, _, expected), printed in zip(LOOKUPS, queries):
        if printed != expected:
            failures.append(f"lookup {name} in {namespace} traced {printed!r}, expected {expected!r}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True, help="Build/OvmfX64/DEBUG_<TOOLCHAIN>")
    parser.add_argument("--work-dir", required=True, help="a new folder for the disk and the logs")
    parser.add_argument("--timeout", type=float, default=180.0, help="seconds before QEMU is killed")
    arguments = parser.parse_args()

    shutil.rmtree(arguments.work_dir, ignore_errors=True)
    os.makedirs(arguments.work_dir)
    exit_code, seen, debug_lines, console_lines = boot(arguments.work_dir, arguments.build_dir, arguments.timeout)
    segments = entry_segments(debug_lines)

    checks = [
        ("QEMU powered off", [] if exit_code == 0 else
         [f"QEMU still running after {arguments.timeout:.0f} s: killed" if exit_code is None
          else f"QEMU exited with {exit_code}"]),
        ("dispatched from the firmware volume: sample board module, driver, table provider",
         check_dispatch(debug_lines)),
        ("traces of each entry", check_entries(segments)),
        ("answers of the lookups and their traces", check_answers(console_lines, segments)),
    ]
    status = 0
    for name, failures in checks:
        print(f"  {'ok  ' if not failures else 'FAIL'} {name}")
        for failure in failures:
            print(f"       {failure}")
        status |= bool(failures)
    figures = ", ".join(f"{name} {seconds:.1f} s" for name, seconds in seen.items())
    print(f"  boot (from power-on): {figures}")
    if status:
        print(f"  logs: {arguments.work_dir}/debug.log (port 0x402), {arguments.work_dir}/console.log (COM1)")
    return status


if __name__ == "__main__":
    sys.exit(main())
