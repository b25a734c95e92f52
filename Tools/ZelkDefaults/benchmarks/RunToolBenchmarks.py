#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Times zelk-defaults on tables of 10^3, 10^5 and 10^6 attributes, of both shapes.

Runs check, query --all-skus (for a name of the last SKU table pair, so that
the search goes through the whole table; in the many-SKU shape, a name that
every SKU table holds), report, diff (of the table and a copy: every question
asked, for every SKU) and emit-c on each table (MakeBenchmarkTable.py, both
shapes), and prints wall time and peak memory (maximum resident set) of the
fastest of several rounds, with both per attribute: a command whose cost is
linear in the table keeps its per-attribute figures flat from one size to the
next. Beside check, on every table and shape, it times the floor under
check: libyaml's event parse of the same file alone (zelk-yaml-events, built
beside the tool), and prints check's time as a multiple of it. Then runs
check and report on shapes that once took far more memory than the file
(anchors on the whole table and on every attribute, millions of faulty
items, a huge byte list, 300 attributes of 65,535-byte lists, one flow-style
list of 65,535 attributes), beside the largest table of pairs, and prints the
same figures for each. Exits non-zero only when a command fails (for a faulty
shape: crashes).

Usage: RunToolBenchmarks.py TOOL [--floor zelk-yaml-events] [--rounds N] [--sizes 1000,100000,1000000]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

import MakeBenchmarkTable as tables


def run(command, work, allowed=(0, 1)):
    """Wall seconds and peak resident kilobytes of one run, as GNU time
    measures them: a child forked from this interpreter would count the
    interpreter's own pages."""
    measured = os.path.join(work, "time.out")
    start = time.monotonic()
    with open(os.devnull, "wb") as devnull:
        result = subprocess.run(["/usr/bin/time", "-o", measured, "-f", "%M"] + command, stdout=devnull,
                                stderr=subprocess.PIPE)
    elapsed = time.monotonic() - start
    # 1 is an answer (a lookup that found nothing), not a failure.
    if result.returncode not in allowed:
        sys.exit("error: %s exited with %d\n%s" % (" ".join(command[:2]), result.returncode,
                                                    result.stderr.decode(errors="replace")))
    with open(measured, encoding="ascii") as times:
        kilobytes = times.read().split()[-1]
    return elapsed, int(kilobytes)


