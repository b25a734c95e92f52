#!/usr/bin/env bash
# Builds and runs the whole test suite: the host suites in the debug and the
# release configuration on real MdePkg, each on both pinned EDK II releases,
# and under the sanitizers on the newer one; the checks of the tree's rooms,
# the EDK II harness's own tests, clang-tidy and EDK II's CI checks on the
# package (Scripts/Edk2CiChecks); then the EDK II matrix: the
# package built with both pinned EDK II releases, its images booted in the
# firmware scenarios and the demo in OVMF under QEMU, and OVMF built with the
# driver, and booted. Ends with "Total: N passed, N failed".
#
# A thin entry into the EDK II harness (Scripts/edk2_harness/suite.py).
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=Scripts/require-packages.sh
source Scripts/require-packages.sh
require_packages "${ZELK_BUILD_PACKAGES[@]}" "${ZELK_FIRMWARE_PACKAGES[@]}" "${ZELK_CI_CHECK_PACKAGES[@]}"
exec python3 Scripts/edk2-harness.py test-command
