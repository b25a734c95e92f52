# One planted fault per check, in a copy of the package: each must fail its
# check with a finding that names the fault. Run by Scripts/Edk2CiChecks
# (which sets ZELK_EDK2_TREE and ZELK_CI_NODE_BIN), or alone with pytest.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Planted faults: each check finds its own."""

import os
import re
import shutil
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKS = os.path.dirname(HERE)
REPOSITORY = os.path.realpath(os.path.join(CHECKS, "..", ".."))
sys.path.insert(0, CHECKS)

# pylint: disable=wrong-import-position
import ecc  # noqa: E402
import file_rules  # noqa: E402
import line_endings  # noqa: E402
import node_tools  # noqa: E402
import structure  # noqa: E402
from package import PACKAGE_NAME, Package  # noqa: E402

C_FILE = "Library/PlatformInfoDepLib/PlatformInfoDepLib.c"
# gEfiVariableGuid, as MdeModulePkg.dec declares it.
MDE_MODULE_GUID = "{ 0xddcf3616, 0x3275, 0x4164, { 0x98, 0xb6, 0xfe, 0x85, 0x70, 0x7f, 0xfe, 0x7d } }"


@pytest.fixture(scope="module")
def edk2_tree():
    tree = os.environ.get("ZELK_EDK2_TREE")
    if not tree:
        tree = subprocess.run([os.path.join(REPOSITORY, "Scripts", "obtain-edk2.sh"), "trixie"], check=True,
                              stdout=subprocess.PIPE, text=True).stdout.split()[-1]
    return tree


@pytest.fixture(scope="module")
def node_bin():
    return os.environ.get("ZELK_CI_NODE_BIN") or node_tools.install(
        os.path.join(REPOSITORY, "build", "edk2-ci-checks", "node"))


@pytest.fixture
def copy(tmp_path, edk2_tree):
    """A copy of the package's tracked files, as a folder that is no git checkout."""
    source = Package(REPOSITORY, edk2_tree)
    root = tmp_path / PACKAGE_NAME
    for relative in source.files():
        target = root / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source.path(relative), target)
    return Package(str(root), edk2_tree)


def edit(package, relative, change):
    path = package.path(relative)
    with open(path, "rb") as handle:
        data = handle.read()
    with open(path, "wb") as handle:
        handle.write(change(data))


def lf_line_in_crlf_c_file(package):
    # A CRLF file but for its third line.
    def change(data):
        lines = data.replace(b"\r\n", b"\n").split(b"\n")
        return b"\r\n".join(lines[:3]) + b"\n" + b"\r\n".join(lines[3:])
    edit(package, C_FILE, change)


def file_without_line_ending_rule(package):
    with open(package.path("Tests/Firmware/settings.toml"), "wb") as handle:
        handle.write(b"[scenarios]\n")
    package._files = None  # pylint: disable=protected-access


def crlf_in_shell_script(package):
    edit(package, "Scripts/run-tests.sh", lambda data: data.replace(b"\n", b"\r\n", 1))


def comment_before_file_header(package):
    edit(package, C_FILE, lambda data: b"// Written by hand.\r\n" + data)


def misspelt_word(package):
    edit(package, "README.md", lambda data: data + b"\r\nThe driver recieves its table late.\r\n")


def fence_without_language(package):
    edit(package, "README.md", lambda data: data + b"\r\n```\r\nDemo/run-demo.sh\r\n```\r\n")


def latin1_byte_in_c_file(package):
    edit(package, C_FILE, lambda data: data + b"// Caf\xe9\r\n")


def inf_without_licence(package):
    relative = "Library/PlatformInfoDepLib/PlatformInfoDepLib.inf"
    edit(package, relative, lambda data: data.replace(b"SPDX-License-Identifier: BSD-2-Clause-Patent", b"", 1))


def guid_from_mde_module_pkg(package):
    pattern = re.compile(rb"(gZelkPlatformInfoProtocolGuid\s*=\s*)\{[^\r\n]*\}")
    edit(package, PACKAGE_NAME + ".dec", lambda data: pattern.sub(rb"\g<1>" + MDE_MODULE_GUID.encode(), data))


def undeclared_library_header(package):
    with open(package.path("Include/Library/StrayLib.h"), "wb") as handle:
        handle.write(b"/** @file\r\n  A library class no .dec declares.\r\n**/\r\n")
    package._files = None  # pylint: disable=protected-access


def dependency_on_shell_pkg(package):
    relative = "Library/PlatformInfoDepLib/PlatformInfoDepLib.inf"
    edit(package, relative, lambda data: data.replace(b"  MdePkg/MdePkg.dec", b"  MdePkg/MdePkg.dec\r\n  ShellPkg/ShellPkg.dec", 1))


def module_left_out_of_dsc(package):
    module = PACKAGE_NAME.encode() + b"/Demo/PlatformInfoSample/PlatformInfoSample.inf"
    edit(package, PACKAGE_NAME + ".dsc",
         lambda data: b"".join(line for line in data.splitlines(True) if line.strip() != module))


FAULTS = [
    ("line endings", lf_line_in_crlf_c_file, lambda p, n: line_endings.line_ending_check(p),
     f"{C_FILE}: Line ending ('\\n') is not CRLF"),
    ("line endings: no rule", file_without_line_ending_rule, lambda p, n: line_endings.line_ending_check(p),
     "Tests/Firmware/settings.toml: .gitattributes gives this text file no line ending"),
    ("line endings: LF kept", crlf_in_shell_script, lambda p, n: line_endings.line_ending_check(p),
     "Scripts/run-tests.sh: .gitattributes keeps it LF, but it has CRLF lines"),
    ("ECC", comment_before_file_header, lambda p, n: ecc.ecc_check(p), f"{C_FILE}:1: ECC 9001"),
    ("SpellCheck", misspelt_word, lambda p, n: node_tools.spell_check(p, n, p.path("build")),
     "Unknown word (recieves)"),
    ("MarkdownLintCheck", fence_without_language, lambda p, n: node_tools.markdown_lint(p, n),
     "MD040/fenced-code-language"),
    ("CharEncodingCheck", latin1_byte_in_c_file, lambda p, n: file_rules.char_encoding_check(p),
     f"{C_FILE}: not UTF-8"),
    ("LicenseCheck", inf_without_licence, lambda p, n: file_rules.license_check(p),
     "PlatformInfoDepLib.inf: no SPDX-License-Identifier: BSD-2-Clause-Patent line"),
    ("GuidCheck", guid_from_mde_module_pkg, lambda p, n: structure.guid_check(p),
     "duplicate GUID DDCF3616-3275-4164-98B6-FE85707FFE7D: gZelkPlatformInfoProtocolGuid in"),
    ("LibraryClassCheck", undeclared_library_header, lambda p, n: structure.library_class_check(p),
     "Include/Library/StrayLib.h is not declared as a library class"),
    ("DependencyCheck", dependency_on_shell_pkg, lambda p, n: structure.dependency_check(p),
     "PlatformInfoDepLib.inf depends on ShellPkg/ShellPkg.dec"),
    ("DscCompleteCheck", module_left_out_of_dsc, lambda p, n: structure.dsc_complete_check(p),
     "Demo/PlatformInfoSample/PlatformInfoSample.inf is not in the [Components]"),
]


@pytest.mark.parametrize("plant, check, finding", [f[1:] for f in FAULTS], ids=[f[0] for f in FAULTS])
def test_check_finds_its_planted_fault(copy, node_bin, plant, check, finding):
    plant(copy)
    problems = check(copy, node_bin)
    assert any(finding in problem for problem in problems), "\n".join(problems)