def last_name(attributes):
    """A namespace and name that only the last pair of SKU tables holds."""
    per_table = min(1000, max(1, attributes // 2))
    pairs = (attributes + 2 * per_table - 1) // (2 * per_table)
    pair = pairs - 1
    count = min(per_table, attributes - pair * 2 * per_table)
    return tables.guid(pair % tables.NAMESPACES), "Pair%06dSetting%04d" % (pair, max(0, count - 1))


def write_hostile_shapes(table, work):
    """Files of about the table's size that are shaped to cost memory: the
    label and path of each."""
    with open(table, encoding="ascii") as source:
        text = source.read()
    count = [0]

    def anchored(_):
        count[0] += 1
        return "      - &a%d\n        name:" % count[0]
    shapes = {
        "anchor on the table": "--- &table\n" + text,
        "anchor on every attribute": re.sub(r"(?m)^      - name:", anchored, text),
        "`{}` SKU tables (10 MB)": "sku-tables: [" + "{}, " * 2500000 + "{}]\n",
        "one `bytes:` list (100 MB)": "sku-tables:\n  - match: all\n    namespace: " + tables.guid(0) +
        "\n    attributes:\n      - name: A\n        bytes: [" + "1, " * 33333333 + "1]\n",
        "300 attributes of `bytes:` 65,535 zeros": "sku-tables:\n  - match: all\n    namespace: " +
        tables.guid(0) + "\n    attributes:\n" + "".join(
            "      - name: A%d\n        bytes: [%s0]\n" % (item, "0, " * 65534) for item in range(300)),
        "one flow list of 65,535 attributes": "sku-tables:\n  - match: all\n    namespace: " + tables.guid(0) +
        "\n    attributes: [" + ", ".join("{name: A%d, value: V}" % item for item in range(65535)) + "]\n",
    }
    paths = []
    for index, (label, content) in enumerate(shapes.items()):
        path = os.path.join(work, "shape-%d.yaml" % index)
        with open(path, "w", encoding="ascii") as out:
            out.write(content)
        paths.append((label, path))
    return paths


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tool")
    parser.add_argument("--floor", help="libyaml's event parse alone (default: zelk-yaml-events beside TOOL)")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--sizes", default="1000,100000,1000000")
    arguments = parser.parse_args()

    floor = arguments.floor or os.path.join(os.path.dirname(arguments.tool), "zelk-yaml-events")
    rows = []
    with tempfile.TemporaryDirectory(prefix="zelk-defaults-bench.") as work:
        for shape, writer in tables.SHAPES.items():
            for attributes in [int(size) for size in arguments.sizes.split(",")]:
                table = os.path.join(work, "table-%d.yaml" % attributes)
                copy = os.path.join(work, "copy-%d.yaml" % attributes)
                for path in (table, copy):
                    with open(path, "w", encoding="ascii") as out:
                        writer(attributes, out)
                size = os.path.getsize(table)
                namespace, name = last_name(attributes) if shape == "pairs" else (tables.guid(0), "Setting0000")
                commands = {
                    "libyaml's event parse (check's floor)": [floor, table],
                    "check": [arguments.tool, "check", table],
                    "query --all-skus": [arguments.tool, "query", table, "--namespace", namespace, "--name", name,
                                         "--all-skus"],
                    "report --sku 0": [arguments.tool, "report", table, "--sku", "0"],
                    "diff": [arguments.tool, "diff", table, copy],
                    "emit-c": [arguments.tool, "emit-c", table, "-o", os.path.join(work, "Table.c")],
                }
                for label, command in commands.items():
                    best = min(run(command, work) for _ in range(arguments.rounds))
                    rows.append((label, shape, attributes, size, best[0], best[1]))
                os.unlink(table)
                os.unlink(copy)

        largest = max(int(size) for size in arguments.sizes.split(","))
        table = os.path.join(work, "table-%d.yaml" % largest)
        with open(table, "w", encoding="ascii") as out:
            tables.write_table(largest, out)
        hostile = []
        for label, path in write_hostile_shapes(table, work):
            figures = []
            for command in ([floor, path], [arguments.tool, "check", path],
                            [arguments.tool, "report", path, "--sku", "0"]):
                figures.append(min(run(command, work, allowed=(0, 1, 2)) for _ in range(arguments.rounds)))
            hostile.append((label, os.path.getsize(path), figures))
            os.unlink(path)
        os.unlink(table)

    print("zelk-defaults, optimised build (tool-release), fastest of %d rounds" % arguments.rounds)
    print()
    print("| Command | Shape | Attributes | File | Time | Time per attribute | Peak memory | Memory per attribute "
          "| Memory / file | Time / floor |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    floors = {}
    for label, shape, attributes, size, seconds, kilobytes in rows:
        if label.startswith("libyaml"):
            floors[(shape, attributes)] = seconds
        print("| %s | %s | %s | %.1f MB | %.3f s | %.2f us | %.1f MB | %.0f B | %.1f | %s |" % (
            label, shape, format(attributes, ","), size / 1e6, seconds, seconds / attributes * 1e6, kilobytes / 1024,
            kilobytes * 1024 / attributes, kilobytes * 1024 / size,
            "%.1f" % (seconds / floors[(shape, attributes)]) if label == "check" else ""))
    print()
    print("Shapes that cost memory, beside the largest table of pairs (errors past the first 100 are counted, "
          "not kept): libyaml's event parse alone, check and report --sku 0")
    print()
    print("| Shape | File | Floor | check | check memory / file | report | report memory / file |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for label, size, ((floor_s, _), (check_s, check_kb), (report_s, report_kb)) in hostile:
        print("| %s | %.1f MB | %.3f s | %.3f s, %.1f MB | %.1f | %.3f s, %.1f MB | %.1f |" % (
            label, size / 1e6, floor_s, check_s, check_kb / 1024, check_kb * 1024 / size, report_s, report_kb / 1024,
            report_kb * 1024 / size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
