# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""A private EDK II workspace around an EDK II tree and this package, so
that EDK II's `build` builds with our modules while the tree stays as it
was: Conf/ and Build/ live in the workspace, the tree and the package are
reached through PACKAGES_PATH (the workspace first), and BaseTools are built
once per BaseTools source in a copy under build/edk2-basetools/ when the
tree has none built.

Each release's fixes are made in the workspace: in Conf/, the CLANGPDB rule
for a module's HII resource input (mend_hii_rule), the warnings that EDK II's
own code of a release raises (matrix.Release.clangpdb_no_error) and older
releases' RISC-V64 base (mend_riscv64_arch); beside it, the AArch64 link
inputs that tools_def names under the workspace (provide_aarch64_link_inputs).
"""

import fcntl
import hashlib
import os
import re
import shutil
import subprocess
import time

from . import package

C_TOOLS = ("VfrCompile", "EfiRom", "GenFfs", "GenFv", "GenFw", "GenSec", "GenCrc32", "LzmaCompress",
           "TianoCompress", "VolInfo", "DevicePath")
TREE_PARTS = ("BaseTools/BinWrappers/PosixLike/build", "BaseTools/Conf/tools_def.template", "MdePkg/MdePkg.dec",
              "MdeModulePkg/MdeModulePkg.dec")


class WorkspaceError(Exception):
    pass


def check_tree(tree):
    for part in TREE_PARTS:
        if not os.path.exists(os.path.join(tree, part)):
            raise WorkspaceError(f"'{tree}' is not an EDK II tree: {part} is missing")


def _c_tools_built(basetools):
    return all(os.access(os.path.join(basetools, "Source", "C", "bin", tool), os.X_OK) for tool in C_TOOLS)


def _source_id(basetools):
    """One id per BaseTools source: a changed or newer tree gets its own copy."""
    listing = []
    for folder, _, files in os.walk(basetools):
        for name in files:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                status = os.stat(path)
                listing.append(f"{os.path.relpath(path, basetools)} {status.st_size} {status.st_mtime_ns}")
    return hashlib.sha256("\n".join(sorted(listing)).encode()).hexdigest()[:16]


def build_basetools(tree, jobs, say):
    """BaseTools with their C tools built: the tree's own when they are built
    there, else a copy, built once (BrotliCompress only with the brotli
    submodule, and says so without it). Returns the BaseTools folder."""
    own = os.path.join(tree, "BaseTools")
    if _c_tools_built(own):
        return own
    # The C tools include the tree's MdePkg beside BaseTools: the copy gets a
    # link to it.
    parent = os.path.join(package.ROOT, "build", "edk2-basetools", _source_id(own))
    copy = os.path.join(parent, "BaseTools")
    os.makedirs(parent, exist_ok=True)
    with open(copy + ".lock", "w", encoding="utf-8") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(os.path.join(copy, ".built")):
            return copy
        log = copy + ".log"
        say(f"== building BaseTools' C tools once for {tree}, in {copy} (log: {log})")
        started = time.monotonic()
        shutil.rmtree(copy, ignore_errors=True)
        if os.path.lexists(os.path.join(parent, "MdePkg")):
            os.remove(os.path.join(parent, "MdePkg"))
        os.symlink(os.path.join(tree, "MdePkg"), os.path.join(parent, "MdePkg"))
        shutil.copytree(own, copy, symlinks=True)
        applications = list(C_TOOLS)
        if os.path.isdir(os.path.join(copy, "Source", "C", "BrotliCompress", "brotli", "c")):
            applications.append("BrotliCompress")
        else:
            say("   the tree has no brotli submodule: BrotliCompress cannot build, and is left out")
            say("   (a package build and OVMF, whose volumes are LZMA-compressed, do not call it)")
        with open(log, "w", encoding="utf-8") as handle:
            made = subprocess.run(["make", "-C", os.path.join(copy, "Source", "C"), f"-j{jobs}",
                                   f"APPLICATIONS={' '.join(applications)}"], stdout=handle,
                                  stderr=subprocess.STDOUT, check=False)
        if made.returncode != 0:
            raise WorkspaceError(f"building BaseTools' C tools failed; see {log}")
        open(os.path.join(copy, ".built"), "w", encoding="utf-8").close()
        say(f"   BaseTools built in {time.monotonic() - started:.0f} s")
    return copy


# Before edk2-stable202602, the rule that makes a module's HII resource
# section with CLANGPDB hands llvm-rc the .rc file's absolute path where
# llvm-rc also reads options, which may start with "/": a workspace under
# /check, /data, /include, /local, /usr or /fo... reads as /C, /D, /I, /L, /U
# or /FO with a value, and the module stops with "Exactly one input file
# should be provided." (OvmfPkg's Shell commands, for one). "--" before the
# input ends the options, as upstream's RC_FLAGS now do; trees that already
# pass RC_FLAGS there have no such line and stay as they are.
_HII_RC_LINE = re.compile(r'^([ \t]*"\$\(RC\)" /Fo\$\{dst\}) ', re.MULTILINE)
_WARNING_OVERRIDES = re.compile(r"^(DEFINE CLANGPDB_WARNING_OVERRIDES *=[^\r\n]*)", re.MULTILINE)


def _edit(path, change):
    # newline="": Conf's templates have CRLF line ends, which stay.
    with open(path, encoding="utf-8", newline="") as handle:
        text = handle.read()
    text, count = change(text)
    with open(path, "w", encoding="utf-8", newline="") as handle:
        handle.write(text)
    return count


def mend_hii_rule(build_rule):
    _edit(build_rule, lambda text: _HII_RC_LINE.subn(r"\1 -- ", text))


# Before edk2-stable202302, GCC5 builds RISC-V64 for rv64imafdc. Since
# binutils 2.38 (Debian 12 has 2.40) that base no longer holds the Zicsr and
# Zifencei extensions, and MdePkg's own BaseLib stops on `fence.i`. Upstream
# moved to rv64gc, which holds both: so does the workspace.
_RISCV64_ARCH = re.compile(r"^(DEFINE GCC5_RISCV64_ARCH *= *)rv64imafdc(\s)", re.MULTILINE)


def mend_riscv64_arch(tools_def):
    _edit(tools_def, lambda text: _RISCV64_ARCH.subn(r"\1rv64gc\2", text))


def provide_aarch64_link_inputs(tree, workspace_path):
    """tools_def names two AArch64 link inputs by $(WORKSPACE), not by the
    tree: GCC's and clang's LTO links take -llto-aarch64 from
    $(WORKSPACE)/ArmPkg/Library/GccLto (2022.11) or BaseTools/Bin/GccLto
    (2025.02), and their HII resource sections get BaseTools/Bin/GnuNoteBti.bin.
    Upstream's tree ships the library prebuilt, Debian's orig tarball only its
    assembly source (four references that keep memcpy, memset and the stack
    protector's symbols in a link that LTO would otherwise prune): the
    workspace gets it assembled from the tree's source, and a link to the note."""
    for folder in ("ArmPkg/Library/GccLto", "BaseTools/Bin/GccLto"):
        source = os.path.join(tree, folder, "liblto-aarch64.s")
        library = os.path.join(workspace_path, folder, "liblto-aarch64.a")
        if not os.path.isfile(source) or os.path.isfile(os.path.join(tree, folder, "liblto-aarch64.a")):
            continue
        if os.path.isfile(library) and os.path.getmtime(library) > os.path.getmtime(source):
            continue
        if shutil.which("clang"):
            assembler = ["clang", "--target=aarch64-linux-gnu"]
        elif shutil.which("aarch64-linux-gnu-gcc"):
            assembler = ["aarch64-linux-gnu-gcc"]
        else:
            continue  # no AArch64 tool chain here: no AArch64 build either
        # A plain object under the archive's name, as upstream's: the linker
        # takes all of it, where it would take nothing from an archive whose
        # one member defines no symbol.
        os.makedirs(os.path.dirname(library), exist_ok=True)
        if subprocess.run([*assembler, "-c", "-o", library, source], check=False).returncode != 0:
            raise WorkspaceError(f"cannot assemble {source} into {library}")
    note = os.path.join(tree, "BaseTools", "Bin", "GnuNoteBti.bin")
    if os.path.isfile(note):
        link = os.path.join(workspace_path, "BaseTools", "Bin", "GnuNoteBti.bin")
        os.makedirs(os.path.dirname(link), exist_ok=True)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(note, link)


def add_clangpdb_warning_overrides(tools_def, warnings):
    overrides = "".join(f" -Wno-error={warning}" for warning in warnings)
    if not _edit(tools_def, lambda text: _WARNING_OVERRIDES.subn(lambda line: line.group(1) + overrides, text)):
        raise WorkspaceError(f"{tools_def} has no CLANGPDB_WARNING_OVERRIDES to add{overrides} to")
    return overrides


class Workspace:
    """The workspace folder of one cell, and the environment `build` runs in."""

    def __init__(self, tree, directory, basetools, clangpdb_no_error=(), say=print):
        self.tree = os.path.realpath(tree)
        os.makedirs(os.path.join(directory, "Conf"), exist_ok=True)
        self.path = os.path.realpath(directory)
        if (self.path + "/").startswith(self.tree + "/"):
            raise WorkspaceError(f"the workspace {self.path} must lie outside the EDK II tree {self.tree}")
        link = os.path.join(self.path, package.NAME)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(package.ROOT, link)
        self.conf = os.path.join(self.path, "Conf")
        for template in ("build_rule", "tools_def", "target"):
            shutil.copyfile(os.path.join(basetools, "Conf", f"{template}.template"),
                            os.path.join(self.conf, f"{template}.txt"))
        mend_hii_rule(os.path.join(self.conf, "build_rule.txt"))
        mend_riscv64_arch(os.path.join(self.conf, "tools_def.txt"))
        provide_aarch64_link_inputs(self.tree, self.path)
        if clangpdb_no_error:
            overrides = add_clangpdb_warning_overrides(os.path.join(self.conf, "tools_def.txt"), clangpdb_no_error)
            say(f"== CLANGPDB in this workspace:{overrides} (EDK II's own code of this release needs it)")
        wrappers = os.path.join(basetools, "BinWrappers", "PosixLike")
        path = os.environ.get("PATH", os.defpath)
        self.env = dict(os.environ, WORKSPACE=self.path, PACKAGES_PATH=f"{self.path}:{self.tree}",
                        CONF_PATH=self.conf, EDK_TOOLS_PATH=basetools,
                        PYTHON_COMMAND=os.environ.get("PYTHON_COMMAND", "python3"),
                        # BaseTools run from source: their byte code goes to the workspace too.
                        PYTHONPYCACHEPREFIX=os.path.join(self.path, ".pycache"),
                        PATH=path if wrappers in path.split(":") else f"{wrappers}:{path}")

    def tool_chain_tag(self, tool_chain, architecture):
        """The name the tree's tools_def gives the tool chain (older trees
        call GCC GCC5)."""
        with open(os.path.join(self.conf, "tools_def.txt"), encoding="utf-8", errors="replace") as handle:
            tools_def = handle.read()
        for tag in (tool_chain, "GCC5") if tool_chain == "GCC" else (tool_chain,):
            if re.search(rf"^\*_{tag}_{architecture}_CC_PATH", tools_def, re.MULTILINE):
                return tag
        raise WorkspaceError(f"{self.conf}/tools_def.txt has no {architecture} tool chain {tool_chain}")

    def overlay_missing_includes(self, packages):
        """A tree without submodules lacks include folders that its .dec files
        name, and `build` stops on them: each named package with such folders
        gets an overlay in the workspace (links into the tree, the missing
        folders real and empty). Returns what it stood in for."""
        stood_in = []
        for name in packages:
            package_dir = os.path.join(self.tree, name)
            if not os.path.isfile(os.path.join(package_dir, name + ".dec")):
                raise WorkspaceError(f"{self.tree} has no {name}/{name}.dec")
            target = os.path.join(self.path, name)
            if os.path.islink(target):
                os.remove(target)
            elif os.path.isdir(target):
                shutil.rmtree(target)
            folders = [folder for folder in include_folders(os.path.join(package_dir, name + ".dec"))
                       if not os.path.isdir(os.path.join(package_dir, folder))]
            if folders:
                _link_farm(package_dir, target, folders)
            stood_in += [f"workspace: {name}/{folder} is missing from the tree (a submodule): "
                         "an empty folder in an overlay stands in" for folder in folders]
        return stood_in


_SECTION = re.compile(r"\[\s*([^\]]*)\]")


def include_folders(dec_path):
    """The folders named in a .dec's [Includes] sections, of every architecture."""
    folders = []
    in_includes = False
    with open(dec_path, encoding="utf-8", errors="replace") as dec:
        for raw_line in dec:
            line = raw_line.split("#", 1)[0].strip()
            if not line:
                continue
            section = _SECTION.fullmatch(line)
            if section:
                in_includes = all(name.strip().lower().startswith("includes")
                                  for name in section.group(1).split(","))
                continue
            if in_includes:
                folder = os.path.normpath(line.replace("\\", "/")).replace(os.sep, "/")
                if folder != "." and not folder.startswith(".."):
                    folders.append(folder)
    return folders


def _link_farm(source_dir, target_dir, paths):
    """Mirror source_dir in target_dir through symbolic links, except along
    paths (relative, '/'-separated), whose folders are real and whose ends are
    new empty folders."""
    os.makedirs(target_dir, exist_ok=True)
    heads = {}
    for path in paths:
        head, _, rest = path.partition("/")
        heads.setdefault(head, [])
        if rest:
            heads[head].append(rest)
    if os.path.isdir(source_dir):
        for entry in os.listdir(source_dir):
            if entry not in heads:
                os.symlink(os.path.join(source_dir, entry), os.path.join(target_dir, entry))
    for head, rests in heads.items():
        _link_farm(os.path.join(source_dir, head), os.path.join(target_dir, head), rests)
