# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The matrix as data: the cells the test command runs, the part a filter
keeps, an architecture added as one more entry, and the lanes the cells
take on a machine."""

import dataclasses

from edk2_harness import boot, host, matrix


def names(cells):
    return [cell.name for cell in cells]


def test_the_default_matrix_builds_the_package_everywhere_and_the_platforms_on_trixie():
    cells = matrix.cells(environ={})
    both = ("DEBUG", "RELEASE")
    assert names(cells) == [
        "ovmf-trixie-X64-CLANGPDB-DEBUG", "ovmf-trixie-X64-GCC-DEBUG", "armvirtqemu-trixie-AARCH64-GCC-DEBUG",
        # 2022.11 has no CLANGDWARF for AArch64 or RISC-V64.
        *[f"package-bookworm-{cell}-{target}" for cell in ("X64-CLANGPDB", "X64-GCC", "AARCH64-GCC", "RISCV64-GCC")
          for target in both],
        *[f"package-trixie-{cell}-{target}" for cell in ("X64-CLANGPDB", "X64-GCC", "AARCH64-CLANGDWARF",
                                                         "AARCH64-GCC", "RISCV64-CLANGDWARF", "RISCV64-GCC")
          for target in both]]
    booted = [cell.name for cell in cells if cell.platform.name == "package" and matrix.boots_scenarios(cell)]
    assert [name for name in booted if "AARCH64" in name] == [
        "package-bookworm-AARCH64-GCC-DEBUG", "package-bookworm-AARCH64-GCC-RELEASE",
        "package-trixie-AARCH64-CLANGDWARF-RELEASE", "package-trixie-AARCH64-GCC-DEBUG"]
    assert not [name for name in booted if "RISCV64" in name]
    assert len([name for name in booted if "X64" in name]) == 8
    assert names(matrix.cells(platforms=["ovmf"], environ={"ZELK_EDK2_OVMF_SUITES": "bookworm trixie"}))[:2] == [
        "ovmf-bookworm-X64-CLANGPDB-DEBUG", "ovmf-bookworm-X64-GCC-DEBUG"]


def test_one_cell_and_a_users_tree():
    assert names(matrix.cells(suites=["bookworm"], architectures=["X64"], tool_chains=["GCC"], targets=["RELEASE"],
                              environ={})) == ["package-bookworm-X64-GCC-RELEASE"]
    user = matrix.cells(platforms=["package"], architectures=["X64"], tool_chains=["GCC"], targets=["DEBUG"],
                        user_tree=True, environ={})
    assert names(user) == ["package-user-X64-GCC-DEBUG"]
    # A user's tree boots every cell's images.
    assert all(matrix.boots_scenarios(cell) for cell in matrix.cells(platforms=["package"], user_tree=True,
                                                                      environ={}))


def test_an_architecture_is_one_more_entry(monkeypatch):
    loongarch = dataclasses.replace(matrix.ARCHITECTURES["RISCV64"], name="LOONGARCH64", tool_chains=("GCC",),
                                    qemu="qemu-system-loongarch64", machine=("-machine", "virt"),
                                    debug_channel=("-serial", "file:{log}"))
    monkeypatch.setitem(matrix.ARCHITECTURES, "LOONGARCH64", loongarch)
    monkeypatch.setitem(matrix.PLATFORMS, "package",
                        dataclasses.replace(matrix.PACKAGE, architectures=("X64", "LOONGARCH64")))
    cells = matrix.cells(platforms=["package"], suites=["trixie"], targets=["DEBUG"], environ={})
    assert names(cells) == ["package-trixie-X64-CLANGPDB-DEBUG", "package-trixie-X64-GCC-DEBUG",
                            "package-trixie-LOONGARCH64-GCC-DEBUG"]
    command = boot.qemu_command(loongarch, "code.fd", "vars.fd", "disk", "serial.log", "debug.log")
    assert command[:3] == ["qemu-system-loongarch64", "-machine", "virt"]
    assert command[-2:] == ["-serial", "file:debug.log"]


def test_each_architecture_boots_its_own_firmware_and_boot_file():
    for name, boot_file in (("X64", "BOOTX64.EFI"), ("AARCH64", "BOOTAA64.EFI"), ("RISCV64", "BOOTRISCV64.EFI")):
        architecture = matrix.ARCHITECTURES[name]
        command = boot.qemu_command(architecture, "code.fd", "vars.fd", "disk", "serial.log")
        assert command[0] == architecture.qemu and architecture.boot_file == boot_file
        assert "-debugcon" not in command


def test_cells_take_lanes_by_the_cores():
    assert host.lanes_and_jobs(10, machine_cores=2) == (1, 2)
    assert host.lanes_and_jobs(10, machine_cores=15) == (3, 5)
    assert host.lanes_and_jobs(1, machine_cores=15) == (1, 15)
