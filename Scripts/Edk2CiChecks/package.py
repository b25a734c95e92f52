# The package under check: its files, its .ci.yaml and small readers of the
# EDK II metadata (.inf, .dec, .dsc) that the structure checks need.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The package under check and readers of its EDK II metadata."""

import fnmatch
import os
import re
import subprocess

import yaml

PACKAGE_NAME = "ZelkPlatformAttributeDefaultsPkg"

# Folders of a package checkout that belong to no check: the build output and
# the node modules the test command installs under it.
UNCHECKED_FOLDERS = {".git", "build", "Build", "node_modules", "__pycache__"}


class Package:
    """A package folder: the repository checkout or a copy of it."""

    def __init__(self, root, edk2_tree):
        self.root = os.path.realpath(root)
        self.edk2_tree = edk2_tree
        self.name = PACKAGE_NAME
        self._files = None
        self._config = None

    def files(self):
        """Package-relative paths with '/', the tracked ones in a git checkout."""
        if self._files is None:
            if os.path.exists(os.path.join(self.root, ".git")):
                listed = subprocess.run(["git", "-C", self.root, "ls-files", "-z"], check=True,
                                        capture_output=True, text=True).stdout.split("\0")
                self._files = sorted(f for f in listed if f and os.path.isfile(self.path(f)))
            else:
                found = []
                for directory, folders, names in os.walk(self.root):
                    folders[:] = [f for f in folders if f not in UNCHECKED_FOLDERS]
                    for name in names:
                        found.append(os.path.relpath(os.path.join(directory, name), self.root).replace(os.sep, "/"))
                self._files = sorted(found)
        return self._files

    def files_with(self, suffixes):
        return [f for f in self.files() if f.lower().endswith(suffixes)]

    def path(self, relative):
        return os.path.join(self.root, relative)

    def config(self, check):
        """The .ci.yaml section of one check."""
        if self._config is None:
            with open(self.path(self.name + ".ci.yaml"), encoding="utf-8") as handle:
                self._config = yaml.safe_load(handle)
        return self._config.get(check, {})


def matches_any(relative, patterns):
    """Whether a package-relative path is one of the patterns, in a folder one
    names, or matched by one as a glob (a .ci.yaml's IgnoreFiles)."""
    return any(relative == p.strip("/") or relative.startswith(p.strip("/") + "/") or fnmatch.fnmatch(relative, p)
               for p in patterns)


def read_lines(path):
    """The lines of an EDK II metadata file, comments and blank lines dropped."""
    lines = []
    with open(path, encoding="utf-8", errors="replace") as handle:
        for number, line in enumerate(handle, 1):
            text = line.split("#", 1)[0].strip()
            if text:
                lines.append((number, text))
    return lines


SECTION = re.compile(r"^\[([^\]]+)\]$")


def sections(path):
    """{section name: [(line number, text)]}, every arch qualifier folded into
    its section ([Packages.X64] is [Packages]); the names in lower case."""
    found = {}
    current = None
    for number, text in read_lines(path):
        match = SECTION.match(text)
        if match:
            names = [s.strip().split(".")[0].lower() for s in match.group(1).split(",")]
            current = names[0]
            found.setdefault(current, [])
            continue
        if current is not None:
            found[current].append((number, text))
    return found


def defines(path):
    """The [Defines] of a metadata file: {NAME: value}."""
    values = {}
    for _, text in sections(path).get("defines", []):
        name, sep, value = text.partition("=")
        if sep:
            values[name.strip()] = value.strip()
    return values


class Inf:
    def __init__(self, path):
        self.path = path
        self.defines = defines(path)
        self.packages = [text for _, text in sections(path).get("packages", [])]

    @property
    def module_type(self):
        return self.defines.get("MODULE_TYPE", "").upper()


C_GUID = re.compile(r"\{\s*(0x[0-9a-fA-F]+)\s*,\s*(0x[0-9a-fA-F]+)\s*,\s*(0x[0-9a-fA-F]+)\s*,"
                    r"\s*\{\s*((?:0x[0-9a-fA-F]+\s*,\s*){7}0x[0-9a-fA-F]+)\s*\}\s*\}")


def registry_guid(text):
    """A GUID written in C form ({ 0x..., ... }) or in registry form, in upper-case registry form."""
    match = C_GUID.search(text)
    if not match:
        return text.strip().upper()
    first, second, third = (int(match.group(i), 16) for i in (1, 2, 3))
    rest = [int(b, 16) for b in match.group(4).split(",")]
    return (f"{first:08X}-{second:04X}-{third:04X}-{rest[0]:02X}{rest[1]:02X}-"
            + "".join(f"{b:02X}" for b in rest[2:]))


class Dec:
    def __init__(self, path):
        self.path = path
        self.defines = defines(path)
        found = sections(path)
        # (name, GUID) of every GUID, protocol and PPI the package declares.
        self.guids = []
        for kind in ("guids", "protocols", "ppis"):
            for _, text in found.get(kind, []):
                name, sep, value = text.partition("=")
                if sep:
                    self.guids.append((name.strip(), registry_guid(value)))
        self.includes = [text for _, text in found.get("includes", [])]
        self.library_classes = []
        for _, text in found.get("libraryclasses", []):
            name, sep, header = text.partition("|")
            if sep:
                self.library_classes.append((name.strip(), header.strip()))


def dsc_components(path):
    """The module paths listed in a .dsc's [Components] sections, with the
    line each stands on (a module's { ... } block skipped)."""
    modules = []
    depth = 0
    for number, text in sections(path).get("components", []):
        if depth:
            depth += text.count("{") - text.count("}")
            continue
        if text.startswith("!"):
            continue
        module = text.split("{", 1)[0].strip()
        depth = text.count("{") - text.count("}")
        if module:
            modules.append((number, module))
    return modules
