#!/usr/bin/env bash
# Builds this package's .dsc with a user's EDK II tree, as an integrator does, for
# CLANGPDB and GCC, DEBUG and RELEASE; checks the images, prints their sizes,
# and boots the firmware scenarios and the demo check on them in OVMF. The
# tree stays as it was (and is compared before and after).
# A thin entry into the EDK II harness (Scripts/edk2_harness/); the options:
# Scripts/edk2-harness.py package --help, and Docs/Commands.md.
#
# Usage: Scripts/build-with-edk2.sh [--work-dir DIR] [--toolchain NAME]... [--target NAME]... [--no-tests] [--jobs N] EDK2_DIR
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=Scripts/require-packages.sh
source "$root/Scripts/require-packages.sh"
require_packages python3
exec python3 "$root/Scripts/edk2-harness.py" package "$@"
