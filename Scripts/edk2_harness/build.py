# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""EDK II's `build` in a workspace: the package's .dsc, a platform's .dsc,
and a platform's flash image laid out anew by GenFds (the step that ends
every `build`) from the modules already built. Each call writes its log and
returns its time; build_errors says why a build stopped.
"""

import os
import re
import shutil
import subprocess
import time

from . import package

_ERROR = re.compile(r"(^|[^-A-Za-z0-9])[Ee]rror( [0-9A-F]+)?:|make(\[[0-9]+\])?: \*\*\*")


class BuildFailed(Exception):
    def __init__(self, what, log):
        super().__init__(f"{what} failed; see {log}")
        self.log = log


def build_errors(log):
    """What made a build stop, from its log: each error line (a compiler's,
    make's, build.py's) with the two lines before it, since a tool's own
    complaint often says no "error"; at most 40 lines of at most 300
    characters, and the log's last lines. ("-Werror" on a command line is
    no error line.)"""
    with open(log, encoding="utf-8", errors="replace") as handle:
        lines = handle.read().splitlines()
    shown, last = [], -1
    for index, line in enumerate(lines):
        if _ERROR.search(line):
            if last >= 0 and index - 2 > last + 1:
                shown.append("--")
            for context in range(max(index - 2, last + 1), index + 1):
                mark = ":" if context == index else "-"
                shown.append(f"{context + 1}{mark}{lines[context]}"[:300])
            last = index
    shown = shown[:40]
    if shown:
        report = [f"the lines of {log} that say why (line numbers first):", *shown, "its last lines:"]
    else:
        report = [f"no error line in {log}; its last lines:"]
    return report + [line[:300] for line in lines[-8:]]


def run(workspace, command, log):
    """Runs a BaseTools command in the workspace; returns its seconds, or
    raises BuildFailed."""
    started = time.monotonic()
    os.makedirs(os.path.dirname(log), exist_ok=True)
    with open(log, "w", encoding="utf-8") as handle:
        completed = subprocess.run(command, cwd=workspace.path, env=workspace.env, stdin=subprocess.DEVNULL,
                                   stdout=handle, stderr=subprocess.STDOUT, check=False)
    if completed.returncode != 0:
        raise BuildFailed(f"{command[0]} {' '.join(command[1:3])}", log)
    return time.monotonic() - started


def package_command(tag, target, architecture, jobs, options=()):
    return ["build", "-p", package.DSC, "-a", architecture, "-t", tag, "-b", target, "-n", str(jobs), *options]


def package_build_dir(workspace, tag, target):
    return os.path.join(workspace.path, "Build", package.NAME, f"{target}_{tag}")


def build_package(workspace, tag, target, architecture, jobs, log, clean=True, options=()):
    """build -p of the package's .dsc (with further options of `build`, such
    as --pcd); a clean build of our package unless told otherwise, so that
    the time is a full one."""
    if clean:
        shutil.rmtree(package_build_dir(workspace, tag, target), ignore_errors=True)
    return run(workspace, package_command(tag, target, architecture, jobs, options), log)


def platform_build_dir(workspace, platform, tag, target):
    return os.path.join(workspace.path, "Build", platform.output, f"{target}_{tag}")


def build_platform(workspace, platform, tag, target, architecture, jobs, defines, log):
    return run(workspace, ["build", "-p", platform.dsc, "-a", architecture, "-b", target, "-t", tag, "-n", str(jobs),
                           *defines], log)


def lay_out_flash_image(workspace, platform, tag, target, architecture, defines, log):
    """GenFds alone: the flash image anew from the modules already built (a
    changed -D makes `build` compile every module again). ARCH too, which
    only `build` defines: ArmVirtQemu.fdf tests it, and without it lays out
    an image that starts and prints nothing."""
    return run(workspace, ["GenFds", "-f", platform.fdf, "-p", platform.dsc, "-a", architecture, "-b", target,
                           "-t", tag, "-o", platform_build_dir(workspace, platform, tag, target),
                           "-w", workspace.path, "-D", f"WORKSPACE={workspace.path}", "-D", f"ARCH={architecture}",
                           *defines], log)


def copy_images(build_arch_dir, destination):
    """The package's images out of one build's architecture folder, under
    their module names."""
    shutil.rmtree(destination, ignore_errors=True)
    os.makedirs(destination)
    for name, built in package.images().items():
        shutil.copyfile(os.path.join(build_arch_dir, built), os.path.join(destination, name))
