#!/usr/bin/env bash
# Demo of the platform attribute defaults driver in real UEFI firmware.
#
# Builds the package's debug images with EDK II (the first run obtains EDK II
# 2025.02 from Debian's source package and builds its BaseTools; later runs
# build only what changed), prepares an ESP folder and boots OVMF under QEMU
# with the serial console on this terminal. OVMF's UEFI Shell runs
# startup.nsh from the ESP, which
#   1. loads PlatformInfoSample.efi, which installs the platform information
#      protocol with the product name and SKU given here (written to
#      \PlatformInfoSample.txt on the ESP, which the sample reads),
#   2. loads ZelkPlatformAttributeDefaultsDxe.efi (traces on COM1, shown here),
#   3. loads SampleTableProvider.efi, which registers a small table and
#      signals the publish event group,
#   4. runs ZelkDefaultsQuery.efi a few times, once with a wrong argument,
#   5. powers off with "reset -s", which ends QEMU.
#
# Usage: Demo/run-demo.sh [--product NAME] [--sku N] [--settings-file FILE] [--no-build] [--image-dir DIR] [--timeout SECONDS] [--log FILE]
# Environment: EDK2_DIR (build with this EDK II tree instead; it stays as it is)
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The EDK II workspace of the demo's builds, and the images of the last one.
WORK_DIR="$ROOT/build/demo"
BUILT_IMAGES="$WORK_DIR/images"
PRODUCT="Ondrix shelf K21 A"
SKU=2
BUILD_FIRST=1
TIMEOUT=180
LOG=""
SETTINGS_FILE=""
IMAGE_DIR=""

OVMF_CODE=/usr/share/OVMF/OVMF_CODE_4M.fd
OVMF_VARS=/usr/share/OVMF/OVMF_VARS_4M.fd
SETUP_NAMESPACE=3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36
SERVER_NAMESPACE=B5D14C92-2E7A-4F63-9C08-61A3E7F4D25B

usage() {
  sed -n 's/^# \{0,1\}//; /^Usage:/p' "${BASH_SOURCE[0]}"
  echo "  --product NAME     product name the sample platform reports (default: \"$PRODUCT\", on the override list)"
  echo "  --sku N            SKU the sample platform reports, 0-65535 or 0x0-0xFFFF (default: $SKU)"
  echo "  --settings-file FILE  use FILE as the sample platform's settings file instead of --product and --sku"
  echo "                     (to see what the sample does with a malformed or incomplete one)"
  echo "  --no-build         boot the images of the last build (in build/demo/images)"
  echo "  --image-dir DIR    boot the four images in DIR instead, by their file names (for example"
  echo "                     those of Scripts/build-with-edk2.sh); implies --no-build"
  echo "  --timeout SECONDS  power QEMU off after this long in any case (default: $TIMEOUT)"
  echo "  --log FILE         also write the console to FILE"
}

while [ $# -gt 0 ]; do
  case "$1" in
    --product) PRODUCT="${2:?--product needs a name}"; shift 2 ;;
    --sku) SKU="${2:?--sku needs a number}"; shift 2 ;;
    --settings-file) SETTINGS_FILE="${2:?--settings-file needs a file}"; shift 2 ;;
    --no-build) BUILD_FIRST=0; shift ;;
    --image-dir) IMAGE_DIR="$(cd "${2:?--image-dir needs a folder}" && pwd)"; BUILD_FIRST=0; shift 2 ;;
    --timeout) TIMEOUT="${2:?--timeout needs seconds}"; shift 2 ;;
    --log) LOG="${2:?--log needs a file}"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "run-demo.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

# The settings file holds one ASCII line per value.
if ! [[ "$PRODUCT" =~ ^[[:print:]]{1,63}$ ]]; then
  echo "run-demo.sh: --product must be 1 to 63 printable ASCII characters" >&2
  exit 2
fi
if ! [[ "$SKU" =~ ^([0-9]+|0[xX][0-9a-fA-F]+)$ ]] || (( SKU > 0xFFFF )); then
  echo "run-demo.sh: --sku must be 0-65535 or 0x0-0xFFFF, not '$SKU'" >&2
  exit 2
fi

# What the demo needs from Debian: the firmware and the emulator, and the
# tool chain when it builds. Installed when run as root; named otherwise.
# shellcheck source=Scripts/require-packages.sh
source "$ROOT/Scripts/require-packages.sh"
require_packages "${ZELK_FIRMWARE_PACKAGES[@]}"

if [ "$BUILD_FIRST" = 1 ]; then
  "$ROOT/Demo/build-demo-images.sh" "$WORK_DIR"
