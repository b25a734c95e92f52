# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The one QEMU runner: the firmware scenarios, the platform checks and the
demo boot firmware through it. QEMU runs headless with TCG (KVM guests crash
here), boots a FAT folder, sends COM1 to a file (or to this terminal) and the
firmware's debug port to a file, and ends when the firmware powers off
(-no-reboot makes a reset end it too); a hard timeout guards against a hang.
"""

import os
import re
import shutil
import subprocess
import threading
import time

# The firmware's console carries terminal escape sequences.
ESCAPE_SEQUENCE = re.compile(r"\x1b(\[[0-9;?=]*[A-Za-z]|[()][0-9A-Za-z]|[=>78cDEHM])")
# On a terminal only the ones that clear the screen and move the cursor go,
# so that the whole boot stays readable in the scrollback.
_SCREEN_SEQUENCE = re.compile(rb"\x1b\[[0-9;]*[HJf]|\x1b\[=3h")


def qemu_command(architecture, code, variables, disk, serial, debug_log=None):
    """QEMU for the architecture (matrix.ARCHITECTURES) booting the firmware
    CODE with a private VARIABLES copy from the FAT folder DISK; COM1 goes to
    `serial` ("stdio", or a file), the debug port to debug_log."""
    command = [architecture.qemu, *architecture.machine, "-m", "256",
               "-nographic", "-no-reboot", "-net", "none", "-monitor", "none", "-display", "none",
               "-drive", f"if=pflash,format=raw,unit=0,readonly=on,file={code}",
               "-drive", f"if=pflash,format=raw,unit=1,file={variables}",
               "-drive", f"format=raw,file=fat:rw:{disk}",
               "-serial", serial if serial == "stdio" else f"file:{serial}"]
    if debug_log:
        command += [part.format(log=debug_log) for part in architecture.debug_channel]
    return command


def missing_firmware(architecture):
    """What booting this architecture lacks on the machine, as messages."""
    missing = [f"{path} is missing: it comes with {architecture.firmware_source}"
               for path in (architecture.firmware_code, architecture.firmware_vars) if not os.path.exists(path)]
    if shutil.which(architecture.qemu) is None:
        missing.append(f"{architecture.qemu} is missing: it comes with Debian's {' '.join(architecture.packages)}")
    return missing


def private_variables(template, work_dir):
    """A copy of the variable store for one boot."""
    copy = os.path.join(work_dir, os.path.basename(template))
    shutil.copyfile(template, copy)
    return copy


def read_text(path):
    if not os.path.exists(path):
        return ""
    with open(path, "rb") as log:
        return log.read().decode("latin-1")


def lines(path):
    """A log's lines, escape sequences and carriage returns removed."""
    return [ESCAPE_SEQUENCE.sub("", line).rstrip("\r") for line in read_text(path).split("\n")]


def run(command, work_dir, timeout, milestones=None):
    """Boots; returns (exit code, or None when the timeout killed QEMU,
    seconds, {milestone: seconds from power-on}). milestones: {name: (log
    file, text)}, seen by polling the logs while the machine runs."""
    milestones = milestones or {}
    seen = {}
    started = time.monotonic()
    with open(os.path.join(work_dir, "qemu.log"), "wb") as qemu_log:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=qemu_log, stderr=subprocess.STDOUT)
        exit_code = None
        while time.monotonic() - started < timeout:
            try:
                exit_code = process.wait(timeout=0.05)
            except subprocess.TimeoutExpired:
                exit_code = None
            for name, (path, text) in milestones.items():
                if name not in seen and text in read_text(path):
                    seen[name] = time.monotonic() - started
            if exit_code is not None:
                break
        if exit_code is None:
            process.kill()
            process.wait()
    return exit_code, time.monotonic() - started, seen


def stream(command, timeout, out, log_path=None):
    """Boots with COM1 on `out` (a binary stream, the terminal), and in
    log_path too; returns QEMU's exit code, or None when the timeout stopped it."""
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    timer = threading.Timer(timeout, process.terminate)
    timer.start()
    log = open(log_path, "wb") if log_path else None
    try:
        for line in iter(process.stdout.readline, b""):
            line = _SCREEN_SEQUENCE.sub(b"", line)
            out.write(line)
            out.flush()
            if log:
                log.write(line)
    finally:
        timed_out = not timer.is_alive()
        timer.cancel()
        if log:
            log.close()
        try:
            exit_code = process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            exit_code = process.wait()
    return None if timed_out else exit_code
