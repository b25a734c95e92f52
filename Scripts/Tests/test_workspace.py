# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The workspace around a tree: Conf/ with the release's fixes (CRLF line
ends kept), the tool chain's name in older trees, overlays for a tree
without submodules, and a workspace that must lie outside the tree."""

import os

import pytest

from edk2_harness import workspace


def make(tree, tmp_path, no_error=()):
    basetools = workspace.build_basetools(tree, 1, print)
    return workspace.Workspace(tree, str(tmp_path / "ws"), basetools, no_error, say=lambda text: None)


def test_conf_gets_the_release_fixes_and_keeps_its_line_ends(stand_in_tree, tmp_path):
    space = make(stand_in_tree, tmp_path, ("unused-but-set-variable", "deprecated"))
    with open(os.path.join(space.conf, "tools_def.txt"), encoding="utf-8", newline="") as tools_def:
        assert tools_def.read().startswith("DEFINE CLANGPDB_WARNING_OVERRIDES = -Wno-unused "
                                           "-Wno-error=unused-but-set-variable -Wno-error=deprecated\r\n"
                                           "DEFINE GCC5_RISCV64_ARCH = rv64gc \r\n")
    with open(os.path.join(space.conf, "build_rule.txt"), encoding="utf-8", newline="") as rules:
        assert '        "$(RC)" /Fo${dst} -- $(OUTPUT_DIR)(+)$(MODULE_NAME)hii.rc\r\n' in rules.read()
    assert space.env["PACKAGES_PATH"] == f"{space.path}:{os.path.realpath(stand_in_tree)}"
    assert os.path.realpath(os.path.join(space.path, "ZelkPlatformAttributeDefaultsPkg")) == workspace.package.ROOT


def test_a_tools_def_without_the_overrides_line_is_refused(stand_in_tree, tmp_path):
    tools_def = os.path.join(stand_in_tree, "BaseTools", "Conf", "tools_def.template")
    with open(tools_def, "w", encoding="utf-8") as handle:
        handle.write("*_GCC_X64_CC_PATH = gcc\n")
    with pytest.raises(workspace.WorkspaceError, match="no CLANGPDB_WARNING_OVERRIDES"):
        make(stand_in_tree, tmp_path, ("unused-but-set-variable",))


@pytest.mark.parametrize("tool_chain, architecture, tag", [
    ("GCC", "X64", "GCC5"), ("CLANGPDB", "X64", "CLANGPDB"), ("GCC", "AARCH64", None)])
def test_the_tool_chain_is_named_as_the_tree_names_it(stand_in_tree, tmp_path, tool_chain, architecture, tag):
    space = make(stand_in_tree, tmp_path)
    if tag is None:
        with pytest.raises(workspace.WorkspaceError, match=f"no {architecture} tool chain {tool_chain}"):
            space.tool_chain_tag(tool_chain, architecture)
    else:
        assert space.tool_chain_tag(tool_chain, architecture) == tag


def test_a_package_whose_dec_names_a_missing_folder_gets_an_overlay(stand_in_tree, tmp_path):
    with open(os.path.join(stand_in_tree, "MdePkg", "MdePkg.dec"), "a", encoding="utf-8") as dec:
        dec.write("[Includes.X64]\n  Library/MipiSysTLib/mipisyst/library/include\n")
    space = make(stand_in_tree, tmp_path)
    said = space.overlay_missing_includes(["MdePkg", "MdeModulePkg"])
    assert said == ["workspace: MdePkg/Library/MipiSysTLib/mipisyst/library/include is missing from the tree "
                    "(a submodule): an empty folder in an overlay stands in"]
    overlay = os.path.join(space.path, "MdePkg")
    assert os.path.islink(os.path.join(overlay, "MdePkg.dec"))
    assert os.listdir(os.path.join(overlay, "Library", "MipiSysTLib", "mipisyst", "library", "include")) == []
    assert not os.path.exists(os.path.join(space.path, "MdeModulePkg"))
    assert not os.path.exists(os.path.join(stand_in_tree, "MdePkg", "Library"))


def test_a_workspace_inside_the_tree_is_refused(stand_in_tree):
    basetools = os.path.join(stand_in_tree, "BaseTools")
    with pytest.raises(workspace.WorkspaceError, match="must lie outside"):
        workspace.Workspace(stand_in_tree, os.path.join(stand_in_tree, "ws"), basetools)
