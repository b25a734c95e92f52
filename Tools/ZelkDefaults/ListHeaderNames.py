#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Lists every name that a generated table's C name may not be, with why.

A module compiles the generated table beside these headers, so the table's C
name must be none of them: macros (from the preprocessor), and typedefs,
functions, variables, enum constants and tags (from clang's syntax tree of
one unit that includes the headers). The unit includes every header of the
include directories, or with --header only the headers named (and what they
include). With --dec, the GUIDs, protocols and PPIs that a package
declaration file names are listed too: EDK II's build declares each one that a
module or its libraries use in the module's AutoGen.h, so a module's sources
see them although no header declares them.

Also, from the EDK II tree and the compilers themselves:
- --autogen GenC.py: the names that EDK II's AutoGen.h generator writes into
  a module's AutoGen.h (gEfiCallerIdGuid, EFI_CALLER_ID_GUID,
  STACK_COOKIE_VALUE...), read from the generator's own text;
- --tools-def FILE: the macros that the compiler predefines for each tool
  chain's target (its `DEFINE ..._TARGET = -target TRIPLE` lines), as
  `clang -dM -E` gives them in the GNU C mode that EDK II's CC_FLAGS leave on
  (no -std): WIN32, WIN64 and WINNT for CLANGPDB's Windows targets; and with
  --gcc COMPILER, those of GCC for its own target;
- --defines SOURCE.c: the functions that a library's sources define
  (MdePkg's CompilerIntrinsicsLib: memcpy, memset...);
- --c-library: the names of the host's C11 standard headers, which the
  host C11 build of a generated file sees as library functions (printf,
  strlen).

Writes {"name", "why"} pairs sorted by name, as a C++ initializer list.

Usage: ListHeaderNames.py CLANG OUTPUT [--header H]... [--option FLAG]... [--dec DEC]...
                          [--autogen GenC.py] [--tools-def FILE] [--gcc GCC] [--defines C]... [--c-library]
                          INCLUDE_DIR...
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile


def headers(directory):
    for root, _, files in os.walk(directory):
        for name in sorted(files):
            if name.endswith(".h"):
                yield os.path.relpath(os.path.join(root, name), directory)


def dec_names(path):
    """The C names of a .dec file's [Guids], [Protocols] and [Ppis] entries."""
    names, listed = set(), False
    with open(path, encoding="utf-8", errors="replace") as dec:
        for line in dec:
            line = line.split("#", 1)[0].strip()
            if line.startswith("["):
                sections = [part.strip().split(".")[0].lower() for part in line.strip("[]").split(",")]
                listed = any(section in ("guids", "protocols", "ppis") for section in sections)
            elif listed and "=" in line:
                names.add(line.split("=", 1)[0].strip())
    return names


# The C11 standard headers.
C11_HEADERS = ("assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h "
               "setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h stdlib.h "
               "stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h").split()


def macro_names(text):
    names = set()
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0] == "#define":
            names.add(parts[1].split("(")[0])
    return names


def declared_names(tree_json):
    """The file-scope names of clang's JSON syntax tree."""
    names = set()
    kinds = {"TypedefDecl", "FunctionDecl", "VarDecl", "RecordDecl", "EnumDecl", "EnumConstantDecl"}

    def visit(node):
        if node.get("kind") in kinds and node.get("name"):
            names.add(node["name"])
        if node.get("kind") in ("TranslationUnitDecl", "EnumDecl"):
            for child in node.get("inner", []):
                visit(child)

    visit(json.loads(tree_json))
    return names


def unit_names(command, unit):
    """Macros and file-scope names of a C unit compiled with `command`."""
    with tempfile.NamedTemporaryFile("w", suffix=".c", delete=False) as source:
        source.write(unit)
    try:
        macros = subprocess.run(command + ["-E", "-dM", source.name], check=True, capture_output=True, text=True).stdout
        tree = subprocess.run(command + ["-fsyntax-only", "-Xclang", "-ast-dump=json", source.name], check=True,
                              capture_output=True, text=True).stdout
    finally:
        os.unlink(source.name)
    return macro_names(macros) | declared_names(tree)


