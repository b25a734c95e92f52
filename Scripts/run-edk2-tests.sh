#!/usr/bin/env bash
# The EDK II part of the test command on its own: the whole matrix of
# releases, architectures, tool chains, targets and platforms, or the part of
# it the options keep.
# A thin entry into the EDK II harness (Scripts/edk2_harness/); the options:
# Scripts/edk2-harness.py matrix --help, and Docs/Commands.md.
#
# Usage: Scripts/run-edk2-tests.sh [--platform P] [--release R] [--arch A] [--tool-chain T] [--target T] [--list]
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=Scripts/require-packages.sh
source "$root/Scripts/require-packages.sh"
require_packages python3
exec python3 "$root/Scripts/edk2-harness.py" matrix "$@"