fi

if [ -n "$IMAGE_DIR" ]; then
  MISSING_HINT="put it into $IMAGE_DIR"
else
  IMAGE_DIR="$BUILT_IMAGES"
  MISSING_HINT="run without --no-build"
fi
IMAGES=(
  "$IMAGE_DIR/ZelkPlatformAttributeDefaultsDxe.efi"
  "$IMAGE_DIR/PlatformInfoSample.efi"
  "$IMAGE_DIR/SampleTableProvider.efi"
  "$IMAGE_DIR/ZelkDefaultsQuery.efi"
)
for image in "${IMAGES[@]}"; do
  [ -f "$image" ] || { echo "run-demo.sh: $image is missing: $MISSING_HINT" >&2; exit 1; }
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/zelk-demo.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/esp"
cp "${IMAGES[@]}" "$WORK/esp/"
cp "$OVMF_VARS" "$WORK/OVMF_VARS_4M.fd"
if [ -n "$SETTINGS_FILE" ]; then
  cp "$SETTINGS_FILE" "$WORK/esp/PlatformInfoSample.txt"
else
  printf 'ProductName=%s\r\nSkuId=%s\r\n' "$PRODUCT" "$SKU" > "$WORK/esp/PlatformInfoSample.txt"
fi

# The Shell runs startup.nsh from the first file system after its countdown.
cat > "$WORK/esp/startup.nsh" <<NSH
@echo -off
fs0:
echo "== 1. the platform: load PlatformInfoSample.efi, which reports PlatformInfoSample.txt:"
type PlatformInfoSample.txt
load PlatformInfoSample.efi
echo "== 2. the driver: load ZelkPlatformAttributeDefaultsDxe.efi"
load ZelkPlatformAttributeDefaultsDxe.efi
echo "== 3. the table provider: load SampleTableProvider.efi"
load SampleTableProvider.efi
echo "== 4. consumers: ZelkDefaultsQuery.efi NAMESPACE-GUID ATTRIBUTE-NAME"
echo ">> CECriticalSEL (table: Disabled; Enabled on the products of the override list)"
ZelkDefaultsQuery.efi $SETUP_NAMESPACE CECriticalSEL
echo ">> Turbo (Disabled for SKU 2, Enabled for every other SKU)"
ZelkDefaultsQuery.efi $SETUP_NAMESPACE Turbo
echo ">> PcieAspm"
ZelkDefaultsQuery.efi $SETUP_NAMESPACE PcieAspm
echo ">> WatchdogTimer in the server management namespace"
ZelkDefaultsQuery.efi $SERVER_NAMESPACE WatchdogTimer
echo ">> WatchdogTimer in the setup namespace (not there)"
ZelkDefaultsQuery.efi $SETUP_NAMESPACE WatchdogTimer
echo ">> a malformed namespace GUID"
ZelkDefaultsQuery.efi 3F8E2A61-94C7 Turbo
echo ">> a missing argument"
ZelkDefaultsQuery.efi $SETUP_NAMESPACE
echo "== 5. power off"
reset -s
NSH

echo "== booting OVMF (QEMU, TCG): product \"$PRODUCT\", SKU $SKU; the Shell counts down 5 s before startup.nsh"
QEMU=(
  qemu-system-x86_64
  -machine q35,accel=tcg -m 256
  -nographic -no-reboot -net none -monitor none -display none
  -drive "if=pflash,format=raw,unit=0,readonly=on,file=$OVMF_CODE"
  -drive "if=pflash,format=raw,unit=1,file=$WORK/OVMF_VARS_4M.fd"
  -drive "format=raw,file=fat:rw:$WORK/esp"
  -serial stdio
)

# The firmware's console clears the screen and positions the cursor; drop
# those sequences so that the whole boot stays readable in the terminal's
# scrollback. Its input comes from nowhere: the demo runs by itself.
set +e
timeout --kill-after=5 "$TIMEOUT" "${QEMU[@]}" </dev/null 2>&1 \
  | sed -u -e 's/\x1b\[[0-9;]*[HJf]//g' -e 's/\x1b\[=3h//g' \
  | if [ -n "$LOG" ]; then tee "$LOG"; else cat; fi
STATUS=${PIPESTATUS[0]}
set -e
# The firmware leaves its last colours set: give the terminal its own back.
printf '\033[0m\n'
if [ "$STATUS" = 124 ] || [ "$STATUS" = 137 ]; then
  echo "== QEMU did not power off within $TIMEOUT s: stopped" >&2
  exit 1
fi
echo "== QEMU powered off (exit status $STATUS)"
exit "$STATUS"
