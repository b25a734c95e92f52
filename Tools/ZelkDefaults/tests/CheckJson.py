#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Checks that a file holds one JSON document in UTF-8, and with --sarif that
it is a SARIF 2.1.0 log: the properties that the SARIF 2.1.0 schema requires
of each object the tool writes, the schema's enumerations and minimums, URIs
that are RFC 3986 references, and artifact URIs that resolve to existing files.

Prints each problem and exits 1; exits 0 when there is none.

Usage: CheckJson.py [--sarif] FILE
"""

import json
import os
import re
import sys
import urllib.parse

# From the schema's definitions: the properties each object requires, and for
# "anyOf" objects the alternatives of which one must be present.
REQUIRED = {
    "sarifLog": ["version", "runs"],
    "run": ["tool"],
    "tool": ["driver"],
    "toolComponent": ["name"],
    "reportingDescriptor": ["id"],
    "result": ["message"],
    "multiformatMessageString": ["text"],
}
ANY_OF = {
    "message": [["text"], ["id"]],
    "physicalLocation": [["address"], ["artifactLocation"]],
    "region": [["startLine"], ["charOffset"], ["byteOffset"]],
}
ENUMS = {
    ("sarifLog", "version"): {"2.1.0"},
    ("run", "columnKind"): {"utf16CodeUnits", "unicodeCodePoints"},
    ("result", "level"): {"none", "note", "warning", "error"},
}
MINIMUM_ONE = {"startLine", "startColumn", "endLine", "endColumn"}
URI_REFERENCE = re.compile(r"^([A-Za-z0-9\-._~!$&'()*+,;=:@/?#\[\]]|%[0-9A-Fa-f]{2})*$")


class Checker:
    def __init__(self):
        self.problems = []

    def need(self, definition, node, where):
        if not isinstance(node, dict):
            self.problems.append("%s: a %s must be an object" % (where, definition))
            return False
        for name in REQUIRED.get(definition, []):
            if name not in node:
                self.problems.append("%s: a %s requires `%s`" % (where, definition, name))
        alternatives = ANY_OF.get(definition)
        if alternatives and not any(all(name in node for name in names) for names in alternatives):
            self.problems.append("%s: a %s requires one of %s" % (where, definition, alternatives))
        for (owner, name), allowed in ENUMS.items():
            if owner == definition and name in node and node[name] not in allowed:
                self.problems.append("%s.%s: %r is none of %s" % (where, name, node[name], sorted(allowed)))
        for name in MINIMUM_ONE & node.keys():
            if not isinstance(node[name], int) or node[name] < 1:
                self.problems.append("%s.%s: must be an integer of at least 1" % (where, name))
        return True

    def uri(self, text, where):
        if not isinstance(text, str) or not URI_REFERENCE.match(text):
            self.problems.append("%s: %r is not a URI reference" % (where, text))
            return False
        return True

    def artifact(self, location, bases, where):
        if not self.need("artifactLocation", location, where):
            return
        if "uri" not in location:
            return
        uri = location["uri"]
        if not self.uri(uri, where + ".uri"):
            return
        if "uriBaseId" in location:
            base = bases.get(location["uriBaseId"])
            if base is None:
                self.problems.append("%s: uriBaseId %r is not in originalUriBaseIds" % (where, location["uriBaseId"]))
                return
            uri = urllib.parse.urljoin(base, uri)
        parsed = urllib.parse.urlsplit(uri)
        if parsed.scheme != "file" or parsed.fragment or parsed.query:
            self.problems.append("%s: %r is no file URI without query and fragment" % (where, uri))
            return
        path = urllib.parse.unquote_to_bytes(parsed.path)
        if not os.path.exists(path):
            self.problems.append("%s: %r names no existing file (%r)" % (where, uri, path))

    def sarif(self, log):
        if not self.need("sarifLog", log, "log"):
            return
        for r, run in enumerate(log.get("runs", [])):
            where = "runs[%d]" % r
            if not self.need("run", run, where):
                continue
            bases = {}
            for name, base in run.get("originalUriBaseIds", {}).items():
                self.need("artifactLocation", base, where + ".originalUriBaseIds." + name)
                if self.uri(base.get("uri"), where + ".originalUriBaseIds." + name) and not base["uri"].endswith("/"):
                    self.problems.append("%s.originalUriBaseIds.%s: a base URI ends in /" % (where, name))
                bases[name] = base.get("uri")
            tool = run.get("tool", {})
            if self.need("tool", tool, where + ".tool") and self.need("toolComponent", tool.get("driver"),
                                                                       where + ".tool.driver"):
                for d, rule in enumerate(tool["driver"].get("rules", [])):
                    rule_where = "%s.tool.driver.rules[%d]" % (where, d)
                    if self.need("reportingDescriptor", rule, rule_where) and "shortDescription" in rule:
                        self.need("multiformatMessageString", rule["shortDescription"], rule_where)
            for i, result in enumerate(run.get("results", [])):
                result_where = "%s.results[%d]" % (where, i)
                if not self.need("result", result, result_where):
                    continue
                self.need("message", result.get("message"), result_where + ".message")
                for l, location in enumerate(result.get("locations", [])):
                    physical = location.get("physicalLocation")
                    location_where = "%s.locations[%d].physicalLocation" % (result_where, l)
                    if physical is None or not self.need("physicalLocation", physical, location_where):
                        continue
                    if "artifactLocation" in physical:
                        self.artifact(physical["artifactLocation"], bases, location_where + ".artifactLocation")
                    if "region" in physical:
                        self.need("region", physical["region"], location_where + ".region")


def main():
    arguments = sys.argv[1:]
    sarif = arguments[:1] == ["--sarif"]
    path = arguments[-1]
    with open(path, "rb") as file:
        data = file.read()
    try:
        document = json.loads(data.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as error:
        print("not UTF-8 JSON: %s" % error)
        return 1
    checker = Checker()
    if sarif:
        checker.sarif(document)
    for problem in checker.problems:
        print(problem)
    return 1 if checker.problems else 0


if __name__ == "__main__":
    sys.exit(main())
