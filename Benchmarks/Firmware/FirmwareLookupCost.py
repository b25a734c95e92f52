#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Boot the firmware test application's lookup-cost scenario on each folder
of images in OVMF under QEMU with -icount shift=0, where the time-stamp
counter advances by one per instruction executed, and print the instructions
per attribute compared and per SKU table walked, each DEBUG variant against
the RELEASE one of its tool chain.

Each --config is TOOLCHAIN:VARIANT=FOLDER, the folder holding
ZelkFirmwareTestApp.efi and ZelkPlatformAttributeDefaultsDxe.efi of one
build; VARIANT RELEASE is the reference of its tool chain.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the checkout
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Scripts"))
from edk2_harness import boot as harness_boot, matrix  # noqa: E402

MACHINE = matrix.ARCHITECTURES["X64"]
# The application's results come on the serial port, each after this marker.
RESULT = "@@ZELK-RESULT "
COST_LINE = re.compile(r"^INFO COST (\S+) records=(\d+) count=(\d+)$", re.MULTILINE)
KINDS = (("attribute", "per attribute compared"), ("sku-table", "per SKU table walked"))


def boot(images, work_dir, timeout):
    """Boot one folder of images; return the application's result lines, one text."""
    shutil.rmtree(work_dir, ignore_errors=True)
    esp = os.path.join(work_dir, "esp")
    os.makedirs(os.path.join(esp, "EFI", "BOOT"))
    os.makedirs(os.path.join(esp, "EFI", "Zelk"))
    shutil.copyfile(os.path.join(images, "ZelkFirmwareTestApp.efi"),
                    os.path.join(esp, "EFI", "BOOT", MACHINE.boot_file))
    shutil.copyfile(os.path.join(images, "ZelkPlatformAttributeDefaultsDxe.efi"),
                    os.path.join(esp, "EFI", "Zelk", "ZelkPlatformAttributeDefaultsDxe.efi"))
    for name, text in (("zelk-scenario.txt", "lookup-cost"), ("zelk-debug-mask.txt", "absent")):
        with open(os.path.join(esp, name), "w", encoding="ascii") as settings:
            settings.write(text + "\n")
    variables = os.path.join(work_dir, "variables.fd")
    shutil.copyfile(MACHINE.firmware_vars, variables)
    serial = os.path.join(work_dir, "serial.log")
    command = harness_boot.qemu_command(MACHINE, MACHINE.firmware_code, variables, esp, serial)
    # One instruction, one nanosecond of virtual time: RDTSC counts instructions.
    command += ["-icount", "shift=0"]
    with open(os.path.join(work_dir, "qemu.log"), "wb") as log:
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                       timeout=timeout, check=True)
    with open(serial, "rb") as log:
        lines = log.read().decode("latin-1").split("\n")
    return "\n".join(line[line.find(RESULT) + len(RESULT):].rstrip("\r") for line in lines if RESULT in line)


def per_record(results_text):
    """{kind: instructions per record} from the scenario's COST lines."""
    counts = {}
    for kind, records, count in COST_LINE.findall(results_text):
        counts.setdefault(kind, []).append((int(records), int(count)))
    costs = {}
    for kind, _ in KINDS:
        pairs = sorted(counts.get(kind, []))
        if len(pairs) != 2:
            raise SystemExit(f"no two sizes measured for {kind}:\n{results_text}")
        (small, small_count), (large, large_count) = pairs
        costs[kind] = (large_count - small_count) / (large - small)
    return costs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--config", action="append", required=True, help="TOOLCHAIN:VARIANT=FOLDER")
    parser.add_argument("--work-dir", required=True, help="one folder per boot goes here")
    parser.add_argument("--timeout", type=float, default=600.0, help="seconds per boot")
    arguments = parser.parse_args()

    costs = {}
    for config in arguments.config:
        label, folder = config.split("=", 1)
        print(f"=== boot {label}", file=sys.stderr)
        text = boot(folder, os.path.join(arguments.work_dir, label.replace(":", "-")), arguments.timeout)
        if re.search(r"^FAIL ", text, re.MULTILINE):
            raise SystemExit(f"the scenario failed on {label}:\n{text}")
        costs[label] = per_record(text)

    print("Instructions per record in OVMF (QEMU -icount shift=0, RDTSC around GetDefaultValue, "
          "smallest of 5 requests, 192 against 64 records)")
    print(f"{'build':34} {'per attribute':>22} {'per SKU table':>22}")
    for label, cost in costs.items():
        toolchain = label.split(":", 1)[0]
        reference = costs.get(f"{toolchain}:RELEASE")
        cells = []
        for kind, _ in KINDS:
            cell = f"{cost[kind]:.1f}"
            if reference is not None and not label.endswith(":RELEASE"):
                cell += f" = {cost[kind] / reference[kind]:.2f}x"
            cells.append(cell)
        print(f"{label:34} {cells[0]:>22} {cells[1]:>22}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
