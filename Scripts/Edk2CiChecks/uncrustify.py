# Uncrustify with EDK II's uncrustify.cfg, as advice only: EDK II formats with
# its own uncrustify fork (mu-uncrustify-release 73.0.8 for 2025.02), whose
# options (indent_func_call_edk2_style, align_edk2_style, ...) Debian's
# uncrustify 0.72 does not know, so 0.72 would reformat sources that EDK II's
# uncrustify accepts. The advice counts the firmware sources 0.72 would change
# beside the same count on FmpDevicePkg, which EDK II formats with its fork:
# that count is the noise of the version difference. It fails nothing.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Uncrustify advice."""

import os
import shutil
import subprocess

from package import matches_any


def _changed(config, paths):
    changed = 0
    for path in paths:
        with open(path, "rb") as handle:
            original = handle.read()
        run = subprocess.run(["uncrustify", "-q", "-c", config, "-f", path], capture_output=True)
        if run.stdout != original:
            changed += 1
    return changed


def uncrustify_advice(package):
    if shutil.which("uncrustify") is None:
        return "uncrustify is not installed (Debian's uncrustify): no advice"
    config = os.path.join(package.edk2_tree, ".pytool", "Plugin", "UncrustifyCheck", "uncrustify.cfg")
    ignored = package.config("UncrustifyCheck").get("IgnoreFiles", [])
    ours = [package.path(f) for f in package.files_with((".c", ".h", ".cpp"))
            if not matches_any(f, ignored)]
    calibration_root = os.path.join(package.edk2_tree, "FmpDevicePkg")
    calibration = [os.path.join(d, n) for d, _, names in os.walk(calibration_root) for n in names
                   if n.endswith((".c", ".h"))]
    version = subprocess.run(["uncrustify", "--version"], capture_output=True, text=True).stdout.strip()
    return (f"{version} with EDK II's uncrustify.cfg would change {_changed(config, ours)} of the package's "
            f"{len(ours)} firmware sources, and {_changed(config, calibration)} of FmpDevicePkg's "
            f"{len(calibration)}, which EDK II's uncrustify 73.0.8 formats: advice only")
