#!/usr/bin/env bash
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
#
# The platform path: build OVMF (OvmfPkg/OvmfPkgX64.dsc, X64, DEBUG) from an
# EDK II tree with the platform attribute defaults driver in its DXE firmware
# volume, boot it headless under QEMU (TCG) and check that the DXE dispatcher
# starts the driver after the platform information producer, with exact boot
# traces and exact answers to a few lookups. Twice: with the producer listed
# first in the .fdf, then with the driver listed first, where only the
# dispatch-order library (PlatformInfoDepLib) keeps the right SKU.
#
# The tree stays as it was, and the script compares it before and after (git
# status in a git checkout, every file's SHA-256 otherwise). Conf/, Build/,
# the changed platform files and the stand-ins that a tree without submodules
# needs live in a workspace of their own, and BaseTools are built in a copy
# when the tree has none built (Scripts/edk2-workspace.sh).
#
# Usage: Scripts/build-ovmf-with-driver.sh EDK2_DIR [GCC|CLANGPDB] [--work-dir DIR] [--timeout SECONDS]
#   --work-dir DIR     the workspace, disks and logs (default: build/ovmf-TOOLCHAIN)
#   --timeout SECONDS  power QEMU off after this long in any case (default: 180)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TOOLCHAIN=GCC
WORK=""
TIMEOUT=180
EDK2=""

usage() {
  sed -n '/^# Usage:/,/^#   --timeout/s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
}

while [ $# -gt 0 ]; do
  case "$1" in
    GCC|CLANGPDB) TOOLCHAIN="$1"; shift ;;
    --work-dir) WORK="${2:?--work-dir needs a folder}"; shift 2 ;;
    --timeout) TIMEOUT="${2:?--timeout needs seconds}"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "build-ovmf-with-driver.sh: unknown option '$1'" >&2; usage >&2; exit 2 ;;
    *)
      if [ -n "$EDK2" ]; then
        echo "build-ovmf-with-driver.sh: '$1' is neither GCC nor CLANGPDB" >&2; usage >&2; exit 2
      fi
      EDK2="$1"; shift ;;
  esac
done
if [ -z "$EDK2" ]; then
  usage >&2
  exit 2
fi
EDK2="$(cd "$EDK2" && pwd)"
WORK="${WORK:-$ROOT/build/ovmf-$TOOLCHAIN}"

# shellcheck source=Scripts/edk2-workspace.sh
source "$ROOT/Scripts/edk2-workspace.sh"
zelk_edk2_check_tree "$EDK2"
zelk_edk2_require_tools "$TOOLCHAIN"
require_packages "${ZELK_FIRMWARE_PACKAGES[@]}"

TREE_BEFORE="$(zelk_edk2_tree_status "$EDK2")"

mkdir -p "$WORK"
WORK="$(cd "$WORK" && pwd)"
export ZELK_EDK2_LOG_DIR="$WORK"
zelk_edk2_build_basetools "$EDK2"
zelk_edk2_enter_workspace "$EDK2" "$WORK/workspace"

EDK2_TOOLCHAIN="$(zelk_edk2_toolchain_tag "$TOOLCHAIN")"
if [ "$EDK2_TOOLCHAIN" != "$TOOLCHAIN" ]; then
  echo "== this tree names the $TOOLCHAIN tool chain $EDK2_TOOLCHAIN: building with -t $EDK2_TOOLCHAIN"
fi

# A tree without submodules: the packages that OVMF builds from and whose
# .dec files name submodule include folders get overlays.
OVERLAYS="$(zelk_edk2_overlay_missing_includes "$EDK2" "$WORKSPACE" MdePkg MdeModulePkg CryptoPkg SecurityPkg)"
if [ -n "$OVERLAYS" ]; then
  printf '%s\n' "$OVERLAYS"
  SUBMODULES=missing
else
  SUBMODULES=present
fi

