#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Give packages of an EDK II tree without its submodules the include folders
that their .dec files name, without touching the tree.

The build stops when an [Includes] folder of a .dec is missing, and most of
them belong to submodules (MipiSysT, brotli, openssl, mbedtls, libspdm) that a
firmware build without those features never compiles. For each package with
such a folder this writes a copy of the package into WORKSPACE made of
symbolic links to the tree's files and folders, with the missing folders as
real, empty folders. A workspace that comes first in the build's search path
then supplies these packages; the tree itself stays as it was.

Usage: edk2-submodule-includes.py EDK2_DIR WORKSPACE PACKAGE...
Prints one line per folder it stands in for.
"""

import os
import re
import shutil
import sys

SECTION = re.compile(r"\[\s*([^\]]*)\]")


def include_folders(dec_path):
    """The folders named in a .dec's [Includes] sections, of every architecture."""
    folders = []
    in_includes = False
    with open(dec_path, encoding="utf-8", errors="replace") as dec:
        for raw_line in dec:
            line = raw_line.split("#", 1)[0].strip()
            if not line:
                continue
            section = SECTION.fullmatch(line)
            if section:
                in_includes = all(name.strip().lower().startswith("includes")
                                  for name in section.group(1).split(","))
                continue
            if in_includes:
                folder = os.path.normpath(line.replace("\\", "/")).replace(os.sep, "/")
                if folder != "." and not folder.startswith(".."):
                    folders.append(folder)
    return folders


def missing_folders(package_dir, package):
    """The include folders that the package's .dec names and the tree lacks."""
    return [folder for folder in include_folders(os.path.join(package_dir, package + ".dec"))
            if not os.path.isdir(os.path.join(package_dir, folder))]


def link_farm(source_dir, target_dir, paths):
    """Mirror source_dir in target_dir through symbolic links, except along
    paths (relative, '/'-separated), whose folders are real and whose ends are
    new empty folders."""
    os.makedirs(target_dir, exist_ok=True)
    heads = {}
    for path in paths:
        head, _, rest = path.partition("/")
        heads.setdefault(head, [])
        if rest:
            heads[head].append(rest)
    if os.path.isdir(source_dir):
        for entry in os.listdir(source_dir):
            if entry not in heads:
                os.symlink(os.path.join(source_dir, entry), os.path.join(target_dir, entry))
    for head, rests in heads.items():
        link_farm(os.path.join(source_dir, head), os.path.join(target_dir, head), rests)


def main():
    if len(sys.argv) < 4:
        print("usage: edk2-submodule-includes.py EDK2_DIR WORKSPACE PACKAGE...", file=sys.stderr)
        return 2
    edk2_dir = os.path.abspath(sys.argv[1])
    workspace = os.path.abspath(sys.argv[2])
    for package in sys.argv[3:]:
        package_dir = os.path.join(edk2_dir, package)
        if not os.path.isfile(os.path.join(package_dir, package + ".dec")):
            print(f"error: {edk2_dir} has no {package}/{package}.dec", file=sys.stderr)
            return 1
        target = os.path.join(workspace, package)
        if os.path.islink(target):
            os.remove(target)
        elif os.path.isdir(target):
            shutil.rmtree(target)
        folders = missing_folders(package_dir, package)
        if folders:
            link_farm(package_dir, target, folders)
        for folder in folders:
            print(f"workspace: {package}/{folder} is missing from the tree (a submodule): "
                  "an empty folder in an overlay stands in")
    return 0


if __name__ == "__main__":
    sys.exit(main())
