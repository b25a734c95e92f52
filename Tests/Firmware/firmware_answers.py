# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The last step of an integration in the firmware checks: the names of the
sample table (Tools/ZelkDefaults/samples/SampleTableNames.txt, which
`zelk-defaults report --names-file` writes and a tool test holds current)
asked in one run of `ZelkDefaultsQuery.efi -f` in the UEFI Shell, and its
answers, found in the boot's console log, held to the table by
`zelk-defaults verify`.

The tool is the host build's: ZELK_DEFAULTS_TOOL names it, or else the first
of build/host-debug and build/tool-release that has one (the test command
builds host-debug before it boots anything).
"""

import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLE_TABLE = os.path.join(ROOT, "Tools", "ZelkDefaults", "samples", "SampleTable.yaml")
SAMPLE_NAMES = os.path.join(ROOT, "Tools", "ZelkDefaults", "samples", "SampleTableNames.txt")
# What the Shell runs, from the disk's root, where NAMES_ON_DISK is copied.
NAMES_ON_DISK = "names.txt"
SHELL_COMMAND = f"ZelkDefaultsQuery.efi -f {NAMES_ON_DISK}"
AGREEMENT = "firmware agrees with the table: "


def tool():
    """The zelk-defaults binary, or None when no host build has one."""
    named = os.environ.get("ZELK_DEFAULTS_TOOL")
    if named:
        return named
    for preset in ("host-debug", "tool-release"):
        candidate = os.path.join(ROOT, "build", preset, "Tools", "ZelkDefaults", "zelk-defaults")
        if os.access(candidate, os.X_OK):
            return candidate
    return None


def verify(console_log, table=SAMPLE_TABLE):
    """The failures of `zelk-defaults verify TABLE CONSOLE_LOG`: none when the
    firmware agrees with the table."""
    binary = tool()
    if binary is None:
        return ["no zelk-defaults to verify the answers with: build the host-debug preset, or set ZELK_DEFAULTS_TOOL"]
    completed = subprocess.run([binary, "verify", "--quiet", table, console_log], stdin=subprocess.DEVNULL,
                               capture_output=True, text=True, errors="replace", check=False)
    if completed.returncode == 0 and completed.stdout.startswith(AGREEMENT):
        return []
    return [f"zelk-defaults verify exited with {completed.returncode}:"] + \
        ["  " + line for line in (completed.stdout + completed.stderr).splitlines()]
