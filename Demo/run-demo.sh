#!/usr/bin/env bash
# Demo of the platform attribute defaults driver in real UEFI firmware: builds
# the package's debug images with EDK II (later runs build only what changed)
# and boots them in OVMF under QEMU with the serial console on this terminal.
# A thin entry into the EDK II harness (Scripts/edk2_harness/); the options:
# Scripts/edk2-harness.py demo --help, and Docs/Commands.md.
#
# Usage: Demo/run-demo.sh [--product NAME] [--sku N] [--settings-file FILE] [--no-build] [--image-dir DIR] [--timeout SECONDS] [--log FILE]
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=Scripts/require-packages.sh
source "$root/Scripts/require-packages.sh"
require_packages python3
exec python3 "$root/Scripts/edk2-harness.py" demo "$@"
