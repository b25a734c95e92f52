#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Facts about the images an EDK II build of this package gives.

  edk2-image-facts.py alignment IMAGE...
      prints each PE/COFF image's size and section alignment
  edk2-image-facts.py no-cxx-runtime MODULE_BUILD_DIR...
      checks the linked image of each module (Build/.../X64/<module path>/
      <module>/DEBUG): the GCC .dll (ELF) or the CLANGPDB .map must name no
      C++ run-time support: no exception support (__cxa_*, the personality
      routine, the unwinder, an exception table section) and no run-time type
      information (typeinfo objects and names). The .inf's CXX_FLAGS turn
      both off only on releases that honour them; on the others the driver is
      compiled in the compiler's default dialect with both on, and must still
      need neither. Exits 1 and names what it found otherwise.
"""

import glob
import os
import re
import struct
import subprocess
import sys

# Symbols that only C++ exception or RTTI support brings in (Itanium ABI
# names, which GCC and clang's windows-gnu target both use).
RUNTIME_SYMBOL = re.compile(r"__cxa_|__gxx_personality|_Unwind_|__gcc_personality|_ZTI|_ZTS|__CxxFrameHandler|"
                            r"__std_terminate|\?\?_R[0-4]")
# A section that only code with exception handlers has (the unwind tables
# that EDK II's flags give every module, C ones too, stay allowed).
RUNTIME_SECTION = re.compile(r"\.gcc_except_table|\.xdata\$x")


def section_alignment(path):
    with open(path, "rb") as image:
        data = image.read(4096)
    pe_offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError(f"{path} is not a PE/COFF image")
    optional_header = pe_offset + 24
    return struct.unpack_from("<I", data, optional_header + 32)[0]


def alignment(images):
    for path in images:
        print(f"{os.path.basename(path)} {os.path.getsize(path)} 0x{section_alignment(path):X}")
    return 0


def linked_symbols_and_sections(module_dir):
    """(symbols, sections, what was read) of the module's linked image."""
    dlls = glob.glob(os.path.join(module_dir, "*.dll"))
    if len(dlls) != 1:
        raise ValueError(f"{module_dir} holds {len(dlls)} linked images, not one")
    dll = dlls[0]
    with open(dll, "rb") as image:
        elf = image.read(4) == b"\x7fELF"
    if elf:
        symbols = subprocess.run(["nm", "-a", dll], check=True, capture_output=True, text=True).stdout.split()
        sections = re.findall(r"\]\s+(\S+)", subprocess.run(["readelf", "-SW", dll], check=True,
                                                              capture_output=True, text=True).stdout)
        return symbols, sections, dll
    # lld-link's map: one symbol or input section per line.
    map_file = dll[:-len(".dll")] + ".map"
    with open(map_file, encoding="latin-1") as listing:
        words = listing.read().split()
    sections = re.findall(r"\.[A-Za-z_$.]+", subprocess.run(["objdump", "-h", dll], check=True,
                                                              capture_output=True, text=True).stdout)
    return words, sections + [word for word in words if word.startswith(".")], map_file


def no_cxx_runtime(module_dirs):
    status = 0
    for module_dir in module_dirs:
        symbols, sections, source = linked_symbols_and_sections(module_dir)
        found = sorted({word for word in symbols if RUNTIME_SYMBOL.search(word)} |
                       {section for section in sections if RUNTIME_SECTION.search(section)})
        if found:
            print(f"FAIL {source}: C++ run-time support linked in: {' '.join(found[:10])}")
            status = 1
        else:
            print(f"ok   {os.path.relpath(source, module_dir)}: no exception or RTTI support")
    return status


def main(arguments):
    if len(arguments) >= 2 and arguments[0] == "alignment":
        return alignment(arguments[1:])
    if len(arguments) >= 2 and arguments[0] == "no-cxx-runtime":
        return no_cxx_runtime(arguments[1:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
