#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Write OVMF's X64 platform description and flash description with the
platform attribute defaults driver, its two sample modules and the query
command added, as an integrator would add them.

The originals are read from EDK2_DIR/OvmfPkg and never changed; the results
go to OUTPUT_DIR (the workspace's own OvmfPkg, which comes first in the
build's search path).

Usage: prepare-platform.py EDK2_DIR OUTPUT_DIR [--null-crypto]
  --null-crypto  map every BaseCryptLib instance to BaseCryptLibNull (a tree
                 without the openssl submodule cannot build the others)
"""

import argparse
import os
import re
import sys

PACKAGE = "ZelkPlatformAttributeDefaultsPkg"
DRIVER_INF = f"{PACKAGE}/Feature/ZelkPlatformAttributeDefaults/ZelkPlatformAttributeDefaultsDxe.inf"
PRODUCER_INF = f"{PACKAGE}/Demo/PlatformInfoSample/PlatformInfoSample.inf"
PROVIDER_INF = f"{PACKAGE}/Demo/SampleTableProvider/SampleTableProvider.inf"
QUERY_INF = f"{PACKAGE}/Demo/ZelkDefaultsQuery/ZelkDefaultsQuery.inf"
DEPENDENCY_LIB_INF = f"{PACKAGE}/Library/PlatformInfoDepLib/PlatformInfoDepLib.inf"
HOOK_INF = f"{PACKAGE}/Library/BuiltInPlatformDefaultTableLibNull/BuiltInPlatformDefaultTableLibNull.inf"
NULL_CRYPTO_INF = "CryptoPkg/Library/BaseCryptLibNull/BaseCryptLibNull.inf"

# The sample board's identity: a product on the override list, SKU 2.
PRODUCT_NAME = "Ondrix shelf K21 A"
SKU_ID = 2

# The driver's traces are DEBUG_VERBOSE (0x00400000); OVMF prints 0x8000004F.
DRIVER_DEBUG_LEVEL = "0x8040004F"

DSC_ADDITIONS = f"""
#
# Platform attribute defaults: the driver, the built-in table hook (no table:
# the table provider registers one), the dispatch-order library that makes
# the driver wait for the platform information protocol, and the samples.
#
[LibraryClasses]
  BuiltInPlatformDefaultTableLib|{HOOK_INF}

[PcdsFixedAtBuild]
  gZelkPlatformAttributeDefaultsPkgTokenSpaceGuid.PcdPlatformInfoSampleProductName|L"{PRODUCT_NAME}"
  gZelkPlatformAttributeDefaultsPkgTokenSpaceGuid.PcdPlatformInfoSampleSkuId|{SKU_ID}

[Components]
  {DRIVER_INF} {{
    <LibraryClasses>
      NULL|{DEPENDENCY_LIB_INF}
    <PcdsFixedAtBuild>
      gEfiMdePkgTokenSpaceGuid.PcdDebugPrintErrorLevel|{DRIVER_DEBUG_LEVEL}
  }}
  {PRODUCER_INF}
  {PROVIDER_INF}
  {QUERY_INF}
"""

# ZELK_DRIVER_FIRST (a -D of the build) puts the driver before the platform
# information producer in the firmware volume, to show that the dispatch
# order library, not the volume's order, decides.
FDF_ADDITIONS = f"""
!if $(ZELK_DRIVER_FIRST) == TRUE
INF  {DRIVER_INF}
INF  {PRODUCER_INF}
!else
INF  {PRODUCER_INF}
INF  {DRIVER_INF}
!endif
INF  {PROVIDER_INF}
"""

FDF_ANCHOR = re.compile(r"^INF\s+MdeModulePkg/Universal/BdsDxe/BdsDxe\.inf\s*$", re.MULTILINE)
CRYPTO_MAPPING = re.compile(r"^(\s*BaseCryptLib\s*\|\s*)\S+", re.MULTILINE)


def read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def write(path, text):
    if os.path.islink(path):
        os.remove(path)
    with open(path, "w", encoding="utf-8") as target:
        target.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("edk2_dir")
    parser.add_argument("output_dir")
    parser.add_argument("--null-crypto", action="store_true")
    arguments = parser.parse_args()

    source = os.path.join(arguments.edk2_dir, "OvmfPkg")
    dsc = read(os.path.join(source, "OvmfPkgX64.dsc"))
    fdf = read(os.path.join(source, "OvmfPkgX64.fdf"))

    if arguments.null_crypto:
        dsc, count = CRYPTO_MAPPING.subn(lambda match: match.group(1) + NULL_CRYPTO_INF, dsc)
        print(f"mapped {count} BaseCryptLib instances of OvmfPkgX64.dsc to BaseCryptLibNull")
    dsc += DSC_ADDITIONS

    anchor = FDF_ANCHOR.search(fdf)
    if anchor is None:
        print("prepare-platform.py: OvmfPkgX64.fdf has no BdsDxe line in [FV.DXEFV] to add the modules after",
              file=sys.stderr)
        return 1
    fdf = fdf[:anchor.end()] + FDF_ADDITIONS + fdf[anchor.end():]

    write(os.path.join(arguments.output_dir, "OvmfPkgX64.dsc"), dsc)
    write(os.path.join(arguments.output_dir, "OvmfPkgX64.fdf"), fdf)
    return 0


if __name__ == "__main__":
    sys.exit(main())