# The workspace's OvmfPkg: links to the tree's, with the two platform files
# written anew. The workspace comes first in PACKAGES_PATH, so it wins.
rm -rf "$WORKSPACE/OvmfPkg"
mkdir "$WORKSPACE/OvmfPkg"
ln -s "$EDK2"/OvmfPkg/* "$WORKSPACE/OvmfPkg/"
PREPARE=(python3 "$ROOT/Scripts/OvmfWithDriver/prepare-platform.py" "$EDK2" "$WORKSPACE/OvmfPkg")
DEFINES=()
if [ "$SUBMODULES" = missing ]; then
  PREPARE+=(--null-crypto)
  DEFINES+=(-D NETWORK_ENABLE=FALSE -D CC_MEASUREMENT_ENABLE=FALSE)
  echo "== without submodules there is no openssl: every BaseCryptLib maps to BaseCryptLibNull,"
  echo "   and the build leaves out networking and confidential-computing measurement (${DEFINES[*]})"
fi
echo "== OvmfPkgX64.dsc and OvmfPkgX64.fdf with the driver, PlatformInfoDepLib and the samples: $WORKSPACE/OvmfPkg"
"${PREPARE[@]}" | sed 's/^/   /'

BUILD_DIR="$WORKSPACE/Build/OvmfX64/DEBUG_$EDK2_TOOLCHAIN"
STATUS=0
FIGURES=()

# The first order is a whole build. The order of the volume's files changes
# no module, but a changed -D makes `build` compile every module again, so the
# second order only lays out the flash image anew from the same modules, with
# GenFds, the step that ends every `build`.
MODULES_BUILT=no
build_ovmf() {
  local order="$1" driver_first="$2" log="$WORK/build-$1.log" started milliseconds what command
  if [ "$MODULES_BUILT" = failed ]; then
    echo "error: no OVMF $order: its modules did not build" >&2
    zelk_edk2_result 0 1 "OVMF $TOOLCHAIN flash image, $order"
    return 1
  fi
  started=$(date +%s%N)
  if [ "$MODULES_BUILT" = no ]; then
    what="build"
    command=(build -p OvmfPkg/OvmfPkgX64.dsc -a X64 -b DEBUG -t "$EDK2_TOOLCHAIN" -n "${ZELK_EDK2_JOBS:-8}")
    echo "== building OVMF ($TOOLCHAIN, DEBUG, X64), $order in the firmware volume: $log"
  else
    what="flash image"
    command=(GenFds -f OvmfPkg/OvmfPkgX64.fdf -p OvmfPkg/OvmfPkgX64.dsc -a X64 -b DEBUG -t "$EDK2_TOOLCHAIN"
      -o "$BUILD_DIR" -w "$WORKSPACE" -D WORKSPACE="$WORKSPACE")
    echo "== the same modules, $order in the firmware volume: GenFds lays out the flash image anew: $log"
  fi
  if ! (cd "$WORKSPACE" && "${command[@]}" "${DEFINES[@]}" -D ZELK_DRIVER_FIRST="$driver_first") >"$log" 2>&1; then
    zelk_edk2_build_errors "$log" | sed 's/^/   | /' >&2
    echo "error: the OVMF $what failed; see $log" >&2
    zelk_edk2_result 0 1 "OVMF $TOOLCHAIN $what, $order"
    [ "$what" = build ] && MODULES_BUILT=failed
    return 1
  fi
  MODULES_BUILT=yes
  zelk_edk2_result 1 0 "OVMF $TOOLCHAIN $what, $order"
  milliseconds=$(( ($(date +%s%N) - started) / 1000000 ))
  FIGURES+=("$what, $order: $((milliseconds / 1000)).$((milliseconds % 1000 / 100)) s")
}

# Where the DXE firmware volume put the driver and the producer: the order
# of the volume's files, as GenFds listed them.
volume_order() {
  grep -o 'Ffs/[0-9A-Fa-f-]*\(PlatformInfoSample\|ZelkPlatformAttributeDefaultsDxe\)/' "$BUILD_DIR/FV/DXEFV.inf" \
    | sed 's#Ffs/[0-9A-Fa-f-]*##; s#/##' | paste -sd' '
}

run_order() {
  local order="$1" driver_first="$2" expected_volume="$3" volume
  build_ovmf "$order" "$driver_first" || return 1
  volume="$(volume_order)"
  if [ "$volume" != "$expected_volume" ]; then
    echo "error: the firmware volume holds '$volume', not '$expected_volume'" >&2
    zelk_edk2_result 0 1 "OVMF $TOOLCHAIN volume order, $order"
    return 1
  fi
  zelk_edk2_result 1 0 "OVMF $TOOLCHAIN volume order, $order"
  echo "== booting it (QEMU, TCG; the Shell counts down 5 s before startup.nsh); volume order: $volume"
  local status=0
  python3 "$ROOT/Scripts/OvmfWithDriver/boot-and-check.py" --build-dir "$BUILD_DIR" \
    --work-dir "$WORK/boot-$order" --timeout "$TIMEOUT" >"$WORK/boot-$order.txt" || status=$?
  cat "$WORK/boot-$order.txt"
  zelk_edk2_result "$(grep -c '^  ok ' "$WORK/boot-$order.txt")" "$(grep -c '^  FAIL ' "$WORK/boot-$order.txt")" \
    "OVMF $TOOLCHAIN boot checks, $order"
  [ "$status" = 0 ] && grep -q '^  ok ' "$WORK/boot-$order.txt"
}

run_order producer-first FALSE "PlatformInfoSample ZelkPlatformAttributeDefaultsDxe" || STATUS=1
run_order driver-first TRUE "ZelkPlatformAttributeDefaultsDxe PlatformInfoSample" || STATUS=1

echo "== figures ($TOOLCHAIN, DEBUG)"
for figure in "${FIGURES[@]}"; do
  echo "   $figure"
done
for order in producer-first driver-first; do
  [ -f "$WORK/boot-$order.txt" ] && sed -n "s/^  boot (from power-on): /   boot, $order (from power-on): /p" "$WORK/boot-$order.txt"
done
echo "   image (.efi) and firmware-volume file (.ffs: the image in its section, with its dependency) sizes:"
for module in ZelkPlatformAttributeDefaultsDxe PlatformInfoSample SampleTableProvider; do
  efi="$BUILD_DIR/X64/$module.efi"
  # After a failed build there may be no image and no volume file.
  ffs=("$BUILD_DIR"/FV/Ffs/*"$module"/*.ffs)
  if [ -f "$efi" ] && [ -f "${ffs[0]}" ]; then
    printf '     %-34s %8d bytes .efi %8d bytes .ffs, section alignment %s\n' "$module" "$(stat -c %s "$efi")" \
      "$(stat -c %s "${ffs[0]}")" "$(python3 "$ROOT/Scripts/edk2-image-facts.py" alignment "$efi" | cut -d' ' -f3)"
  fi
done

if zelk_edk2_tree_check "$EDK2" "$TREE_BEFORE"; then
  zelk_edk2_result 1 0 "OVMF $TOOLCHAIN tree unchanged"
else
  zelk_edk2_result 0 1 "OVMF $TOOLCHAIN tree unchanged"
  STATUS=1
fi
if [ "$STATUS" = 0 ]; then
  echo "== passed: OVMF ($TOOLCHAIN) dispatches the driver after the platform information producer in both volume orders"
else
  echo "== FAILED: see above" >&2
fi
exit "$STATUS"
