#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Prints the lookup cost table of Scripts/run-benchmarks.sh.

Reads the Google Benchmark JSON files of the release and the debug build (one
file per round; the fastest round counts, since what the machine does besides
can only add time), the callgrind dumps of
LookupInstructionCount for both builds, and the driver's UEFI images, and
prints one markdown table of the cost per lookup, followed by the images'
section sizes. Exits non-zero when a benchmark reported an error.
"""

import argparse
import glob
import json
import os
import re
import subprocess
import sys

SHAPES = ["Attributes1", "Attributes16", "Attributes256", "Attributes4096", "Attributes65535", "SkuTables65535"]
POSITIONS = ["First", "Last", "Missing"]
# Marginal cost rows: (label, shape, records walked beyond Attributes1/Missing).
PER_RECORD_ROWS = [
    ("per attribute compared, Attributes4096", "Attributes4096", 4095),
    ("per attribute compared, Attributes65535", "Attributes65535", 65534),
    ("per SKU table walked, SkuTables65535", "SkuTables65535", 65534),
]
TARGET_RATIO = 1.10


def load_times(paths):
    """Least CPU time in ns per benchmark name over the given JSON files."""
    samples = {}
    errors = []
    for path in paths:
        with open(path, encoding="utf-8") as handle:
            report = json.load(handle)
        for entry in report["benchmarks"]:
            if entry.get("error_occurred"):
                errors.append(f"{entry['name']}: {entry.get('error_message', 'error')}")
                continue
            if entry.get("run_type", "iteration") != "iteration":
                continue
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
            samples.setdefault(entry["name"], []).append(entry["cpu_time"] * scale)
    return {name: min(values) for name, values in samples.items()}, sorted(set(errors))


def load_instruction_counts(directories):
    """Instructions per lookup by case name, from callgrind's client-request dumps."""
    counts = {}
    trigger = re.compile(r"^desc: Trigger: Client Request: (\S+) lookups=(\d+)$")
    for directory in directories:
        for path in glob.glob(os.path.join(directory, "callgrind.out.*")):
            name = lookups = total = None
            with open(path, encoding="utf-8", errors="replace") as handle:
                for line in handle:
                    match = trigger.match(line.strip())
                    if match:
                        name, lookups = match.group(1), int(match.group(2))
                    elif line.startswith("totals:"):
                        total = int(line.split()[1])
            if name is not None and total is not None:
                counts[name] = total / lookups
    return counts


def fmt_ns(value):
    if value is None:
        return "-"
    if value >= 100:
        return f"{value:,.0f}"
    if value >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}"


def fmt_ratio(numerator, denominator):
    if numerator is None or denominator is None or denominator <= 0:
        return "-"
    ratio = numerator / denominator
    return f"{ratio:.2f}" + ("" if ratio <= TARGET_RATIO else " !")


def fmt_ir(value):
    if value is None:
        return "-"
    return f"{value:,.0f}" if value >= 100 else f"{value:.1f}"


def marginal(table, shape_key, base_key, records):
    """Cost of one more record walked: (full scan - one-record scan) / extra records."""
    if table.get(shape_key) is None or table.get(base_key) is None:
        return None
    return (table[shape_key] - table[base_key]) / records


