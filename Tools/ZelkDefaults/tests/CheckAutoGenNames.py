#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Holds zelk-defaults' --name to the AutoGen.h files that EDK II's build of a
module writes: every macro and variable that such a file declares must be a
name that `emit-c --name` refuses, since a generated table compiles beside it.

Left out: names that begin with an underscore (the tool refuses them all),
and the functions that AutoGen.h declares, which are the module's own entry
points, named by its .inf.

Usage: CheckAutoGenNames.py TOOL TABLE AUTOGEN_H...
"""

import re
import subprocess
import sys

DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z][A-Za-z0-9_]*)", re.M)
EXTERN = re.compile(r"^\s*extern\s+(?:[A-Za-z0-9_]+\s+)+\*?\s*([A-Za-z][A-Za-z0-9_]*)\s*(?:\[\s*\])?\s*;", re.M)


def declared(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        source = text.read()
    return set(DEFINE.findall(source)) | set(EXTERN.findall(source))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    tool, table, headers = sys.argv[1], sys.argv[2], sys.argv[3:]
    names = set()
    for header in headers:
        names |= declared(header)
    accepted = []
    for name in sorted(names):
        run = subprocess.run([tool, "emit-c", table, "--name", name], stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
        if run.returncode != 2 or ("--name `%s`" % name) not in run.stderr:
            accepted.append(name)
    if accepted:
        print("zelk-defaults --name accepts %d of the %d names that %d AutoGen.h files declare: %s" %
              (len(accepted), len(names), len(headers), ", ".join(accepted)))
        return 1
    print("zelk-defaults --name refuses all %d names that %d AutoGen.h files declare" % (len(names), len(headers)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
