# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""How the project boots OVMF under QEMU, headless: the command line and how
to read the console back. Used by the firmware test runner and by
Scripts/build-ovmf-with-driver.sh's boot check.
"""

import re

# The firmware's console carries terminal escape sequences.
ESCAPE_SEQUENCE = re.compile(r"\x1b(\[[0-9;?=]*[A-Za-z]|[()][0-9A-Za-z]|[=>78cDEHM])")


def qemu_command(code, variables, disk, serial_log, debug_log):
    """QEMU with TCG (KVM guests crash here) booting the firmware CODE with a
    private VARIABLES copy from the FAT folder DISK; COM1 goes to serial_log,
    I/O port 0x402 to debug_log. -no-reboot makes a reset end QEMU."""
    return [
        "qemu-system-x86_64",
        "-machine", "q35,accel=tcg", "-m", "256",
        "-nographic", "-no-reboot", "-net", "none", "-monitor", "none", "-display", "none",
        "-drive", f"if=pflash,format=raw,unit=0,readonly=on,file={code}",
        "-drive", f"if=pflash,format=raw,unit=1,file={variables}",
        "-drive", f"format=raw,file=fat:rw:{disk}",
        "-serial", f"file:{serial_log}",
        "-debugcon", f"file:{debug_log}", "-global", "isa-debugcon.iobase=0x402",
    ]
