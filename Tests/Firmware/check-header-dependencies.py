#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Check that an edited header rebuilds the UEFI images that include it.

The check works on a scratch copy of the source tree, so the tree under test
is never touched: it configures the copy with a UEFI preset, builds it, and
then, one header at a time, appends a line to the header, builds again and
requires each image named for that header to have been linked anew. A no-op
build before the edits proves that nothing is rebuilt without a cause.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def run(command, cwd):
    completed = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, check=False)
    if completed.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed:\n{completed.stdout}")
    return completed.stdout


def find_image(build_dir, name):
    found = [os.path.join(folder, name) for folder, _, files in os.walk(build_dir) if name in files]
    if len(found) != 1:
        raise RuntimeError(f"{name}: expected one image in {build_dir}, found {found}")
    return found[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", required=True, help="the source tree to copy")
    parser.add_argument("--preset", default="uefi-debug", help="the configure and build preset")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--case", action="append", required=True, metavar="HEADER=IMAGE[,IMAGE...]",
                        help="a header, relative to the source tree, and the images that include it")
    arguments = parser.parse_args()

    cases = []
    for case in arguments.case:
        header, images = case.split("=", 1)
        cases.append((header, images.split(",")))

    scratch = tempfile.mkdtemp(prefix="zelk-header-dependencies-")
    failures = []
    try:
        source = os.path.join(scratch, "source")
        shutil.copytree(arguments.source_dir, source,
                        ignore=lambda folder, names: [n for n in names if n in (".git", "build")]
                        if os.path.samefile(folder, arguments.source_dir) else [])
        build = ["cmake", "--build", "--preset", arguments.preset, "-j", str(arguments.jobs)]
        run(["cmake", "--preset", arguments.preset], source)
        run(build, source)
        build_dir = os.path.join(source, "build", arguments.preset)

        idle = run(build, source)
        if "no work to do" not in idle:
            failures.append(f"a second build with no edit still did work:\n{idle}")

        for number, (header, image_names) in enumerate(cases):
            images = [find_image(build_dir, name) for name in image_names]
            before = [os.stat(image).st_mtime_ns for image in images]
            with open(os.path.join(source, header), "a", encoding="utf-8") as edited:
                edited.write(f"\n// scratch edit {number}\n")
            output = run(build, source)
            for image, name, mtime in zip(images, image_names, before):
                if os.stat(image).st_mtime_ns == mtime:
                    failures.append(f"{header} edited, but {name} was not rebuilt:\n{output}")
                else:
                    print(f"{header} edited: {name} rebuilt")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
