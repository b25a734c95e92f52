# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The checks on what a build leaves: no compiler warning on our sources,
no C++ run-time support in a linked image, the images' sizes and section
alignment, the EDK II tree as it was, and ctest's closing counts.
"""

import glob
import hashlib
import os
import re
import shlex
import struct
import subprocess

from . import package

# A warning on one of our files; EDK II's code may warn where a workspace
# flag lets it, the AutoGen files that its build generates for our modules
# included, ours may not.
_OWN_WARNING = re.compile(rf"/{package.NAME}/[^ :]+:[0-9]+(:[0-9]+)?: warning:")
_AUTOGEN = re.compile(r"/Build/[^ :]+/AutoGen\.[ch]:[0-9]+")

# Symbols that only C++ exception or RTTI support brings in (Itanium ABI
# names, which GCC and clang's windows-gnu target both use).
RUNTIME_SYMBOL = re.compile(r"__cxa_|__gxx_personality|_Unwind_|__gcc_personality|_ZTI|_ZTS|__CxxFrameHandler|"
                            r"__std_terminate|\?\?_R[0-4]")
# A section that only code with exception handlers has (the unwind tables
# that EDK II's flags give every module, C ones too, stay allowed).
RUNTIME_SECTION = re.compile(r"\.gcc_except_table|\.xdata\$x")


def own_warnings(log_text):
    return [line for line in log_text.splitlines() if _OWN_WARNING.search(line) and not _AUTOGEN.search(line)]


def cxx_rule(makefile):
    """The command under the first .cpp file's rule of a generated makefile
    (None when there is none). The makefile sets CXX_FLAGS either way: what
    counts is whether the rule uses them."""
    try:
        with open(makefile, encoding="utf-8", errors="replace") as handle:
            lines = handle.read().splitlines()
    except FileNotFoundError:
        return None
    for index, line in enumerate(lines[:-1]):
        if line.endswith(".cpp") and ":" in line:
            return lines[index + 1]
    return None


def section_alignment(path):
    with open(path, "rb") as image:
        data = image.read(4096)
    pe_offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError(f"{path} is not a PE/COFF image")
    return struct.unpack_from("<I", data, pe_offset + 24 + 32)[0]


def _linked_symbols_and_sections(module_dir):
    """(symbols, sections, what was read) of a module's linked image: GCC's
    ELF .dll, or CLANGPDB's PE .dll with lld-link's .map."""
    dlls = glob.glob(os.path.join(module_dir, "*.dll"))
    if len(dlls) != 1:
        raise ValueError(f"{module_dir} holds {len(dlls)} linked images, not one")
    dll = dlls[0]
    with open(dll, "rb") as image:
        elf = image.read(4) == b"\x7fELF"

    def run(*command):
        return subprocess.run(command, check=True, capture_output=True, text=True).stdout

    if elf:
        return run("nm", "-a", dll).split(), re.findall(r"\]\s+(\S+)", run("readelf", "-SW", dll)), dll
    # lld-link's map: one symbol or input section per line.
    map_file = dll[:-len(".dll")] + ".map"
    with open(map_file, encoding="latin-1") as listing:
        words = listing.read().split()
    sections = re.findall(r"\.[A-Za-z_$.]+", run("objdump", "-h", dll))
    return words, sections + [word for word in words if word.startswith(".")], map_file


def cxx_runtime_findings(module_dirs):
    """[(what was read, the run-time support found in it)] for each module's
    linked image (Build/.../<module>/DEBUG)."""
    findings = []
    for module_dir in module_dirs:
        symbols, sections, source = _linked_symbols_and_sections(module_dir)
        found = sorted({word for word in symbols if RUNTIME_SYMBOL.search(word)} |
                       {section for section in sections if RUNTIME_SECTION.search(section)})
        findings.append((source, found))
    return findings


def module_dirs(build_arch_dir):
    """The package's modules in one build's architecture folder: the folders
    of their linked images (libraries have none of their own)."""
    return sorted(os.path.dirname(dll) for dll in
                  glob.glob(os.path.join(build_arch_dir, package.NAME, "**", "DEBUG", "*.dll"), recursive=True))


def _is_git_top(tree):
    top = subprocess.run(["git", "-C", tree, "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                         check=False).stdout.strip()
    return bool(top) and os.path.realpath(top) == os.path.realpath(tree)


def tree_status(tree):
    """What to compare before and after: (how, lines): git status of a git
    checkout, every file's SHA-256 (and every link's target) otherwise."""
    if _is_git_top(tree):
        return "git status --porcelain", subprocess.run(
            ["git", "-C", tree, "status", "--porcelain", "--untracked-files=all"], capture_output=True, text=True,
            check=True).stdout.splitlines()
    lines = []
    for folder, folders, files in os.walk(tree):
        folders.sort()
        for name in sorted(files + [entry for entry in folders if os.path.islink(os.path.join(folder, entry))]):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, tree)
            if os.path.islink(path):
                lines.append(f"{relative} -> {os.readlink(path)}")
            else:
                with open(path, "rb") as handle:
                    lines.append(f"{hashlib.file_digest(handle, 'sha256').hexdigest()}  {relative}")
    return "SHA-256 of every file", lines


def tree_differences(before, after):
    """The lines that differ between two tree_status results, at most 20."""
    old, new = set(before[1]), set(after[1])
    return ([f"< {line}" for line in before[1] if line not in new] +
            [f"> {line}" for line in after[1] if line not in old])[:20]


_CTEST_COUNTS = re.compile(r"tests passed, ([0-9]+) tests? failed out of ([0-9]+)")


def ctest_counts(text):
    """(passed, failed) from ctest's last closing summary, None when it ran no test."""
    found = _CTEST_COUNTS.findall(text)
    if not found:
        return None
    failed, total = map(int, found[-1])
    return total - failed, failed


