# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The package's public headers hold their layout assertions on every
architecture the package builds for (X64, AARCH64, RISCV64), as C and as
C++, against the real MdePkg; a 32-bit build stops with one message, the
one ZelkPlatform64BitOnly.h gives, in place of every layout assertion that
would fail after it."""

import os
import subprocess

import pytest

from edk2_harness import obtain, package

HEADERS = "".join(f"#include <{name}>\n" for name in (
    "Protocol/ZelkPlatformDefaultTableRegistration.h", "Protocol/ZelkPlatformInfo.h",
    "Protocol/ZelkPlatformDefaultAttribute.h", "Guid/ZelkPlatformDefaultAttributePublishEvent.h",
    "Library/BuiltInPlatformDefaultTableLib.h"))
# clang's target and MdePkg's include folder per architecture; IA32 as EDK
# II's GCC flags build it (8-byte alignment of 64-bit integers).
TARGETS = {
    "X64": (["--target=x86_64-linux-gnu"], "X64"),
    "AARCH64": (["--target=aarch64-linux-gnu"], "AArch64"),
    "RISCV64": (["--target=riscv64-linux-gnu"], "RiscV64"),
    "IA32": (["--target=i686-linux-gnu", "-malign-double"], "Ia32"),
}
MESSAGE = "ZelkPlatformAttributeDefaultsPkg is for 64-bit firmware (X64, AARCH64, RISCV64)"


@pytest.fixture(scope="module")
def mdepkg_include():
    return os.path.join(obtain.obtain("trixie", os.environ).path, "MdePkg", "Include")


def compile_headers(mdepkg_include, arch, language):
    flags, folder = TARGETS[arch]
    command = ["clang", *flags, "-fshort-wchar", "-fsyntax-only", "-Wall", "-Werror", "-x", language,
               "-std=c11" if language == "c" else "-std=c++17", "-I", mdepkg_include,
               "-I", os.path.join(mdepkg_include, folder), "-I", os.path.join(package.ROOT, "Include"), "-"]
    return subprocess.run(command, input=HEADERS, capture_output=True, text=True, check=False)


@pytest.mark.parametrize("language", ["c", "c++"])
@pytest.mark.parametrize("arch", ["X64", "AARCH64", "RISCV64"])
def test_the_layouts_hold_on_each_64_bit_architecture(mdepkg_include, arch, language):
    compiled = compile_headers(mdepkg_include, arch, language)
    assert compiled.returncode == 0, compiled.stderr


@pytest.mark.parametrize("language", ["c", "c++"])
def test_a_32_bit_build_stops_with_one_message(mdepkg_include, language):
    compiled = compile_headers(mdepkg_include, "IA32", language)
    errors = [line for line in compiled.stderr.splitlines() if "error:" in line]
    assert compiled.returncode != 0
    assert len(errors) == 1 and MESSAGE in errors[0], compiled.stderr