def autogen_names(generator):
    """The complete names that EDK II's AutoGen.h generator writes as text:
    `extern ... NAME;` and `#define NAME`, not those it formats in (%s)."""
    with open(generator, encoding="utf-8", errors="replace") as text:
        source = text.read()
    names = set(re.findall(r"#define ([A-Za-z][A-Za-z0-9_]*)(?![A-Za-z0-9_%])", source))
    names |= set(re.findall(r"extern (?:[A-Za-z0-9_]+ +)+\*?\s*([A-Za-z_][A-Za-z0-9_]*)\s*(?:;|\[\])", source))
    return names


def target_triples(tools_def):
    with open(tools_def, encoding="utf-8", errors="replace") as text:
        return sorted(set(re.findall(r"^DEFINE\s+\w+_TARGET\s*=\s*-target\s+(\S+)", text.read(), re.M)))


def predefined(compiler, options):
    text = subprocess.run([compiler, "-x", "c"] + options + ["-dM", "-E", os.devnull], check=True,
                          capture_output=True, text=True).stdout
    return macro_names(text)


def defined_functions(clang, includes, source):
    """The functions that one C source defines (not only declares)."""
    tree = subprocess.run([clang, "-x", "c", "-fsyntax-only", "-Xclang", "-ast-dump=json"] + includes + [source],
                          capture_output=True, text=True).stdout
    if not tree:
        return set()
    return {node["name"] for node in json.loads(tree).get("inner", [])
            if node.get("kind") == "FunctionDecl" and node.get("name") and
            any(child.get("kind") == "CompoundStmt" for child in node.get("inner", []))}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("clang")
    parser.add_argument("output")
    parser.add_argument("--header", action="append", default=[], help="a header of the unit (default: every one)")
    parser.add_argument("--option", action="append", default=[], help="a compiler option (-fshort-wchar, say)")
    parser.add_argument("--dec", action="append", default=[], help="a package declaration file whose GUIDs count")
    parser.add_argument("--autogen", help="EDK II's AutoGen.h generator (BaseTools' GenC.py)")
    parser.add_argument("--tools-def", help="EDK II's tools_def (its tool chains' target triples)")
    parser.add_argument("--gcc", help="a GCC whose predefined macros count")
    parser.add_argument("--defines", action="append", default=[], help="a library source whose functions count")
    parser.add_argument("--c-library", action="store_true", help="count the names of the C11 standard headers")
    parser.add_argument("directories", nargs="+")
    arguments = parser.parse_args()
    clang, output, directories = arguments.clang, arguments.output, arguments.directories
    includes = ["-I" + directory for directory in directories] + arguments.option
    chosen = arguments.header or [header for directory in directories for header in headers(directory)]
    # Each name with the first reason found for it.
    why = {}

    def add(names, reason):
        for name in sorted(names):
            # The compiler's own (reserved, starting with an underscore) are refused anyway.
            if not name.startswith("_"):
                why.setdefault(name, reason)

    add(unit_names([clang, "-std=c11", "-x", "c"] + includes, "".join("#include <%s>\n" % h for h in chosen)),
        "a name of the headers the generated file is built with")
    for dec in arguments.dec:
        add(dec_names(dec), "a GUID name of %s, which AutoGen.h declares for the modules that use it" %
            os.path.basename(dec))
    if arguments.autogen:
        add(autogen_names(arguments.autogen), "a name that EDK II's AutoGen.h declares")
    if arguments.tools_def:
        for triple in target_triples(arguments.tools_def):
            add(predefined(clang, ["--target=" + triple]), "a macro that the compiler predefines for " + triple)
    if arguments.gcc:
        add(predefined(arguments.gcc, []), "a macro that GCC predefines for its target")
    for source in arguments.defines:
        add(defined_functions(clang, includes, source), "a function that %s defines, linked into modules" %
            os.path.basename(os.path.dirname(source)))
    if arguments.c_library:
        add(unit_names([clang, "-std=c11", "-x", "c"], "".join("#include <%s>\n" % h for h in C11_HEADERS)),
            "a name of the C library, which the host's C compiler knows")
    with open(output, "w", encoding="ascii") as out:
        sources = (chosen if arguments.header else directories) + arguments.dec
        out.write("// Generated by ListHeaderNames.py from %s.\n" % ", ".join(sources))
        out.write("".join('{"%s", "%s"},\n' % (name, why[name]) for name in sorted(why)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
