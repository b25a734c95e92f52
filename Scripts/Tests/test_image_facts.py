# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The C++ run-time check finds exception and RTTI support where a module
links it in, and passes a module without it, in both forms the EDK II builds
leave (GCC's ELF .dll, for x64, AArch64 and RISC-V64; CLANGPDB's PE .dll with
lld-link's .map); and the
section alignment as the PE header gives it."""

import os

import pytest

from edk2_harness import checks


@pytest.mark.parametrize("kind", ["gcc", "gcc-aarch64", "gcc-riscv64", "clangpdb"])
@pytest.mark.parametrize("source, runtime", [("plain.c", False), ("runtime.cpp", True)])
def test_the_cxx_runtime_check_finds_what_a_module_links_in(built_modules, kind, source, runtime):
    [(_, found)] = checks.cxx_runtime_findings([built_modules[(kind, source)]])
    assert ("__cxa_throw" in found) == runtime, found
    assert bool(found) == runtime


def test_section_alignment_of_a_pe_image(built_modules):
    # lld-link's default: 4 KiB.
    assert checks.section_alignment(os.path.join(built_modules[("clangpdb", "plain.c")], "Module.dll")) == 0x1000
