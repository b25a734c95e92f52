# The package-structure rules of EDK II's GuidCheck, LibraryClassCheck,
# DependencyCheck and DscCompleteCheck plugins (.pytool/Plugin), configured by
# the package's .ci.yaml as the plugins are. The plugins themselves import
# edk2-pytool-library, which the test command cannot install; these are the
# same rules, written small.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""GuidCheck, LibraryClassCheck, DependencyCheck and DscCompleteCheck."""

import os
from collections import defaultdict

from package import Dec, Inf, dsc_components, matches_any

# Folders of an EDK II workspace that GuidCheck never reads.
WORKSPACE_UNCHECKED = {"Build", "Conf", ".git"}


def _guid_entries(path, shown):
    """(name, GUID, shown path) of every GUID a .dec or an .inf declares: a
    module's FILE_GUID under its BASE_NAME, a package's GUID under its name."""
    if path.lower().endswith(".inf"):
        values = Inf(path).defines
        if "FILE_GUID" in values and "BASE_NAME" in values:
            return [(values["BASE_NAME"], values["FILE_GUID"].upper(), shown)]
        return []
    dec = Dec(path)
    entries = [(name, guid, shown) for name, guid in dec.guids]
    if "PACKAGE_GUID" in dec.defines:
        entries.append((dec.defines.get("PACKAGE_NAME", ""), dec.defines["PACKAGE_GUID"].upper(), shown))
    return entries


def _workspace_guids(tree):
    entries = []
    for directory, folders, names in os.walk(tree):
        folders[:] = [f for f in folders if f not in WORKSPACE_UNCHECKED]
        for name in names:
            if name.lower().endswith((".inf", ".dec")):
                path = os.path.join(directory, name)
                entries += _guid_entries(path, os.path.relpath(path, tree))
    return entries


def guid_check(package):
    """No GUID value of the package is declared anywhere else in the
    workspace, nor twice in the package; no name is declared twice unless
    every declaration is a module's FILE_GUID (modules may share a BASE_NAME)."""
    config = package.config("GuidCheck")
    ignore_files = config.get("IgnoreFoldersAndFiles", [])
    ignore_values = {v.upper() for v in config.get("IgnoreGuidValue", [])}
    ignore_names = config.get("IgnoreGuidName", [])
    ignore_duplicates = [set(d.split("=")) for d in config.get("IgnoreDuplicates", [])]

    ours = []
    for relative in package.files_with((".inf", ".dec")):
        if not matches_any(relative, ignore_files):
            ours += _guid_entries(package.path(relative), f"{package.name}/{relative}")
    entries = ours + _workspace_guids(package.edk2_tree)
    entries = [e for e in entries if e[1] not in ignore_values and
               not any(e[0] == n.split("=")[0] and (len(n.split("=")) == 1 or n.split("=")[1].upper() == e[1])
                       for n in ignore_names)]
    our_places = {e[2] for e in ours}

    problems = []
    for key, kind in ((1, "GUID"), (0, "name")):
        groups = defaultdict(list)
        for entry in entries:
            groups[entry[key]].append(entry)
        for value, group in sorted(groups.items()):
            if len(group) < 2 or not any(e[2] in our_places for e in group):
                continue
            if kind == "name" and all(e[2].lower().endswith(".inf") for e in group):
                continue
            if kind == "GUID" and any({e[0] for e in group} <= names for names in ignore_duplicates):
                continue
            where = ", ".join(f"{e[0]} in {e[2]}" for e in group)
            problems.append(f"duplicate {kind} {value}: {where}")
    return problems


def library_class_check(package):
    """Every header under an include folder's Library/ is a library class the
    .dec declares, and every declared class's header exists."""
    config = package.config("LibraryClassCheck")
    dec_path = package.path(package.name + ".dec")
    dec = Dec(dec_path)
    headers = []
    for include in dec.includes:
        for relative in package.files_with((".h",)):
            if relative.startswith(include.rstrip("/") + "/Library/"):
                headers.append(relative)
    headers = [h for h in headers if h not in config.get("IgnoreHeaderFile", [])]
    ignored_classes = config.get("IgnoreLibraryClass", [])
    problems = []
    for name, header in dec.library_classes:
        if name in ignored_classes:
            continue
        if "\\" in header:
            problems.append(f"library class {name}: {header} uses '\\' as the path separator")
        elif header in headers:
            headers.remove(header)
        else:
            problems.append(f"library class {name}: its header {header} is not in the package")
    for header in headers:
        problems.append(f"{header} is not declared as a library class in {package.name}.dec")
    return problems


def dependency_check(package):
    """Every module depends only on the packages the .ci.yaml accepts, for all
    module types or for its own."""
    config = package.config("DependencyCheck")
    if "AcceptableDependencies" not in config:
        return ["the .ci.yaml names no AcceptableDependencies"]
    ignored = config.get("IgnoreInf", [])
    problems = []
    for relative in package.files_with((".inf",)):
        if f"{package.name}/{relative}" in ignored:
            continue
        inf = Inf(package.path(relative))
        if not inf.module_type:
            continue
        accepted = config["AcceptableDependencies"] + config.get("AcceptableDependencies-" + inf.module_type, [])
        for dependency in inf.packages:
            if dependency not in accepted:
                problems.append(f"{relative} depends on {dependency}, which AcceptableDependencies does not list")
    return problems


def dsc_complete_check(package):
    """Every module of the package (but host applications) is built by the
    package's .dsc: listed in its [Components]."""
    config = package.config("DscCompleteCheck")
    if "DscPath" not in config:
        return ["the .ci.yaml names no DscCompleteCheck DscPath"]
    dsc = package.path(config["DscPath"].strip())
    if not os.path.isfile(dsc):
        return [f"the .dsc {config['DscPath']} is not in the package"]
    listed = [module for _, module in dsc_components(dsc)]
    problems = []
    for relative in package.files_with((".inf",)):
        if matches_any(relative, config.get("IgnoreInf", [])):
            continue
        module = f"{package.name}/{relative}"
        if any(module in entry for entry in listed):
            continue
        inf = Inf(package.path(relative))
        if not inf.module_type or inf.module_type == "HOST_APPLICATION":
            continue
        problems.append(f"{module} is not in the [Components] of {config['DscPath']}")
    return problems
