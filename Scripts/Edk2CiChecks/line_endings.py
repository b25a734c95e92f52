# Line endings of the checkout, by the rule of EDK II's
# BaseTools/Scripts/PatchCheck.py (taken from the obtained EDK II tree): each
# checked file is handed to PatchCheck's diff check as an added file, as a
# commit of the checkout would show it, so that CRLF is required but in
# shell scripts (with PatchCheck's tab, trailing-space, EFI_D_ and
# __FUNCTION__ rules besides). The files that .gitattributes keeps LF are held
# to LF instead, and a text file that .gitattributes gives no rule fails.
#
# The repository stores LF and .gitattributes asks for CRLF on checkout, so
# this reads what a clone gets; PatchCheck run over the commits themselves
# sees the stored LF (see the README beside this file).
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""PatchCheck's line-ending rule over the checkout."""

import fnmatch
import os
import sys


def _rules(package):
    """(pattern, value) of .gitattributes' eol and binary lines, in order."""
    rules = []
    with open(package.path(".gitattributes"), encoding="utf-8") as handle:
        for line in handle:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            for attribute in fields[1:]:
                if attribute.startswith("eol="):
                    rules.append((fields[0], attribute[4:]))
                elif attribute in ("binary", "-text"):
                    rules.append((fields[0], "binary"))
    return rules


def _matches(pattern, relative):
    if pattern.endswith("/**"):
        return relative.startswith(pattern[:-3] + "/")
    if "/" in pattern:
        return fnmatch.fnmatch(relative, pattern)
    return fnmatch.fnmatch(os.path.basename(relative), pattern)


def eol_of(rules, relative):
    """What .gitattributes asks of a file: 'crlf', 'lf', 'binary' or None; the last matching line wins."""
    found = None
    for pattern, value in rules:
        if _matches(pattern, relative):
            found = value
    return found


def _as_added_file(relative, data):
    """A git diff that adds the file with these bytes."""
    text = data.decode("utf-8", errors="surrogateescape")
    lines = text.splitlines(True)
    head = f"diff --git a/{relative} b/{relative}\nnew file mode 100644\nindex 0000000..1111111\n" \
           f"--- /dev/null\n+++ b/{relative}\n@@ -0,0 +1,{len(lines)} @@\n"
    body = "".join("+" + line for line in lines)
    if lines and not lines[-1].endswith(("\n", "\r")):
        body += "\n\\ No newline at end of file\n"
    return head + body


def _patch_check(tree):
    sys.path.insert(0, os.path.join(tree, "BaseTools", "Scripts"))
    try:
        import PatchCheck  # pylint: disable=import-outside-toplevel
    finally:
        sys.path.pop(0)

    class Collecting(PatchCheck.GitDiffCheck):
        def __init__(self, diff):
            self.problems = []
            super().__init__(diff)

        def error(self, *err):
            self.ok = False
            self.problems.append(" / ".join(err))

        def report_message_result(self):
            pass

    return Collecting


def line_ending_check(package):
    checker = _patch_check(package.edk2_tree)
    rules = _rules(package)
    problems = []
    stale = []
    for relative in package.files():
        with open(package.path(relative), "rb") as handle:
            data = handle.read()
        eol = eol_of(rules, relative)
        if eol == "binary":
            continue
        if eol is None:
            if b"\0" not in data:
                problems.append(f"{relative}: .gitattributes gives this text file no line ending (eol=crlf or eol=lf)")
            continue
        if eol == "lf":
            if b"\r\n" in data:
                problems.append(f"{relative}: .gitattributes keeps it LF, but it has CRLF lines")
            continue
        if b"\r\n" not in data and b"\n" in data:
            stale.append(relative)
            continue
        problems += [f"{relative}: {p}" for p in checker(_as_added_file(relative, data)).problems]
    if stale:
        shown = stale if len(stale) <= 10 else stale[:10] + [f"and {len(stale) - 10} more"]
        problems.append(f"LF throughout, where .gitattributes asks for CRLF: {', '.join(shown)}. A work tree "
                        "checked out before .gitattributes came keeps LF; with everything committed, refresh it "
                        "with: git ls-files -z | xargs -0 rm -f && git checkout -- .")
    return problems
