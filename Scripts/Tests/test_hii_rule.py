# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The workspace's mend of EDK II's CLANGPDB rule for a module's HII resource
section: on each pinned release, the rule's llvm-rc command, run on a .rc
file in a folder whose absolute path llvm-rc can read as one of its options
(/dev/... is /D with a value), fails as the release ships it and makes the
resource library once mended; nothing else in the rules changes."""

import difflib
import os
import re
import shutil
import subprocess
import tempfile

import pytest

from edk2_harness import matrix, obtain, workspace


@pytest.fixture(scope="module")
def option_like_folder():
    # The folder's path must start with a letter that llvm-rc takes for an
    # option (/D here): /dev/shm is one anybody may write to, /d... at the
    # root the other choice.
    for parent, prefix in (("/dev/shm", "zelk-hii-rule."), ("/", "d-zelk-hii-rule.")):
        try:
            folder = tempfile.mkdtemp(prefix=prefix, dir=parent)
            break
        except OSError:
            continue
    else:
        pytest.fail("no folder could be made under /dev/shm or at / as /d-zelk-hii-rule.*")
    with open(os.path.join(folder, "Modulehii.rc"), "w", encoding="ascii") as rc:
        rc.write("1 HII\n{\n  0x0001, 0x0002, 0x0003\n}\n")
    yield folder
    shutil.rmtree(folder)


def rc_command(rules, folder):
    """The llvm-rc line of the CLANGPDB command in the HII resource rule,
    with the module's paths filled in."""
    section = clangpdb = False
    for line in rules.splitlines():
        line = line.rstrip("\r")
        if line.startswith("["):
            section = line == "[Hii-Binary-Package.UEFI_HII]"
        elif section and line.strip().startswith("<Command"):
            clangpdb = "CLANGPDB" in line
        elif section and clangpdb and '"$(RC)"' in line:
            return (line.strip().replace('"$(RC)"', "llvm-rc").replace("${dst}", f"{folder}/Modulehii.lib")
                    .replace("$(OUTPUT_DIR)(+)$(MODULE_NAME)hii.rc", f"{folder}/Modulehii.rc"))
    return None


@pytest.mark.parametrize("suite", list(matrix.RELEASES))
def test_the_mended_rule_reads_the_input_as_a_file(suite, option_like_folder, tmp_path):
    tree = obtain.obtain(suite)
    shipped = tmp_path / "shipped.txt"
    shutil.copyfile(os.path.join(tree.path, "BaseTools", "Conf", "build_rule.template"), shipped)
    mended = tmp_path / "mended.txt"
    shutil.copyfile(shipped, mended)
    workspace.mend_hii_rule(str(mended))
    shipped_text, mended_text = shipped.read_bytes().decode(), mended.read_bytes().decode()
    changed = [line for line in difflib.unified_diff(shipped_text.splitlines(True), mended_text.splitlines(True),
                                                     n=0) if re.match(r"^[-+][^-+]", line)]
    assert len(changed) == 2, changed
    library = os.path.join(option_like_folder, "Modulehii.lib")
    for rules, builds in ((shipped_text, False), (mended_text, True)):
        if os.path.exists(library):
            os.remove(library)
        command = rc_command(rules, option_like_folder)
        assert command, "no CLANGPDB llvm-rc command in the HII resource rule"
        completed = subprocess.run(command, shell=True, capture_output=True, text=True, check=False)
        if builds:
            assert completed.returncode == 0 and os.path.getsize(library) > 0, command + completed.stderr
        else:
            assert completed.returncode != 0 and "input file" in completed.stdout + completed.stderr, command
