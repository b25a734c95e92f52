# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The EDK II matrix as data: releases, architectures (each with its tool
chains, its emulator and its firmware), platforms and targets. A cell is one
of each; the test command runs every cell that default_cells() gives.

Adding a release, an architecture or a platform is one more entry here (and,
for a platform, the .dsc and .fdf lines it gets in platform.py); no step of
the run names one.
"""

import dataclasses
import os


@dataclasses.dataclass(frozen=True)
class Release:
    """An EDK II release: Debian's edk2 source package of one suite."""
    suite: str
    edk2: str
    # Warnings that EDK II's own code of this release raises with CLANGPDB,
    # kept as warnings (not errors) for every module; ours must still build
    # without any warning.
    clangpdb_no_error: tuple = ()
    # (architecture, tool chain) pairs this release's tools_def lacks.
    missing_tool_chains: tuple = ()


@dataclasses.dataclass(frozen=True)
class Architecture:
    """An EDK II architecture (`build -a`), and how its images boot."""
    name: str
    tool_chains: tuple
    # The emulator and its machine (TCG: KVM guests crash here), and what
    # sends a platform firmware's debug port to a file ("{log}"; none where
    # the firmware prints its DEBUG output on the serial port).
    qemu: str
    machine: tuple
    debug_channel: tuple
    # Debian's firmware for booting a folder of images (the scenarios, the
    # demo): code and the variables' template.
    firmware_code: str
    firmware_vars: str
    # What booting needs from Debian (require_packages installs them), and
    # what else gives the firmware when Debian's release does not.
    packages: tuple
    firmware_source: str
    # The removable-media boot file of the architecture.
    boot_file: str
    # What the architecture's builds need beyond the tool chains' own
    # packages (a cross compiler), and in their environment.
    build_packages: tuple = ()
    build_environment: tuple = ()
    # The package cells whose images boot the firmware scenarios, as
    # (suite, tool chain, target); None: every cell (and with a user's tree,
    # every cell in any case). Where none boots, why.
    scenario_cells: tuple = None
    no_scenarios_because: str = ""


@dataclasses.dataclass(frozen=True)
class Platform:
    """What a cell builds: the package's own .dsc, or a platform's firmware
    with the driver in its DXE volume (platform.py writes its .dsc and .fdf)."""
    name: str
    title: str
    targets: tuple
    # The releases and architectures the default matrix builds it for.
    suites: tuple
    architectures: tuple
    # The platform's description files in the tree, the module of its DXE
    # volume after which our modules go, that volume, its build folder, and
    # its flash images (empty for the package).
    dsc: str = ""
    fdf: str = ""
    # The file of the DXE volume (an .fdf include, or the .fdf itself).
    volume_file: str = ""
    fdf_anchor: str = ""
    volume: str = ""
    output: str = ""
    code: str = ""
    variables: str = ""
    # The size QEMU's flash banks want the images padded to (0: as built).
    flash_size: int = 0
    # The tool chains it is built with (empty: the architecture's).
    tool_chains: tuple = ()


RELEASES = {
    # 2022.11's tools_def has no CLANGDWARF for AArch64 or RISC-V64 (its
    # AArch64 clang is CLANG38, which the matrix leaves out).
    "bookworm": Release("bookworm", "2022.11", clangpdb_no_error=("unused-but-set-variable",),
                        missing_tool_chains=(("AARCH64", "CLANGDWARF"), ("RISCV64", "CLANGDWARF"))),
    "trixie": Release("trixie", "2025.02"),
}
# A user's tree (EDK2_DIR) stands in for every release.
USER_RELEASE = Release("user", "-")

# RISC-V64's firmware is not packaged for Debian 12: ZELK_RISCV64_FIRMWARE_DIR
# names a folder with Debian 13's.
RISCV64_FIRMWARE_DIR = os.environ.get("ZELK_RISCV64_FIRMWARE_DIR", "/usr/share/qemu-efi-riscv64")

