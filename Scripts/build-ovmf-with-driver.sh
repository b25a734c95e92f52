#!/usr/bin/env bash
# The platform path: OVMF (OvmfPkg/OvmfPkgX64.dsc, X64, DEBUG) built from an EDK II
# tree with the driver in its DXE volume, booted headless under QEMU and
# checked, in both volume orders; the tree stays as it was.
# A thin entry into the EDK II harness (Scripts/edk2_harness/); the options:
# Scripts/edk2-harness.py platform --help, and Docs/Commands.md.
#
# Usage: Scripts/build-ovmf-with-driver.sh EDK2_DIR [GCC|CLANGPDB] [--work-dir DIR] [--timeout SECONDS]
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=Scripts/require-packages.sh
source "$root/Scripts/require-packages.sh"
require_packages python3
exec python3 "$root/Scripts/edk2-harness.py" platform "$@"
