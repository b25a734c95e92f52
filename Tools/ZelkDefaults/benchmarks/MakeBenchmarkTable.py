#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Writes a clean default table of N attributes in one of two shapes.

`pairs`, as platforms write them: SKU tables come in pairs of 1000 attributes
each (fewer for small N): an `only` table for one SKU, then the `all` table of
the same namespace that it refines, with the same names. Pairs cycle through
500 SKUs and 50 namespaces, values mix texts and byte lists.

`many-skus`: one `only` table per SKU, as many SKUs as the table allows
(min(N, 65,534)), all of one namespace and holding the same names, so that
each name stands in every SKU table.

`check` finds nothing in either: the many-skus shape's values On and Off are
setup values, which draw no `value-looks-typed` warning.
"""

import argparse
import sys

NAMESPACES = 50
SKUS = 500


def guid(index):
    return "%08X-3C44-4B8F-9E2A-%012X" % (0x9D5A5B8E + index, 0x6F1C0B7D2E41 + index)


def write_table(attributes, out):
    per_table = min(1000, max(1, attributes // 2))
    out.write("version: 1\nsku-tables:\n")
    written = 0
    pair = 0
    while written < attributes:
        count = min(per_table, (attributes - written + 1) // 2) or 1
        namespace = guid(pair % NAMESPACES)
        for kind in ("only", "all"):
            if written >= attributes:
                break
            out.write("  - match: %s\n" % kind)
            if kind == "only":
                out.write("    sku: 0x%X\n" % (pair % SKUS))
            out.write("    namespace: %s\n    attributes:\n" % namespace)
            for item in range(min(count, attributes - written)):
                out.write("      - name: Pair%06dSetting%04d\n" % (pair, item))
                if item % 4 == 3:
                    out.write("        bytes: [0x%02X, 0x01]\n" % (item % 256))
                else:
                    out.write("        value: %s\n" % ("Disabled" if kind == "only" else "Enabled"))
            written += min(count, attributes - written)
        pair += 1


MANY_SKUS = 65534


def write_many_sku_table(attributes, out):
    skus = min(attributes, MANY_SKUS)
    out.write("version: 1\nsku-tables:\n")
    for sku in range(skus):
        count = attributes // skus + (1 if sku < attributes % skus else 0)
        out.write("  - match: only\n    sku: 0x%X\n    namespace: %s\n    attributes:\n" % (sku, guid(0)))
        for item in range(count):
            out.write("      - {name: Setting%04d, value: %s}\n" % (item, "On" if sku % 2 else "Off"))


SHAPES = {"pairs": write_table, "many-skus": write_many_sku_table}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("attributes", type=int)
    parser.add_argument("output")
    parser.add_argument("--shape", choices=sorted(SHAPES), default="pairs")
    arguments = parser.parse_args()
    with open(arguments.output, "w", encoding="ascii") as out:
        SHAPES[arguments.shape](arguments.attributes, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
