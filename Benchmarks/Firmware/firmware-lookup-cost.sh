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

# shellcheck source=Scripts/edk2-workspace.sh
source "$ROOT/Scripts/edk2-workspace.sh"
zelk_edk2_check_tree "$EDK2_DIR"
EDK2_DIR="$(cd "$EDK2_DIR" && pwd)"
mkdir -p "$WORK/logs"
WORK="$(cd "$WORK" && pwd)"
export ZELK_EDK2_LOG_DIR="$WORK/logs"
zelk_edk2_require_tools GCC CLANGPDB
require_packages "${ZELK_FIRMWARE_PACKAGES[@]}"
zelk_edk2_build_basetools "$EDK2_DIR"
zelk_edk2_enter_workspace "$EDK2_DIR" "$WORK/workspace"
zelk_edk2_overlay_missing_includes "$EDK2_DIR" "$WORKSPACE" MdePkg MdeModulePkg ShellPkg

configs=()
for toolchain in GCC CLANGPDB; do
  tag="$(zelk_edk2_toolchain_tag "$toolchain")"
  for variant in RELEASE DEBUG-OVMF-LEVELS DEBUG-TRACES; do
    target="${variant%%-*}"
    pcd=()
    if [ "$variant" = DEBUG-OVMF-LEVELS ]; then
      pcd=(--pcd gEfiMdePkgTokenSpaceGuid.PcdDebugPrintErrorLevel=0x8000004F)
    fi
    log="$WORK/logs/build-$tag-$variant.log"
    echo "=== build $tag $variant (log: $log)" >&2
    rm -rf "$WORKSPACE/Build/$ZELK_PACKAGE_NAME/${target}_$tag"
    if ! (cd "$WORKSPACE" && build -p "$ZELK_PACKAGE_NAME/$ZELK_PACKAGE_NAME.dsc" -a X64 -t "$tag" -b "$target" \
            -n "$ZELK_EDK2_JOBS" "${pcd[@]}") >"$log" 2>&1; then
      zelk_edk2_build_errors "$log" >&2
      exit 1
    fi
    images="$WORK/images/$tag-$variant"
    zelk_edk2_copy_images "$WORKSPACE/Build/$ZELK_PACKAGE_NAME/${target}_$tag/X64" "$images"
    configs+=(--config "$tag:$variant=$images")
  done
done

python3 "$ROOT/Benchmarks/Firmware/FirmwareLookupCost.py" --work-dir "$WORK/boots" "${configs[@]}"
