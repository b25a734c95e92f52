#!/usr/bin/env bash
# Builds the demo's debug images with EDK II 2025.02 (or EDK2_DIR's tree), GCC,
# DEBUG, in a workspace that later runs reuse; the images go to
# WORK_DIR/images under their module names.
# A thin entry into the EDK II harness (Scripts/edk2_harness/); the options:
# Scripts/edk2-harness.py demo-images --help, and Docs/Commands.md.
#
# Usage: Demo/build-demo-images.sh WORK_DIR
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=Scripts/require-packages.sh
source "$root/Scripts/require-packages.sh"
require_packages python3
exec python3 "$root/Scripts/edk2-harness.py" demo-images "$@"