ARCHITECTURES = {
    "X64": Architecture(
        name="X64", tool_chains=("CLANGPDB", "GCC"),
        qemu="qemu-system-x86_64", machine=("-machine", "q35,accel=tcg"),
        debug_channel=("-debugcon", "file:{log}", "-global", "isa-debugcon.iobase=0x402"),
        firmware_code="/usr/share/OVMF/OVMF_CODE_4M.fd", firmware_vars="/usr/share/OVMF/OVMF_VARS_4M.fd",
        packages=("qemu-system-x86", "ovmf"), firmware_source="Debian's ovmf", boot_file="BOOTX64.EFI"),
    "AARCH64": Architecture(
        name="AARCH64", tool_chains=("CLANGDWARF", "GCC"),
        qemu="qemu-system-aarch64", machine=("-machine", "virt,accel=tcg", "-cpu", "cortex-a57"),
        debug_channel=(),
        firmware_code="/usr/share/AAVMF/AAVMF_CODE.fd", firmware_vars="/usr/share/AAVMF/AAVMF_VARS.fd",
        packages=("qemu-system-arm", "qemu-efi-aarch64"), firmware_source="Debian's qemu-efi-aarch64",
        # gcc hands .cpp files to cc1plus, which only g++ installs.
        boot_file="BOOTAA64.EFI", build_packages=("gcc-aarch64-linux-gnu", "g++-aarch64-linux-gnu"),
        build_environment=(("GCC_AARCH64_PREFIX", "aarch64-linux-gnu-"),
                           ("GCC5_AARCH64_PREFIX", "aarch64-linux-gnu-"), ("CLANGDWARF_BIN", "/usr/bin/")),
        # Each release and tool chain once, each target once per release (the
        # boots cost more than the builds on 2 cores).
        scenario_cells=(("trixie", "GCC", "DEBUG"), ("trixie", "CLANGDWARF", "RELEASE"),
                        ("bookworm", "GCC", "DEBUG"), ("bookworm", "GCC", "RELEASE"))),
    "RISCV64": Architecture(
        name="RISCV64", tool_chains=("CLANGDWARF", "GCC"),
        qemu="qemu-system-riscv64", machine=("-machine", "virt,accel=tcg"),
        debug_channel=(),
        firmware_code=os.path.join(RISCV64_FIRMWARE_DIR, "RISCV_VIRT_CODE.fd"),
        firmware_vars=os.path.join(RISCV64_FIRMWARE_DIR, "RISCV_VIRT_VARS.fd"),
        packages=("qemu-system-misc",), firmware_source="Debian 13's qemu-efi-riscv64",
        boot_file="BOOTRISCV64.EFI", build_packages=("gcc-riscv64-linux-gnu", "g++-riscv64-linux-gnu"),
        build_environment=(("GCC_RISCV64_PREFIX", "riscv64-linux-gnu-"),
                           ("GCC5_RISCV64_PREFIX", "riscv64-linux-gnu-"), ("CLANGDWARF_BIN", "/usr/bin/")),
        scenario_cells=(),
        no_scenarios_because=(
            "Debian 13's RISC-V virt firmware (qemu-efi-riscv64 2025.02) is an S-mode payload that OpenSBI "
            "must start from the flash; Debian 12's QEMU 7.2, given a flash in pflash unit 0, starts it "
            "in M-mode at 0x20000000 without OpenSBI, and it never reaches its console (QEMU 8.1's commit "
            "7efd65423a starts OpenSBI first). The images are built and checked, not booted.")),
}

TARGETS = ("DEBUG", "RELEASE")

PACKAGE = Platform("package", "the package", targets=TARGETS, suites=tuple(RELEASES),
                   architectures=("X64", "AARCH64", "RISCV64"))
