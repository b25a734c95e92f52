#!/usr/bin/env bash
# Obtains verified EDK II trees and prints one line per tree on stdout:
#   SUITE VERSION TREE_PATH
# SUITE is bookworm (Debian 12, edk2 2022.11) or trixie (Debian 13, edk2
# 2025.02); without arguments both. With EDK2_DIR set, that tree is used
# instead, and the line is "user - TREE_PATH". Progress and errors go to
# stderr; see Scripts/edk2-obtain.sh for how the trees are fetched and cached.
#
# Usage: Scripts/obtain-edk2.sh [SUITE...]
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

# shellcheck source=Scripts/edk2-obtain.sh
source "$(dirname "${BASH_SOURCE[0]}")/edk2-obtain.sh"

suites=("$@")
[ "${#suites[@]}" -gt 0 ] || suites=(bookworm trixie)
if [ -n "${EDK2_DIR:-}" ]; then
  zelk_edk2_obtain user
  echo "user - $ZELK_EDK2_TREE"
  exit 0
fi
for suite in "${suites[@]}"; do
  zelk_edk2_obtain "$suite"
  echo "$suite $ZELK_EDK2_VERSION $ZELK_EDK2_TREE"
done
