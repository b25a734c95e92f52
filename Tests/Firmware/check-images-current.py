#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Check that a folder of images is newer than the package sources it is built from.

The sources are what EDK II's build reads for the package: the .dsc, the .dec,
every header under Include/, every .inf that the .dsc names and every file
that those .inf files list under [Sources]. Exit status 0 when the oldest
image is newer than each of them; otherwise the newer sources are printed
and the status is 1.

Usage: check-images-current.py --package-dir DIR --image-dir IMAGES
"""

import argparse
import glob
import os
import re
import sys

PACKAGE = "ZelkPlatformAttributeDefaultsPkg"
INF_IN_DSC = re.compile(PACKAGE + r"/(\S+\.inf)")
SECTION = re.compile(r"^\[([^\]]+)\]")


def inf_sources(package_dir, inf):
    """The files the .inf lists under [Sources] (any architecture), as paths."""
    folder = os.path.dirname(os.path.join(package_dir, inf))
    sources = []
    in_sources = False
    with open(os.path.join(package_dir, inf), encoding="utf-8") as handle:
        for line in handle:
            line = line.split("#", 1)[0].strip()
            section = SECTION.match(line)
            if section:
                in_sources = section.group(1).split(".")[0].strip().lower() == "sources"
            elif in_sources and line:
                sources.append(os.path.join(folder, line.split("|", 1)[0].strip()))
    return sources


def package_sources(package_dir):
    dsc = os.path.join(package_dir, PACKAGE + ".dsc")
    with open(dsc, encoding="utf-8") as handle:
        infs = sorted(set(INF_IN_DSC.findall(handle.read())))
    files = [dsc, os.path.join(package_dir, PACKAGE + ".dec")]
    files += glob.glob(os.path.join(package_dir, "Include", "**", "*.h"), recursive=True)
    for inf in infs:
        files.append(os.path.join(package_dir, inf))
        files += inf_sources(package_dir, inf)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package-dir", required=True)
    parser.add_argument("--image-dir", required=True)
    arguments = parser.parse_args()

    images = glob.glob(os.path.join(arguments.image_dir, "*.efi"))
    if not images:
        print(f"no image in {arguments.image_dir}")
        return 1
    oldest = min(images, key=os.path.getmtime)
    built = os.path.getmtime(oldest)
    missing, newer = [], []
    for source in package_sources(os.path.abspath(arguments.package_dir)):
        if not os.path.exists(source):
            missing.append(source)
        elif os.path.getmtime(source) > built:
            newer.append(source)
    for source in missing:
        print(f"listed but missing: {source}")
    for source in newer:
        print(f"newer than {os.path.basename(oldest)}: {source}")
    if missing or newer:
        print("build the package again before booting its images")
        return 1
    print(f"{len(images)} images, all newer than the package's sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
