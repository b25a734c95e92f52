# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The machine the harness runs on: the Debian packages it needs (the lists
stand in Scripts/require-packages.sh, which the shell commands use too), and
its cores.
"""

import os
import re
import subprocess
import sys

from . import package

_LIST = re.compile(r"^ZELK_([A-Z_]+)_PACKAGES=\(([^)]*)\)", re.MULTILINE)


def package_list(name):
    """One of Scripts/require-packages.sh's lists: "BUILD", "FIRMWARE", "CI_CHECK"."""
    with open(os.path.join(package.ROOT, "Scripts", "require-packages.sh"), encoding="utf-8") as handle:
        lists = {match.group(1): match.group(2).split() for match in _LIST.finditer(handle.read())}
    return lists[name]


def tool_chain_packages(tool_chains):
    """What BaseTools (make, a C compiler, libuuid), the build (python3, nasm,
    iasl) and each tool chain need."""
    packages = ["make", "gcc", "g++", "uuid-dev", "python3", "nasm", "acpica-tools"]
    for tool_chain in tool_chains:
        if tool_chain in ("CLANGPDB", "CLANGDWARF"):
            packages += ["clang", "lld", "llvm"]
        elif tool_chain == "GCC":
            packages += ["binutils"]
        else:
            raise ValueError(f"unknown tool chain '{tool_chain}' (GCC, CLANGPDB or CLANGDWARF)")
    return packages


def missing_packages(packages):
    missing = []
    for name in dict.fromkeys(packages):
        status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name], capture_output=True, text=True,
                                check=False).stdout
        if "install ok installed" not in status:
            missing.append(name)
    return missing


def require_packages(packages, out=sys.stdout):
    """Installs the missing Debian packages as root; otherwise names them.
    Returns whether they are all there."""
    missing = missing_packages(packages)
    if not missing:
        return True
    if os.geteuid() != 0:
        print(f"error: missing Debian packages: {' '.join(missing)}\n"
              f"       install them with: sudo apt-get install {' '.join(missing)}\n"
              "       (or run this command as root, which installs them itself)", file=sys.stderr)
        return False
    print(f"Installing missing Debian packages: {' '.join(missing)}", file=out, flush=True)
    environ = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    for command in (["apt-get", "update", "-qq"],
                    ["apt-get", "install", "-y", "-qq", "--no-install-recommends", *missing]):
        if subprocess.run(command, env=environ, stdout=subprocess.DEVNULL, check=False).returncode != 0:
            return False
    return True


def cores():
    return len(os.sched_getaffinity(0))


def lanes_and_jobs(cells, machine_cores=None):
    """Cells side by side: one lane per four cores, at most three and no more
    than there are cells; each lane's builds get their share of the cores."""
    machine_cores = machine_cores or cores()
    lanes = max(1, min(machine_cores // 4, 3, max(cells, 1)))
    return lanes, -(-machine_cores // lanes)
