# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""How the project boots UEFI firmware under QEMU, headless, for each
architecture: the machine, the firmware, the removable-media boot file name,
the command line and how to read the console back. Used by the firmware test
runner and by Scripts/build-ovmf-with-driver.sh's boot check.
"""

import collections
import os
import re

# The firmware's console carries terminal escape sequences.
ESCAPE_SEQUENCE = re.compile(r"\x1b(\[[0-9;?=]*[A-Za-z]|[()][0-9A-Za-z]|[=>78cDEHM])")

# RISC-V64's firmware is not packaged for Debian 12: the test command takes
# Debian 13's (Scripts/obtain-riscv64-firmware.sh) and names its folder here.
RISCV64_FIRMWARE_DIR = os.environ.get("ZELK_RISCV64_FIRMWARE_DIR", "/usr/share/qemu-efi-riscv64")

Machine = collections.namedtuple("Machine", "qemu options code variables boot_file packages")

# QEMU's machine per architecture, with TCG (KVM guests crash here); the
# firmware's code and its variable store template; where the boot manager
# looks on removable media; the Debian packages that give them.
MACHINES = {
    "X64": Machine("qemu-system-x86_64", ["-machine", "q35,accel=tcg"],
                   "/usr/share/OVMF/OVMF_CODE_4M.fd", "/usr/share/OVMF/OVMF_VARS_4M.fd",
                   "BOOTX64.EFI", "qemu-system-x86 ovmf"),
    "AARCH64": Machine("qemu-system-aarch64", ["-machine", "virt,accel=tcg", "-cpu", "cortex-a57"],
                       "/usr/share/AAVMF/AAVMF_CODE.fd", "/usr/share/AAVMF/AAVMF_VARS.fd",
                       "BOOTAA64.EFI", "qemu-system-arm qemu-efi-aarch64"),
    "RISCV64": Machine("qemu-system-riscv64", ["-machine", "virt,accel=tcg"],
                       os.path.join(RISCV64_FIRMWARE_DIR, "RISCV_VIRT_CODE.fd"),
                       os.path.join(RISCV64_FIRMWARE_DIR, "RISCV_VIRT_VARS.fd"),
                       "BOOTRISCV64.EFI", "qemu-system-misc, and Debian 13's qemu-efi-riscv64"),
}


def qemu_command(code, variables, disk, serial_log, debug_log=None, arch="X64"):
    """QEMU booting the firmware CODE with a private VARIABLES copy from the
    FAT folder DISK; the serial port goes to serial_log, and on x64 I/O port
    0x402 (OVMF's debug output) to debug_log. -no-reboot makes a reset end
    QEMU."""
    machine = MACHINES[arch]
    command = [machine.qemu] + machine.options + [
        "-m", "256",
        "-nographic", "-no-reboot", "-net", "none", "-monitor", "none", "-display", "none",
        "-drive", f"if=pflash,format=raw,unit=0,readonly=on,file={code}",
        "-drive", f"if=pflash,format=raw,unit=1,file={variables}",
        "-drive", f"format=raw,file=fat:rw:{disk}",
        "-serial", f"file:{serial_log}",
    ]
    if debug_log is not None:
        command += ["-debugcon", f"file:{debug_log}", "-global", "isa-debugcon.iobase=0x402"]
    return command
