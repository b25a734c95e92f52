#!/usr/bin/env bash
# Builds the demo's debug images with EDK II, as an integrator builds the
# package: obtains EDK II 2025.02 from Debian's source package (or takes the
# tree EDK2_DIR names), builds its BaseTools once, and runs
#   build -p ZelkPlatformAttributeDefaultsPkg/ZelkPlatformAttributeDefaultsPkg.dsc -a X64 -t GCC -b DEBUG
# in a workspace of its own, which later runs reuse (EDK II's build then
# rebuilds only what changed; nothing runs when no package source changed).
# The images go to WORK_DIR/images under their module names.
#
# Usage: Demo/build-demo-images.sh WORK_DIR
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WORK_DIR="${1:?usage: build-demo-images.sh WORK_DIR}"
mkdir -p "$WORK_DIR/logs"
WORK_DIR="$(cd "$WORK_DIR" && pwd)"
export ZELK_EDK2_JOBS="${ZELK_EDK2_JOBS:-$(nproc)}"
export ZELK_EDK2_LOG_DIR="$WORK_DIR/logs"

# shellcheck source=Scripts/edk2-workspace.sh
source "$ROOT/Scripts/edk2-workspace.sh"
# shellcheck source=Scripts/edk2-obtain.sh
source "$ROOT/Scripts/edk2-obtain.sh"

started=$SECONDS
elapsed() { echo "$((SECONDS - started)) s"; }

echo "== [1/4] the EDK II tree (the first run fetches and unpacks Debian's edk2 source package, about 30 MB)"
zelk_edk2_require_tools GCC
zelk_edk2_obtain trixie
echo "   EDK II ${ZELK_EDK2_VERSION} at $ZELK_EDK2_TREE ($(elapsed))"

echo "== [2/4] BaseTools (built once per tree, reused afterwards)"
zelk_edk2_build_basetools "$ZELK_EDK2_TREE"
echo "   $ZELK_EDK2_TOOLS ($(elapsed))"

# The last build's images stand when they came from this tree and are newer
# than every package source (EDK II's build takes some 20 s to find that it
# has nothing to do). An edit inside the EDK II tree itself is not seen:
# remove WORK_DIR/images to build again.
stamp="$ZELK_EDK2_TREE $ZELK_EDK2_VERSION"
if [ "$(cat "$WORK_DIR/images.tree" 2>/dev/null)" = "$stamp" ] &&
  python3 "$ROOT/Tests/Firmware/check-images-current.py" --package-dir "$ROOT" \
    --image-dir "$WORK_DIR/images" >/dev/null; then
  echo "== [3/4] the last build's images are newer than every package source: nothing to build"
  echo "== [4/4] images in $WORK_DIR/images ($(elapsed) in all)"
  exit 0
fi

zelk_edk2_enter_workspace "$ZELK_EDK2_TREE" "$WORK_DIR/workspace"
zelk_edk2_overlay_missing_includes "$ZELK_EDK2_TREE" "$WORKSPACE" MdePkg MdeModulePkg ShellPkg >/dev/null
tag="$(zelk_edk2_toolchain_tag GCC)"
log="$WORK_DIR/logs/build-$tag-DEBUG.log"
echo "== [3/4] build -p $ZELK_PACKAGE_NAME/$ZELK_PACKAGE_NAME.dsc -a X64 -t $tag -b DEBUG -n $ZELK_EDK2_JOBS (log: $log)"
rm -f "$WORK_DIR/images.tree"
if ! (cd "$WORKSPACE" && build -p "$ZELK_PACKAGE_NAME/$ZELK_PACKAGE_NAME.dsc" -a X64 -t "$tag" -b DEBUG \
        -n "$ZELK_EDK2_JOBS") >"$log" 2>&1; then
  echo "error: the EDK II build failed; the last lines of its log:" >&2
  tail -n 25 "$log" | sed 's/^/   | /' >&2
  exit 1
fi
echo "   built ($(elapsed))"

zelk_edk2_copy_images "$WORKSPACE/Build/$ZELK_PACKAGE_NAME/DEBUG_$tag/X64" "$WORK_DIR/images"
echo "$stamp" >"$WORK_DIR/images.tree"
echo "== [4/4] images in $WORK_DIR/images ($(elapsed) in all)"