PLATFORMS = {
    "package": PACKAGE,
    # OVMF with the driver: Debian 13's release by default (the older one
    # costs a whole OVMF build more; ZELK_EDK2_OVMF_SUITES adds it).
    "ovmf": Platform("ovmf", "OVMF", targets=("DEBUG",), suites=("trixie",), architectures=("X64",),
                     dsc="OvmfPkg/OvmfPkgX64.dsc", fdf="OvmfPkg/OvmfPkgX64.fdf",
                     fdf_anchor="MdeModulePkg/Universal/BdsDxe/BdsDxe.inf", volume="DXEFV", output="OvmfX64",
                     code="OVMF_CODE.fd", variables="OVMF_VARS.fd"),
    # ArmVirtQemu (QEMU's virt machine) with the driver: 2025.02, GCC (its
    # CLANGDWARF build passes too, and costs another whole build).
    "armvirtqemu": Platform("armvirtqemu", "ArmVirtQemu", targets=("DEBUG",), suites=("trixie",),
                            architectures=("AARCH64",), tool_chains=("GCC",),
                            dsc="ArmVirtPkg/ArmVirtQemu.dsc", fdf="ArmVirtPkg/ArmVirtQemu.fdf",
                            volume_file="ArmVirtPkg/ArmVirtQemuFvMain.fdf.inc",
                            fdf_anchor="MdeModulePkg/Universal/BdsDxe/BdsDxe.inf", volume="FVMAIN",
                            output="ArmVirtQemu-AARCH64", code="QEMU_EFI.fd", variables="QEMU_VARS.fd",
                            flash_size=64 * 1024 * 1024),
}


@dataclasses.dataclass(frozen=True)
class Cell:
    platform: Platform
    release: Release
    architecture: Architecture
    tool_chain: str
    target: str

    @property
    def name(self):
        return "-".join((self.platform.name, self.release.suite, self.architecture.name, self.tool_chain,
                         self.target))

    def as_data(self):
        return {"platform": self.platform.name, "release": self.release.suite, "edk2": self.release.edk2,
                "architecture": self.architecture.name, "tool_chain": self.tool_chain, "target": self.target}


def boots_scenarios(cell):
    """Whether a package cell's images boot the firmware scenarios."""
    chosen = cell.architecture.scenario_cells
    if chosen is None or cell.release is USER_RELEASE:
        return True
    return (cell.release.suite, cell.tool_chain, cell.target) in chosen


def platform_suites(platform, environ=os.environ):
    if platform.name == "ovmf" and environ.get("ZELK_EDK2_OVMF_SUITES"):
        return tuple(environ["ZELK_EDK2_OVMF_SUITES"].split())
    return platform.suites


def cells(platforms=None, suites=None, architectures=None, tool_chains=None, targets=None, user_tree=False,
          environ=os.environ):
    """The cells of the matrix, the platforms' builds first (the longest
    steps start first); each argument, when given, keeps only those values.
    With user_tree, a user's tree stands in for every release."""
    chosen = []
    for platform in PLATFORMS.values():
        if platforms and platform.name not in platforms:
            continue
        for suite in platform_suites(platform, environ):
            if suites and suite not in suites:
                continue
            release = USER_RELEASE if user_tree else RELEASES[suite]
            for architecture in platform.architectures:
                if architectures and architecture not in architectures:
                    continue
                for tool_chain in platform.tool_chains or ARCHITECTURES[architecture].tool_chains:
                    if tool_chains and tool_chain not in tool_chains:
                        continue
                    if (architecture, tool_chain) in release.missing_tool_chains:
                        continue
                    for target in platform.targets:
                        if targets and target not in targets:
                            continue
                        cell = Cell(platform, release, ARCHITECTURES[architecture], tool_chain, target)
                        if cell not in chosen:
                            chosen.append(cell)
    # Platform firmware builds take longest: they go first.
    return sorted(chosen, key=lambda cell: cell.platform.name == "package")
