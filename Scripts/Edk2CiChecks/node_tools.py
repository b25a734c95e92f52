# EDK II's SpellCheck and MarkdownLintCheck: cspell and markdownlint-cli at
# the versions that package.json and package-lock.json beside this file pin,
# installed with npm ci under the build folder, run over the files the
# plugins choose and configured as the plugins configure them.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""cspell and markdownlint-cli, as EDK II's plugins run them."""

import filecmp
import json
import os
import shutil
import subprocess

import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
PINS = ("package.json", "package-lock.json")

# The files SpellCheck reads in a package (its STANDARD_PLUGIN_DEFINED_PATHS).
SPELL_CHECKED = (".c", ".h", ".nasm", ".asm", ".masm", ".s", ".asl", ".dsc", ".dec", ".fdf", ".inf", ".md", ".txt")


def install(folder):
    """The bin folder of the pinned tools, installed into FOLDER (again when the pins changed)."""
    if shutil.which("npm") is None or shutil.which("node") is None:
        raise RuntimeError("node and npm are needed for cspell and markdownlint-cli (Node.js 20 or later)")
    os.makedirs(folder, exist_ok=True)
    bin_folder = os.path.join(folder, "node_modules", ".bin")
    current = all(os.path.isfile(os.path.join(folder, p)) and filecmp.cmp(os.path.join(HERE, p),
                                                                        os.path.join(folder, p), shallow=False)
                  for p in PINS)
    if not (current and os.path.isdir(bin_folder)):
        for pin in PINS:
            shutil.copyfile(os.path.join(HERE, pin), os.path.join(folder, pin))
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL)
    return bin_folder


def _run(tool, arguments, cwd):
    run = subprocess.run([tool] + arguments, cwd=cwd, capture_output=True, text=True)
    return run.returncode, (run.stdout + run.stderr).strip().splitlines()


def spell_check(package, bin_folder, work):
    """cspell with the obtained tree's cspell.base.yaml, the .ci.yaml's
    ExtendWords and IgnoreFiles, over the files SpellCheck reads."""
    config_section = package.config("SpellCheck")
    base = os.path.join(package.edk2_tree, ".pytool", "Plugin", "SpellCheck", "cspell.base.yaml")
    with open(base, encoding="utf-8") as handle:
        config = yaml.safe_load(handle)
    config["words"].extend(config_section.get("ExtendWords", []))
    config["ignorePaths"].extend(config_section.get("IgnoreFiles", []))
    os.makedirs(work, exist_ok=True)
    config_path = os.path.join(work, "cspell.json")
    with open(config_path, "w", encoding="utf-8") as handle:
        json.dump(config, handle)
    files = package.files_with(SPELL_CHECKED)
    status, lines = _run(os.path.join(bin_folder, "cspell"),
                         ["--config", config_path, "--no-progress", "--no-summary", "--no-must-find-files"] + files,
                         package.root)
    problems = [line for line in lines if " - Unknown word " in line]
    if status != 0 and not problems:
        problems = ["cspell failed:"] + lines
    return problems


def markdown_lint(package, bin_folder):
    """markdownlint-cli with the package's .markdownlint.yaml (the plugin's
    first choice of configuration) over the package's Markdown files."""
    config_section = package.config("MarkdownLintCheck")
    arguments = ["--config", package.path(".markdownlint.yaml")]
    for ignored in config_section.get("IgnoreFiles", []):
        arguments += ["--ignore", ignored]
    status, lines = _run(os.path.join(bin_folder, "markdownlint"), arguments + package.files_with((".md",)),
                         package.root)
    if status != 0 and not lines:
        lines = [f"markdownlint failed with status {status}"]
    return lines if status != 0 else []
