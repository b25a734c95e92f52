#!/usr/bin/env bash
# Obtains verified EDK II trees from Debian's edk2 source packages and prints
# one line per tree on stdout: SUITE VERSION TREE_PATH ("user - TREE_PATH"
# with EDK2_DIR set); progress and errors go to stderr.
# A thin entry into the EDK II harness (Scripts/edk2_harness/); the options:
# Scripts/edk2-harness.py obtain --help, and Docs/Commands.md.
#
# Usage: Scripts/obtain-edk2.sh [SUITE...]
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=Scripts/require-packages.sh
source "$root/Scripts/require-packages.sh"
require_packages python3
exec python3 "$root/Scripts/edk2-harness.py" obtain "$@"
