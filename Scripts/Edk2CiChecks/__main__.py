# EDK II's CI checks (.pytool/Plugin of edk2) on the package, configured by
# its ZelkPlatformAttributeDefaultsPkg.ci.yaml, as the test command runs them:
# line endings (PatchCheck), ECC, SpellCheck (cspell), MarkdownLintCheck
# (markdownlint-cli), CharEncodingCheck, LicenseCheck, GuidCheck,
# LibraryClassCheck, DependencyCheck and DscCompleteCheck; beside them the
# planted faults (Tests/, under pytest), at least one per check, each of which
# its check must find; Uncrustify as advice. What each check is and where it
# differs from its plugin: README.md beside this file.
#
#   python3 Scripts/Edk2CiChecks [--results FILE] [--package DIR]
#
# Runs with Debian's Python (python3-yaml, python3-antlr4, python3-pytest)
# and Node.js 20 or later with npm. Prints each check's findings; appends
# "PASSED FAILED NAME" per check to FILE for the test command's closing line.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""EDK II's CI checks on the package."""

import argparse
import os
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

# pylint: disable=wrong-import-position
import ecc  # noqa: E402
import file_rules  # noqa: E402
import line_endings  # noqa: E402
import node_tools  # noqa: E402
import structure  # noqa: E402
import uncrustify  # noqa: E402
from package import Package  # noqa: E402

REPOSITORY = os.path.realpath(os.path.join(HERE, "..", ".."))


def obtain_tree():
    """The newer pinned EDK II tree (Debian 13's 2025.02), from Scripts/obtain-edk2.sh."""
    run = subprocess.run([os.path.join(REPOSITORY, "Scripts", "obtain-edk2.sh"), "trixie"], check=True,
                         stdout=subprocess.PIPE, text=True)
    return run.stdout.split()[-1]


def checks(package, node_bin, work):
    """(name, function returning the findings) of every check; with no npm
    tools (NODE_BIN an error message), their checks find that."""
    def spell():
        return [node_bin] if node_bin.startswith("error") else node_tools.spell_check(package, node_bin, work)

    def markdown():
        return [node_bin] if node_bin.startswith("error") else node_tools.markdown_lint(package, node_bin)

    return [
        ("line endings (PatchCheck.py)", lambda: line_endings.line_ending_check(package)),
        ("ECC", lambda: ecc.ecc_check(package)),
        ("SpellCheck (cspell)", spell),
        ("MarkdownLintCheck (markdownlint-cli)", markdown),
        ("CharEncodingCheck", lambda: file_rules.char_encoding_check(package)),
        ("LicenseCheck", lambda: file_rules.license_check(package)),
        ("GuidCheck", lambda: structure.guid_check(package)),
        ("LibraryClassCheck", lambda: structure.library_class_check(package)),
        ("DependencyCheck", lambda: structure.dependency_check(package)),
        ("DscCompleteCheck", lambda: structure.dsc_complete_check(package)),
    ]


class PlantedFaults:
    """pytest over Tests/, started at once so that it runs beside the checks."""

    def __init__(self, tree, node_bin):
        self.work = tempfile.TemporaryDirectory(prefix="zelk-ci-checks-")
        self.report = os.path.join(self.work.name, "junit.xml")
        self.output = open(os.path.join(self.work.name, "output.txt"), "w+", encoding="utf-8")
        environment = dict(os.environ, ZELK_EDK2_TREE=tree, ZELK_CI_NODE_BIN=node_bin)
        self.process = subprocess.Popen([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider",
                                         f"--junitxml={self.report}", os.path.join(HERE, "Tests")],
                                        env=environment, stdout=self.output, stderr=subprocess.STDOUT)

    def finish(self):
        """Prints pytest's output; (passed, failed), a run of no test counting as a failure."""
        self.process.wait()
        self.output.seek(0)
        print(self.output.read(), end="")
        self.output.close()
        try:
            if not os.path.isfile(self.report):
                return 0, 1
            suite = xml.etree.ElementTree.parse(self.report).getroot()
            suite = suite if suite.tag == "testsuite" else suite.find("testsuite")
            tests = int(suite.get("tests"))
            if tests == 0:
                return 0, 1
            failed = int(suite.get("failures")) + int(suite.get("errors")) + int(suite.get("skipped"))
            return tests - failed, failed
        finally:
            self.work.cleanup()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--results", help="append 'PASSED FAILED NAME' per check to this file")
    parser.add_argument("--package", default=REPOSITORY, help="the package folder (default: this repository)")
    arguments = parser.parse_args()

    tree = os.environ.get("ZELK_EDK2_TREE") or obtain_tree()
    work = os.path.join(REPOSITORY, "build", "edk2-ci-checks")
    try:
        node_bin = node_tools.install(os.path.join(work, "node"))
    except (RuntimeError, subprocess.CalledProcessError, OSError) as error:
        node_bin = f"error: the pinned npm tools could not be installed: {error}"
    package = Package(arguments.package, tree)
    planted = PlantedFaults(tree, node_bin)
    results = []
    for name, check in checks(package, node_bin, work):
        started = time.monotonic()
        problems = check()
        for problem in problems:
            print(f"   {problem}")
        verdict = "FAILED" if problems else "passed"
        print(f"=== {name}: {verdict} in {time.monotonic() - started:.1f} s"
              + (f", {len(problems)} finding(s)" if problems else ""))
        results.append((0, 1, name) if problems else (1, 0, name))

    passed, failed = planted.finish()
    print(f"=== planted faults (beside the checks): {passed} passed, {failed} failed")
    results.append((passed, failed, "planted faults"))
    print(f"=== Uncrustify: {uncrustify.uncrustify_advice(package)}")

    if arguments.results:
        with open(arguments.results, "a", encoding="utf-8") as handle:
            for passed, failed, name in results:
                handle.write(f"{passed} {failed} EDK II CI check: {name}\n")
    total_failed = sum(r[1] for r in results)
    print(f"EDK II CI checks: {sum(r[0] for r in results)} passed, {total_failed} failed")
    return 1 if total_failed else 0


if __name__ == "__main__":
    sys.exit(main())
