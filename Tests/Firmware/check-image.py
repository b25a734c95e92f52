#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Check that a linked file is a UEFI image the firmware can load as we mean it.

PE32+ for the expected architecture (x64, AArch64 or RISC-V64), the expected subsystem, relocatable (not marked as stripped of
its relocations, and a .reloc section, when there is one, named by the base
relocation directory; an image with nothing to relocate, as EDK II's build
makes some, has neither), nothing imported from a DLL, and no static
constructors or thread-local data (a linker keeps the compiler's initializer
lists as a .CRT, .ctors or .init_array section). Exit status 0 when every check
holds; otherwise each failed check is printed and the status is 1.

Usage: check-image.py --subsystem 10|11 [--arch X64|AARCH64|RISCV64] IMAGE.efi
"""

import argparse
import struct
import sys

# The PE machine types of the architectures the package builds for.
MACHINE_TYPES = {"X64": 0x8664, "AARCH64": 0xAA64, "RISCV64": 0x5064}
IMAGE_FILE_RELOCS_STRIPPED = 0x0001
PE32_PLUS_MAGIC = 0x20B
DIRECTORY_IMPORT = 1
DIRECTORY_BASERELOC = 5
FORBIDDEN_SECTION_PREFIXES = (".CRT", ".ctors", ".dtors", ".init_array", ".fini_array", ".tls")


def parse_image(data):
    """Return the header fields and section names of a PE image."""
    if data[:2] != b"MZ":
        raise ValueError("no DOS header")
    pe_offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    machine, section_count, _, _, _, optional_size, characteristics = struct.unpack_from(
        "<HHIIIHH", data, pe_offset + 4)
    optional = pe_offset + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    image = {
        "machine": machine,
        "characteristics": characteristics,
        "magic": magic,
        "sections": [],
    }
    if magic != PE32_PLUS_MAGIC:
        return image
    image["image_base"] = struct.unpack_from("<Q", data, optional + 24)[0]
    image["subsystem"] = struct.unpack_from("<H", data, optional + 68)[0]
    directory_count = struct.unpack_from("<I", data, optional + 108)[0]
    directories = [struct.unpack_from("<II", data, optional + 112 + 8 * index)
                   for index in range(directory_count)]
    image["directories"] = directories
    section_table = optional + optional_size
    for index in range(section_count):
        raw = struct.unpack_from("<8sIIII", data, section_table + 40 * index)
        name = raw[0].rstrip(b"\0").decode("ascii", "replace")
        image["sections"].append({"name": name, "virtual_size": raw[1]})
    return image


def check(image, subsystem, arch="X64"):
    """Return the list of failed checks."""
    failures = []
    if image["machine"] != MACHINE_TYPES[arch]:
        failures.append(f"machine is {image['machine']:#x}, not {arch} ({MACHINE_TYPES[arch]:#x})")
    if image["magic"] != PE32_PLUS_MAGIC:
        failures.append(f"optional header magic is {image['magic']:#x}, not PE32+")
        return failures
    if image["subsystem"] != subsystem:
        failures.append(f"subsystem is {image['subsystem']}, not {subsystem}")
    if image["characteristics"] & IMAGE_FILE_RELOCS_STRIPPED:
        failures.append("marked as stripped of relocations: the firmware could not relocate the image")
    relocs = [s for s in image["sections"] if s["name"] == ".reloc" and s["virtual_size"] != 0]
    directories = image["directories"]
    if relocs and (len(directories) <= DIRECTORY_BASERELOC or directories[DIRECTORY_BASERELOC][1] == 0):
        failures.append("a .reloc section that no base relocation directory names")
    if len(directories) > DIRECTORY_IMPORT and directories[DIRECTORY_IMPORT][1] != 0:
        failures.append("the image imports from a DLL")
    for section in image["sections"]:
        if section["name"].startswith(FORBIDDEN_SECTION_PREFIXES):
            failures.append(f"section {section['name']}: static constructors or thread-local data")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--subsystem", type=int, required=True)
    parser.add_argument("--arch", choices=sorted(MACHINE_TYPES), default="X64")
    parser.add_argument("image")
    arguments = parser.parse_args()

    with open(arguments.image, "rb") as image_file:
        data = image_file.read()
    try:
        image = parse_image(data)
    except (ValueError, struct.error) as error:
        print(f"{arguments.image}: not a PE image: {error}", file=sys.stderr)
        return 1
    failures = check(image, arguments.subsystem, arguments.arch)
    for failure in failures:
        print(f"{arguments.image}: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
