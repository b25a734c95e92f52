# The per-file rules of EDK II's CharEncodingCheck and LicenseCheck plugins
# (.pytool/Plugin), with the .ci.yaml's IgnoreFiles: source and metadata files
# decode as UTF-8, and every file of the licensed types carries
# "SPDX-License-Identifier: BSD-2-Clause-Patent". LicenseCheck reads the files
# a change adds; this reads every file, as if the whole package were new.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""CharEncodingCheck and LicenseCheck."""

import os

from package import matches_any

# CharEncodingCheck's EcodingMap: every one of these is UTF-8.
ENCODED = (".md", ".dsc", ".dec", ".c", ".h", ".asm", ".masm", ".nasm", ".s", ".inf", ".asl", ".uni", ".py")
# LicenseCheck's file_extension_list (its "yml" without the dot as it stands there).
LICENSED = {".c", ".h", ".inf", ".dsc", ".dec", ".py", ".bat", ".sh", ".uni", ".yaml", ".fdf", ".inc", "yml", ".asm",
            ".asm16", ".asl", ".vfr", ".s", ".S", ".aslc", ".nasm", ".nasmb", ".idf", ".Vfr", ".H"}


def char_encoding_check(package):
    ignored = package.config("CharEncodingCheck").get("IgnoreFiles", [])
    problems = []
    for relative in package.files():
        if os.path.splitext(relative)[1].lower() not in ENCODED or matches_any(relative, ignored):
            continue
        with open(package.path(relative), "rb") as handle:
            data = handle.read()
        try:
            data.decode("utf-8")
        except UnicodeDecodeError as error:
            problems.append(f"{relative}: not UTF-8 (byte {error.start}: {error.reason})")
    return problems


def license_check(package):
    ignored = package.config("LicenseCheck").get("IgnoreFiles", [])
    problems = []
    for relative in package.files():
        if os.path.splitext(relative)[1] not in LICENSED or matches_any(relative, ignored):
            continue
        with open(package.path(relative), encoding="utf-8", errors="replace") as handle:
            if not any("SPDX-License-Identifier" in line and "BSD-2-Clause-Patent" in line for line in handle):
                problems.append(f"{relative}: no SPDX-License-Identifier: BSD-2-Clause-Patent line")
    return problems