def git_description(tree):
    """The tree's commit when it is a git checkout of its own."""
    if not _is_git_top(tree):
        return "not a git checkout"
    return subprocess.run(["git", "-C", tree, "log", "-1", "--format=%h %cs"], capture_output=True, text=True,
                          check=False).stdout.strip()


# Debian's releases have no CLANGPDB for AArch64; edk2 master has, with the
# MSVC ABI (aarch64-unknown-windows-msvc), where clang defines _M_ARM64 and
# MdePkg's Base.h takes its MSVC VA_START, which passes the address of the
# last named parameter to __va_start: clang's C front end takes that, its C++
# one does not. CLANGPDB_ALL_CC_FLAGS adds these for the Windows targets.
_CLANGPDB_AARCH64 = ["-target", "aarch64-unknown-windows-msvc", "-D", "__GNUC__=4", "-D", "__GNUC_MINOR__=2",
                     "-D", "__GNUC_PATCHLEVEL__=1", "-D", "__MINGW32__=1", "-mms-bitfields"]
_VA_START_PROBE = """#include <Base.h>
extern "C" UINTN EFIAPI ZelkProbe (IN UINTN Count, ...) {
  VA_LIST  Marker;
  UINTN    Value;
  VA_START (Marker, Count);
  Value = VA_ARG (Marker, UINTN);
  VA_END (Marker);
  return Value;
}
"""


def _cxx_compile_lines(log_text):
    """The compile command lines of our .cpp files in a build log."""
    lines = []
    for line in log_text.splitlines():
        line = line.strip()
        if line.endswith(".cpp") and " -c " in line and f"/{package.NAME}/" in line.split()[-1]:
            lines.append(shlex.split(line))
    return lines


def _as_clangpdb_aarch64(command, source=None):
    """One of CLANGDWARF's AArch64 compiles, for CLANGPDB's target, syntax only."""
    kept = []
    words = iter(command[:-1])
    for word in words:
        if word in ("-o", "-MF", "-target"):
            next(words, None)
        elif word not in ("-c", "-MMD", "-flto") and not word.startswith("--target="):
            kept.append(word)
    return kept + _CLANGPDB_AARCH64 + ["-fsyntax-only", source or command[-1]]


def cxx_as_clangpdb_aarch64(log_text, work_dir):
    """Every .cpp compile of a CLANGDWARF AArch64 build of the package, run
    again as CLANGPDB compiles for AArch64; first a probe with VA_START in a
    C++ function must fail under the same flags, or the check proves nothing.
    Returns (probe failed as it must, [(source, first lines of the errors)],
    compiles, sources)."""
    commands = _cxx_compile_lines(log_text)
    if not commands:
        return False, [("(the log)", ["no C++ compile line of the package"])], 0, 0
    os.makedirs(work_dir, exist_ok=True)
    probe = os.path.join(work_dir, "VaStartProbe.cpp")
    with open(probe, "w", encoding="ascii") as handle:
        handle.write(_VA_START_PROBE)
    probe_fails = subprocess.run(_as_clangpdb_aarch64(commands[0], probe), capture_output=True,
                                 check=False).returncode != 0
    failures = []
    for command in commands:
        compiled = subprocess.run(_as_clangpdb_aarch64(command), capture_output=True, text=True, check=False)
        if compiled.returncode != 0:
            failures.append((command[-1], (compiled.stdout + compiled.stderr).splitlines()[:6]))
    return probe_fails, failures, len(commands), len({command[-1] for command in commands})
