#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Run the demo (Demo/run-demo.sh) on already built images and check that the
Shell flow works end to end: the sample platform reports the product and SKU
from its settings file, the driver and the sample provider load, each query
prints the answer the sample table and the override give, the query
command rejects wrong arguments with its usage, and the answers to every
name of the sample table, asked in one run, agree with the table for the
product and SKU the platform reported (zelk-defaults verify).

Usage: check-demo.py --image-dir DIR   (the four images by their file names,
                                        as EDK II's build of the package makes them)
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

import firmware_answers
from expected_traces import DELAYED_INSTALL, LOADING, facts

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SETUP = "3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36"
SERVER = "B5D14C92-2E7A-4F63-9C08-61A3E7F4D25B"

# (product, SKU or None, the settings file's text or None, the console lines
# that must appear in this order)
RUNS = [
    ("Ondrix shelf K21 A", "2", None, [
        'PlatformInfoSample: product "Ondrix shelf K21 A", SKU 0x2: Success',
        LOADING,
        "SampleTableProvider: registered 3 SKU tables: Success",
        *DELAYED_INSTALL,
        SETUP + " CECriticalSEL", "  Status: Success", "  Size:   16 bytes", '  Value:  "Enabled"',
        SETUP + " Turbo", "  Status: Success", "  Size:   18 bytes", '  Value:  "Disabled"',
        SETUP + " PcieAspm", "  Status: Success", "  Size:   10 bytes", '  Value:  "Auto"',
        SERVER + " WatchdogTimer", "  Status: Success", "  Size:   16 bytes", '  Value:  "Enabled"',
        SETUP + " WatchdogTimer", "  Status: Not Found",
        'ZelkDefaultsQuery: "3F8E2A61-94C7" is not a namespace GUID (8-4-4-4-12 hex digits)',
        "usage: ZelkDefaultsQuery NAMESPACE-GUID ATTRIBUTE-NAME",
        "ZelkDefaultsQuery: expected 2 arguments, got 1",
        "usage: ZelkDefaultsQuery NAMESPACE-GUID ATTRIBUTE-NAME",
    ]),
    # An unlisted product on another SKU: the table answers CECriticalSEL,
    # and Turbo comes from the all-SKU table.
    ("Ondrix cabinet K99 Z", "0x5", None, [
        'PlatformInfoSample: product "Ondrix cabinet K99 Z", SKU 0x5: Success',
        *[text for text in facts.trace_lines("NotOverriding") if text],
        SETUP + " CECriticalSEL", "  Status: Success", "  Size:   18 bytes", '  Value:  "Disabled"',
        SETUP + " Turbo", "  Status: Success", "  Size:   16 bytes", '  Value:  "Enabled"',
    ]),
    # A settings file without its SkuId: the sample says so and installs
    # nothing, and the driver goes on without platform information (SKU 0xFFFF).
    ("Ondrix shelf K21 A", None, "ProductName=Ondrix shelf K21 A\r\n", [
        r"PlatformInfoSample: \PlatformInfoSample.txt sets no SkuId",
        "PlatformInfoSample: no platform information installed: Not Found",
        LOADING,
        SETUP + " Turbo", "  Status: Success", "  Size:   16 bytes", '  Value:  "Enabled"',
    ]),
]

ESCAPE_SEQUENCE = re.compile(r"\x1b\[[0-9;?=]*[A-Za-z]")


def run(images, product, sku, settings, expected):
    with tempfile.TemporaryDirectory(prefix="zelk-demo-check-") as work:
        log = os.path.join(work, "console.log")
        identity = ["--product", product, "--sku", sku]
        if settings is not None:
            settings_file = os.path.join(work, "PlatformInfoSample.txt")
            with open(settings_file, "w", encoding="ascii", newline="") as handle:
                handle.write(settings)
            identity = ["--settings-file", settings_file]
        completed = subprocess.run(
            [os.path.join(ROOT, "Demo", "run-demo.sh"), "--no-build", *images,
             *identity, "--timeout", "120", "--log", log],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT, check=False)
        with open(log, "rb") as console:
            lines = [ESCAPE_SEQUENCE.sub("", line).rstrip("\r")
                     for line in console.read().decode("latin-1").split("\n")]
        # The last step's answers, for the product and SKU the platform reported.
        failures = firmware_answers.verify(log)
    if completed.returncode != 0:
        failures.append(f"run-demo.sh exited with {completed.returncode}")
    position = 0
    for want in expected:
        try:
            position = lines.index(want, position) + 1
        except ValueError:
            failures.append(f"missing, or out of order: {want!r}")
            break
    return failures, lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--image-dir", required=True, help="a folder with the four images by their file names")
    arguments = parser.parse_args()
    images = ["--image-dir", os.path.abspath(arguments.image_dir)]
    status = 0
    for product, sku, settings, expected in RUNS:
        failures, lines = run(images, product, sku, settings, expected)
        label = f"product {product!r}, SKU {sku}" if settings is None else f"settings file {settings!r}"
        print(f"demo with {label}: {'FAILED' if failures else 'as expected'}")
        if failures:
            status = 1
            for failure in failures:
                print("  " + failure)
            print("--- console ---")
            print("\n".join(lines))
    return status


if __name__ == "__main__":
    sys.exit(main())
