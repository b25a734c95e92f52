#!/usr/bin/env bash
# The lookup's cost in firmware, in exact instruction counts: builds the
# package with an EDK II tree for GCC and CLANGPDB in three variants (RELEASE;
# DEBUG with OvmfPkg's levels, PcdDebugPrintErrorLevel 0x8000004F, which masks
# DEBUG_VERBOSE at run time; DEBUG with the package .dsc's levels, verbose
# traces on), boots the firmware test application's lookup-cost scenario on
# each in OVMF under QEMU with -icount shift=0 (the time-stamp counter then
# counts instructions), and prints the instructions per attribute and per SKU
# table, each DEBUG variant against RELEASE (FirmwareLookupCost.py).
#
# A measurement, no test: it fails only when a build or a boot fails.
#
# Usage: Benchmarks/Firmware/firmware-lookup-cost.sh [EDK2_DIR]
#   EDK2_DIR  the EDK II tree (default: Debian 13's, Scripts/obtain-edk2.sh trixie)
# Environment: BENCH_FIRMWARE_WORK, the workspace, images and boot logs
#   (default build/bench-firmware); ZELK_EDK2_JOBS, build's -n (default 8).
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WORK="${BENCH_FIRMWARE_WORK:-$ROOT/build/bench-firmware}"
export ZELK_EDK2_JOBS="${ZELK_EDK2_JOBS:-8}"
EDK2_DIR="${1:-}"
if [ -z "$EDK2_DIR" ]; then
  EDK2_DIR="$("$ROOT/Scripts/obtain-edk2.sh" trixie | awk '{ print $3 }')"
fi

# shellcheck source=Scripts/require-packages.sh
source "$ROOT/Scripts/require-packages.sh"
require_packages "${ZELK_FIRMWARE_PACKAGES[@]}"
mkdir -p "$WORK"
WORK="$(cd "$WORK" && pwd)"

configs=()
for toolchain in GCC CLANGPDB; do
  for variant in RELEASE DEBUG-OVMF-LEVELS DEBUG-TRACES; do
    target="${variant%%-*}"
    pcd=()
    if [ "$variant" = DEBUG-OVMF-LEVELS ]; then
      pcd=(--pcd gEfiMdePkgTokenSpaceGuid.PcdDebugPrintErrorLevel=0x8000004F)
    fi
    images="$WORK/images/$toolchain-$variant"
    echo "=== build $toolchain $variant" >&2
    python3 "$ROOT/Scripts/edk2-harness.py" build "$EDK2_DIR" --tool-chain "$toolchain" --target "$target" \
      "${pcd[@]}" --work-dir "$WORK" --images "$images" --log "$WORK/logs/build-$toolchain-$variant.log" \
      --jobs "$ZELK_EDK2_JOBS" >&2
    configs+=(--config "$toolchain:$variant=$images")
  done
done

python3 "$ROOT/Benchmarks/Firmware/FirmwareLookupCost.py" --work-dir "$WORK/boots" "${configs[@]}"
