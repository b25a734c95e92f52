#!/usr/bin/env bash
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
#
# A private EDK II workspace around a user's EDK II tree and this package, so
# that EDK II's `build` can build a platform with our modules while the
# user's tree stays as it was: Conf/ and Build/ live in the workspace, the
# tree and the package are reached through PACKAGES_PATH (the workspace
# first). Only the tree's BaseTools are built in place when they are missing,
# as EDK II's own setup does (git ignores their outputs).
#
# Usage: source this file, then
#   zelk_edk2_require_tools TOOLCHAIN...   host packages for BaseTools and the
#                                          tool chains (GCC, CLANGPDB): installs
#                                          missing ones as root, names them otherwise
#   zelk_edk2_check_tree EDK2_DIR          is this an EDK II tree?
#   zelk_edk2_build_basetools EDK2_DIR     builds BaseTools' C tools when missing
#                                          (BrotliCompress only with the brotli
#                                          submodule, and says so without it)
#   zelk_edk2_enter_workspace EDK2_DIR WORKSPACE_DIR
#                                          creates the workspace and sets up this
#                                          shell: WORKSPACE, PACKAGES_PATH, CONF_PATH,
#                                          EDK_TOOLS_PATH, PATH (`build` on it)
#   zelk_edk2_overlay_missing_includes EDK2_DIR WORKSPACE_DIR PACKAGE...
#                                          a tree without submodules lacks include
#                                          folders that its .dec files name, and
#                                          `build` stops on them: each named package
#                                          with such folders gets an overlay in the
#                                          workspace (links into the tree, the missing
#                                          folders empty); prints what it stood in for
#   zelk_edk2_toolchain_tag TOOLCHAIN      after zelk_edk2_enter_workspace: the name
#                                          the tree's tools_def gives the tool chain
#                                          (older trees call GCC GCC5)
#   zelk_edk2_tree_status EDK2_DIR         git status --porcelain of the tree (empty
#                                          outside git), to compare before and after
# Every function returns non-zero with a message on stderr when it fails.

ZELK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZELK_PACKAGE_NAME=ZelkPlatformAttributeDefaultsPkg

# shellcheck source=Scripts/require-packages.sh
source "$ZELK_ROOT/Scripts/require-packages.sh"

ZELK_EDK2_C_TOOLS=(VfrCompile EfiRom GenFfs GenFv GenFw GenSec GenCrc32 LzmaCompress TianoCompress VolInfo DevicePath)

zelk_edk2_require_tools() {
  # BaseTools: make, a C compiler, libuuid; the build: python3, nasm, iasl.
  local packages=(make gcc g++ uuid-dev python3 nasm acpica-tools)
  local toolchain
  for toolchain in "$@"; do
    case "$toolchain" in
      CLANGPDB) packages+=(clang lld llvm) ;;
      GCC) packages+=(binutils) ;;
      *) echo "error: unknown tool chain '$toolchain' (GCC or CLANGPDB)" >&2; return 1 ;;
    esac
  done
  require_packages "${packages[@]}"
}

zelk_edk2_check_tree() {
  local tree="$1" part
  for part in BaseTools/BinWrappers/PosixLike/build BaseTools/Conf/tools_def.template MdePkg/MdePkg.dec MdeModulePkg/MdeModulePkg.dec; do
    if [ ! -e "$tree/$part" ]; then
      echo "error: '$tree' is not an EDK II tree: $part is missing" >&2
      return 1
    fi
  done
}

zelk_edk2_build_basetools() {
  local tree="$1" tool missing=()
  for tool in "${ZELK_EDK2_C_TOOLS[@]}"; do
    [ -x "$tree/BaseTools/Source/C/bin/$tool" ] || missing+=("$tool")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "== building BaseTools' C tools in $tree/BaseTools (missing: ${missing[*]})"
  local applications=("${ZELK_EDK2_C_TOOLS[@]}")
  if [ -d "$tree/BaseTools/Source/C/BrotliCompress/brotli/c" ]; then
    applications+=(BrotliCompress)
  else
    echo "   the tree has no brotli submodule: BrotliCompress cannot build, and is left out"
    echo "   (a package build and OVMF, whose volumes are LZMA-compressed, do not call it)"
  fi
  make -C "$tree/BaseTools/Source/C" -j"${ZELK_EDK2_JOBS:-8}" APPLICATIONS="${applications[*]}" \
    >"${ZELK_EDK2_LOG_DIR:-/tmp}/basetools-build.log" 2>&1 || {
    echo "error: building BaseTools' C tools failed; see ${ZELK_EDK2_LOG_DIR:-/tmp}/basetools-build.log" >&2
    return 1
  }
}

zelk_edk2_enter_workspace() {
  local tree workspace template
  tree="$(cd "$1" && pwd)" || return 1
  mkdir -p "$2/Conf" || return 1
  workspace="$(cd "$2" && pwd)"
  case "$workspace/" in
    "$tree"/*) echo "error: the workspace $workspace must lie outside the EDK II tree $tree" >&2; return 1 ;;
  esac
  ln -sfn "$ZELK_ROOT" "$workspace/$ZELK_PACKAGE_NAME"

  export WORKSPACE="$workspace"
  export PACKAGES_PATH="$workspace:$tree"
  export CONF_PATH="$workspace/Conf"
  export EDK_TOOLS_PATH="$tree/BaseTools"
  export PYTHON_COMMAND="${PYTHON_COMMAND:-python3}"
  # BaseTools run from source: their byte code goes to the workspace too.
  export PYTHONPYCACHEPREFIX="$workspace/.pycache"
  case ":$PATH:" in
    *":$EDK_TOOLS_PATH/BinWrappers/PosixLike:"*) ;;
    *) export PATH="$EDK_TOOLS_PATH/BinWrappers/PosixLike:$PATH" ;;
  esac
  for template in build_rule tools_def target; do
    cp "$EDK_TOOLS_PATH/Conf/$template.template" "$CONF_PATH/$template.txt" || return 1
  done
}

zelk_edk2_overlay_missing_includes() {
  python3 "$ZELK_ROOT/Scripts/edk2-submodule-includes.py" "$@"
}

zelk_edk2_toolchain_tag() {
  local tools_def="$CONF_PATH/tools_def.txt"
  if grep -q "^\*_${1}_X64_CC_PATH" "$tools_def"; then
    echo "$1"
  elif [ "$1" = GCC ] && grep -q '^\*_GCC5_X64_CC_PATH' "$tools_def"; then
    echo GCC5
  else
    echo "error: $tools_def has no X64 tool chain $1" >&2
    return 1
  fi
}

zelk_edk2_tree_status() {
  git -C "$1" status --porcelain --untracked-files=all 2>/dev/null || true
}
