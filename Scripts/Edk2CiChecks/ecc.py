# ECC (BaseTools/Source/Python/Ecc of the newer obtained EDK II tree) on the
# firmware sources, as EDK II's EccCheck plugin runs it: on a copy of the
# package without the .ci.yaml's EccCheck IgnoreFiles, with its
# ExceptionList added to Ecc's exception.xml, and with the error codes that
# the plugin ignores ignored. The plugin reports only the lines a change
# touches; this reports every line, as if the whole package were new.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""EDK II's ECC on the package."""

import csv
import os
import shutil
import subprocess
import sys
import tempfile
import xml.dom.minidom

# What EDK II's EccCheck plugin ignores, for it scans a part of a workspace
# (the 10000 series: Ecc's checks of the workspace's metadata as a whole).
PLUGIN_IGNORED = {"10000", "10001", "10002", "10003", "10004", "10005", "10006", "10007", "10008", "10009",
                  "10010", "10011", "10012", "10013", "10015", "10016", "10017", "10022"}
# Where the Ecc of 2025.02 and master differ: 2025.02 asks every header for an
# #ifndef guard (6001); master has dropped that check and asks for #pragma
# once, as the package's headers have it ("BaseTools/Ecc: Remove #ifndef
# include guard checks").
RELEASE_DIFFERENCES = {"6001"}


def _append_exceptions(exception_xml, pairs):
    dom = xml.dom.minidom.parse(exception_xml)
    root = dom.documentElement
    for error_id, keyword in zip(pairs[::2], pairs[1::2]):
        node = dom.createElement("Exception")
        for tag, text in (("KeyWord", keyword), ("ErrorID", error_id)):
            child = dom.createElement(tag)
            child.appendChild(dom.createTextNode(text))
            node.appendChild(child)
        root.appendChild(node)
    with open(exception_xml, "w", encoding="utf-8") as handle:
        dom.writexml(handle, encoding="UTF-8")


def ecc_check(package):
    config = package.config("EccCheck")
    ecc_dir = os.path.join(package.edk2_tree, "BaseTools", "Source", "Python", "Ecc")
    with tempfile.TemporaryDirectory(prefix="zelk-ecc-") as work:
        copy = os.path.join(work, package.name)
        for relative in package.files():
            os.makedirs(os.path.dirname(os.path.join(copy, relative)), exist_ok=True)
            shutil.copy2(package.path(relative), os.path.join(copy, relative))
        problems = []
        for ignored in config.get("IgnoreFiles", []):
            target = os.path.join(copy, ignored)
            if os.path.isdir(target):
                shutil.rmtree(target)
            elif os.path.isfile(target):
                os.remove(target)
            else:
                problems.append(f"EccCheck IgnoreFiles names {ignored}, which is not in the package")
        exception_xml = os.path.join(work, "exception.xml")
        shutil.copyfile(os.path.join(ecc_dir, "exception.xml"), exception_xml)
        _append_exceptions(exception_xml, config.get("ExceptionList", []))
        report = os.path.join(work, "Ecc.csv")
        environment = dict(os.environ, WORKSPACE=work, PACKAGES_PATH=os.pathsep.join([work, package.edk2_tree]),
                           PYTHONPATH=os.path.dirname(ecc_dir))
        run = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "ecc_shim.py"),
                              "-c", os.path.join(ecc_dir, "config.ini"), "-e", exception_xml, "-t", copy,
                              "-r", report], cwd=work, env=environment, capture_output=True, text=True)
        if run.returncode != 0 or not os.path.isfile(report):
            return problems + [f"Ecc stopped with status {run.returncode}:\n{run.stdout[-2000:]}{run.stderr[-2000:]}"]
        with open(report, encoding="utf-8", errors="replace") as handle:
            rows = list(csv.reader(handle))[1:]
        for row in rows:
            code = row[1].strip()
            if code in PLUGIN_IGNORED or code in RELEASE_DIFFERENCES:
                continue
            where = os.path.relpath("/" + row[3].lstrip("/"), copy)
            problems.append(f"{where}:{row[4]}: ECC {code}: {row[2]} {row[5]}".rstrip())
    return problems