def image_sections(path):
    """(file size, [(section, virtual size, raw size)]) of a PE image, or None."""
    if not path or not os.path.exists(path):
        return None
    output = subprocess.run(["llvm-readobj", "--sections", path], check=True, capture_output=True, text=True).stdout
    sections = []
    name = virtual = None
    for line in output.splitlines():
        line = line.strip()
        if line.startswith("Name:"):
            name = line.split()[1]
        elif line.startswith("VirtualSize:"):
            virtual = int(line.split()[1], 16)
        elif line.startswith("RawDataSize:"):
            sections.append((name, virtual, int(line.split()[1])))
    return os.path.getsize(path), sections


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--release-json", nargs="*", default=[])
    parser.add_argument("--debug-json", nargs="*", default=[])
    parser.add_argument("--callgrind", nargs="*", default=[], help="directories of callgrind dumps")
    parser.add_argument("--image", action="append", default=[], metavar="CONFIG=PATH")
    parser.add_argument("--image-limit", action="append", default=[], metavar="CONFIG=BYTES")
    args = parser.parse_args()

    release, release_errors = load_times(args.release_json)
    debug, debug_errors = load_times(args.debug_json)
    times = {**release, **debug}
    ir = load_instruction_counts(args.callgrind)

    header = ("| case | release ns/lookup | debug print-off ns | debug verbose-masked ns | ratio to release (off / masked)"
              " | reference ns | ratio driver/reference | Ir release | Ir debug print-off | Ir reference |")
    print(header)
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")

    def row(label, rel, off, masked, ref, ir_rel, ir_off, ir_ref):
        print(f"| {label} | {fmt_ns(rel)} | {fmt_ns(off)} | {fmt_ns(masked)} | {fmt_ratio(off, rel)} / {fmt_ratio(masked, rel)}"
              f" | {fmt_ns(ref)} | {fmt_ratio(rel, ref)} | {fmt_ir(ir_rel)} | {fmt_ir(ir_off)} | {fmt_ir(ir_ref)} |")

    for path in ("Lookup", "Request"):
        for shape in SHAPES:
            for position in POSITIONS:
                case = f"{shape}/{position}"
                reference = f"Reference/{case}"
                row(f"{path} {case}",
                    times.get(f"{path}/Release/{case}"), times.get(f"{path}/PrintOff/{case}"),
                    times.get(f"{path}/VerboseMasked/{case}"), times.get(reference),
                    ir.get(f"{path}/Release/{case}"), ir.get(f"{path}/PrintOff/{case}"), ir.get(reference))

    for label, shape, records in PER_RECORD_ROWS:
        def per(prefix, source):
            return marginal(source, f"{prefix}/{shape}/Missing", f"{prefix}/Attributes1/Missing", records)
        row(f"Lookup {label}",
            per("Lookup/Release", times), per("Lookup/PrintOff", times), per("Lookup/VerboseMasked", times),
            per("Reference", times),
            per("Lookup/Release", ir), per("Lookup/PrintOff", ir), per("Reference", ir))

    pool = times.get("Pool/AllocateFree")
    print(f"| fake pool AllocatePool+FreePool (16 bytes), in every found case | {fmt_ns(pool)} | - | - | - | - | - | - | - | - |")
    print()
    rounds = max(len(args.release_json), len(args.debug_json))
    print(f"Times: CPU ns per lookup, the fastest of {rounds} rounds. Every found answer is freed with gBS->FreePool"
          " inside the timed loop, so found cases include one fake-pool round trip (last row). Request rows go through"
          " GetDefaultValue of the installed protocol; their reference is the same plain scan. Per-record rows:"
          " (scan of the whole table - scan of Attributes1) / records added, both for a missing name."
          " Ir: instructions per lookup under callgrind, the fake's AllocatePool excluded."
          " \"!\" marks a ratio above the 1.10 target.")

    limits = dict(item.split("=", 1) for item in args.image_limit)
    for item in args.image:
        config, path = item.split("=", 1)
        sections = image_sections(path)
        print()
        if sections is None:
            print(f"Image {config}: not built ({path})")
            continue
        size, parts = sections
        limit = int(limits[config]) if config in limits else None
        verdict = "" if limit is None else (f" (limit {limit:,}: {'met' if size <= limit else 'MISSED'})")
        listing = ", ".join(f"{name} {virtual:,} (file {raw:,})" for name, virtual, raw in parts)
        print(f"Image {config}: {size:,} bytes{verdict}; sections: {listing}")

    errors = release_errors + debug_errors
    if errors:
        print()
        for error in errors:
            print(f"error: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
