#!/usr/bin/env bash
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
#
# A private EDK II workspace around an EDK II tree and this package, so that
# EDK II's `build` can build a platform with our modules while the tree stays
# as it was: Conf/ and Build/ live in the workspace, the tree and the package
# are reached through PACKAGES_PATH (the workspace first), and BaseTools are
# built in a copy under build/edk2-basetools/ when the tree has none built.
#
# Usage: source this file, then
#   zelk_edk2_require_tools TOOLCHAIN...   host packages for BaseTools and the
#                                          tool chains (GCC, CLANGPDB): installs
#                                          missing ones as root, names them otherwise
#   zelk_edk2_check_tree EDK2_DIR          is this an EDK II tree?
#   zelk_edk2_build_basetools EDK2_DIR     sets ZELK_EDK2_TOOLS to BaseTools with
#                                          their C tools built: the tree's own when
#                                          they are built there, else a copy under
#                                          build/edk2-basetools/, built once per
#                                          BaseTools source (BrotliCompress only
#                                          with the brotli submodule, and says so
#                                          without it)
#   zelk_edk2_enter_workspace EDK2_DIR WORKSPACE_DIR
#                                          after zelk_edk2_build_basetools: creates
#                                          the workspace and sets up this shell:
#                                          WORKSPACE, PACKAGES_PATH, CONF_PATH,
#                                          EDK_TOOLS_PATH, PATH (`build` on it);
#                                          CLANGPDB builds treat the warnings named in
#                                          ZELK_EDK2_CLANGPDB_NO_ERROR (space-separated)
#                                          as warnings, not errors, for every module
#   zelk_edk2_mend_hii_rule BUILD_RULE_TXT a workspace's build rules: llvm-rc reads
#                                          the HII resource input as a file on every
#                                          workspace path (done by
#                                          zelk_edk2_enter_workspace)
#   zelk_edk2_provide_aarch64_link_inputs EDK2_DIR WORKSPACE_DIR
#                                          the LTO helper archive and the BTI note
#                                          that tools_def names under $(WORKSPACE)
#                                          for AArch64 links (done by
#                                          zelk_edk2_enter_workspace)
#   zelk_edk2_mend_riscv64_arch TOOLS_DEF_TXT
#                                          older releases' RISC-V64 GCC5 base, which
#                                          binutils 2.38 and later take as lacking
#                                          the CSR and fence.i instructions, becomes
#                                          rv64gc (done by zelk_edk2_enter_workspace)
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
#   zelk_edk2_build_errors LOG             prints what made a build stop: the log's
#                                          error lines with context, and its end
#   zelk_edk2_tree_status EDK2_DIR         what to compare before and after: git
#                                          status --porcelain of a git checkout, a
#                                          listing of every file with its SHA-256
#                                          otherwise
#   zelk_edk2_tree_check EDK2_DIR BEFORE   compares the tree with an earlier status
#                                          and says what it compared; non-zero and
#                                          the differences when the tree changed
#   zelk_edk2_copy_images BUILD_DIR DEST   copies the package's images out of one
#                                          build's X64 folder under their module
#                                          names (the second driver as
#                                          ZelkPlatformAttributeDefaultsDxeBuiltInTable.efi)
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

zelk_edk2_c_tools_built() {
  local tool
  for tool in "${ZELK_EDK2_C_TOOLS[@]}"; do
    [ -x "$1/Source/C/bin/$tool" ] || return 1
  done
}

zelk_edk2_build_basetools() {
  local tree="$1" source_id copy log
  if zelk_edk2_c_tools_built "$tree/BaseTools"; then
    ZELK_EDK2_TOOLS="$tree/BaseTools"
    return 0
  fi
  # One copy per BaseTools source: a changed or newer tree gets its own.
  source_id=$(cd "$tree/BaseTools" && find . -type f -printf '%P %s %T@\n' | sort | sha256sum | cut -c1-16)
  # The C tools include the tree's MdePkg beside BaseTools: the copy gets a
  # link to it.
  copy="$ZELK_ROOT/build/edk2-basetools/$source_id/BaseTools"
  log="$copy.log"
  mkdir -p "${copy%/BaseTools}" || return 1
  (
    exec 9>"$copy.lock"
    flock 9
    [ -f "$copy/.built" ] && exit 0
    echo "== building BaseTools' C tools once for $tree, in $copy (log: $log)"
    local started=$SECONDS applications=("${ZELK_EDK2_C_TOOLS[@]}")
    rm -rf "$copy"
    ln -sfn "$tree/MdePkg" "${copy%/BaseTools}/MdePkg"
    cp -a "$tree/BaseTools" "$copy" || exit 1
    if [ -d "$copy/Source/C/BrotliCompress/brotli/c" ]; then
      applications+=(BrotliCompress)
    else
      echo "   the tree has no brotli submodule: BrotliCompress cannot build, and is left out"
      echo "   (a package build and OVMF, whose volumes are LZMA-compressed, do not call it)"
    fi
    if ! make -C "$copy/Source/C" -j"${ZELK_EDK2_JOBS:-8}" APPLICATIONS="${applications[*]}" >"$log" 2>&1; then
      echo "error: building BaseTools' C tools failed; see $log" >&2
      exit 1
    fi
    touch "$copy/.built"
    echo "   BaseTools built in $((SECONDS - started)) s"
  ) || return 1
  ZELK_EDK2_TOOLS="$copy"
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
  export EDK_TOOLS_PATH="${ZELK_EDK2_TOOLS:?zelk_edk2_build_basetools comes first}"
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
  zelk_edk2_mend_hii_rule "$CONF_PATH/build_rule.txt" || return 1
  zelk_edk2_provide_aarch64_link_inputs "$tree" "$workspace" || return 1
  zelk_edk2_mend_riscv64_arch "$CONF_PATH/tools_def.txt" || return 1
  local warning overrides=""
  for warning in ${ZELK_EDK2_CLANGPDB_NO_ERROR:-}; do
    overrides+=" -Wno-error=$warning"
  done
  if [ -n "$overrides" ]; then
    # tools_def.txt has CRLF line ends: the flags go before the CR.
    sed -i "s/^\(DEFINE CLANGPDB_WARNING_OVERRIDES *=[^\r]*\)/\1$overrides/" "$CONF_PATH/tools_def.txt"
    grep -q -- "^DEFINE CLANGPDB_WARNING_OVERRIDES.*$overrides"$'\r'"\?\$" "$CONF_PATH/tools_def.txt" || {
      echo "error: $CONF_PATH/tools_def.txt has no CLANGPDB_WARNING_OVERRIDES to add$overrides to" >&2
      return 1
    }
    echo "== CLANGPDB in this workspace:$overrides (EDK II's own code of this release needs it)"
  fi
}

# Before edk2-stable202602, the rule that makes a module's HII resource
# section with CLANGPDB hands llvm-rc the .rc file's absolute path where
# llvm-rc also reads options, which may start with "/": a workspace under
# /check, /data, /include, /local, /usr or /fo... reads as /C, /D, /I, /L, /U
# or /FO with a value, and the module stops with "Exactly one input file
# should be provided." (OvmfPkg's Shell commands, for one). "--" before the
# input ends the options, as upstream's RC_FLAGS now do; trees that already
# pass RC_FLAGS there have no such line and stay as they are.
zelk_edk2_mend_hii_rule() {
  sed -i 's|^\([[:space:]]*"$(RC)" /Fo${dst}\) |\1 -- |' "$1"
}

# tools_def names two AArch64 link inputs by $(WORKSPACE), not by the tree:
# GCC's and clang's LTO links take -llto-aarch64 from
# $(WORKSPACE)/ArmPkg/Library/GccLto (2022.11) or BaseTools/Bin/GccLto
# (2025.02), and their HII resource sections get BaseTools/Bin/GnuNoteBti.bin.
# Upstream's tree ships the library prebuilt, Debian's orig tarball only its
# assembly source (four references that keep memcpy, memset and the stack
# protector's symbols in a link that LTO would otherwise prune): the workspace
# gets it assembled from the tree's source, and a link to the note.
zelk_edk2_provide_aarch64_link_inputs() {
  local tree="$1" workspace="$2" folder source assembler
  for folder in ArmPkg/Library/GccLto BaseTools/Bin/GccLto; do
    source="$tree/$folder/liblto-aarch64.s"
    [ -f "$source" ] && [ ! -f "$tree/$folder/liblto-aarch64.a" ] || continue
    [ -f "$workspace/$folder/liblto-aarch64.a" ] && [ "$workspace/$folder/liblto-aarch64.a" -nt "$source" ] && continue
    if command -v clang >/dev/null; then
      assembler=(clang --target=aarch64-linux-gnu)
    elif command -v aarch64-linux-gnu-gcc >/dev/null; then
      assembler=(aarch64-linux-gnu-gcc)
    else
      continue # no AArch64 tool chain here: no AArch64 build either
    fi
    # A plain object under the archive's name, as upstream's: the linker takes
    # all of it, where it would take nothing from an archive whose one member
    # defines no symbol.
    mkdir -p "$workspace/$folder" &&
      "${assembler[@]}" -c -o "$workspace/$folder/liblto-aarch64.a" "$source" || {
      echo "error: cannot assemble $source into $workspace/$folder/liblto-aarch64.a" >&2
      return 1
    }
  done
  if [ -f "$tree/BaseTools/Bin/GnuNoteBti.bin" ]; then
    mkdir -p "$workspace/BaseTools/Bin" && ln -sfn "$tree/BaseTools/Bin/GnuNoteBti.bin" "$workspace/BaseTools/Bin/GnuNoteBti.bin"
  fi
}

# Before edk2-stable202302, GCC5 builds RISC-V64 for rv64imafdc. Since
# binutils 2.38 (Debian 12 has 2.40) that base no longer holds the Zicsr and
# Zifencei extensions, and MdePkg's own BaseLib stops on `fence.i`. Upstream
# moved to rv64gc, which holds both: so does the workspace.
zelk_edk2_mend_riscv64_arch() {
  sed -i 's/^\(DEFINE GCC5_RISCV64_ARCH *= *\)rv64imafdc\([[:space:]]\)/\1rv64gc\2/' "$1"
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

# What made an EDK II build stop, from its log: each error line (a compiler's,
# make's, build.py's) with the two lines before it, since a tool's own
# complaint often says no "error"; at most 40 lines of at most 300 characters,
# and the log's last lines. ("-Werror" on a command line is no error line.)
zelk_edk2_build_errors() {
  local log="$1" errors
  errors=$(grep -n -B2 -E '(^|[^-[:alnum:]])[Ee]rror( [0-9A-F]+)?:|make(\[[0-9]+\])?: \*\*\*' "$log" | cut -c1-300 | head -n 40)
  if [ -n "$errors" ]; then
    echo "the lines of $log that say why (line numbers first):"
    printf '%s\n' "$errors"
    echo "its last lines:"
  else
    echo "no error line in $log; its last lines:"
  fi
  tail -n 8 "$log" | cut -c1-300
}

zelk_edk2_tree_status() {
  if git -C "$1" rev-parse --show-toplevel 2>/dev/null | grep -qx "$(cd "$1" && pwd -P)"; then
    echo "git status --porcelain"
    git -C "$1" status --porcelain --untracked-files=all
  else
    echo "SHA-256 of every file"
    (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum && find . -type l -printf '%p -> %l\n' | sort)
  fi
}

zelk_edk2_tree_check() {
  local after
  after="$(zelk_edk2_tree_status "$1")"
  if [ "$after" = "$2" ]; then
    echo "== the EDK II tree is as it was (compared: ${after%%$'\n'*}, $(($(wc -l <<<"$after") - 1)) lines)"
    return 0
  fi
  echo "== the EDK II tree $1 changed during the build (${after%%$'\n'*}); what differs:"
  diff <(echo "$2") <(echo "$after") | grep '^[<>]' | head -n 20 | sed 's/^/   /'
  return 1
}

# zelk_edk2_result PASSED FAILED NAME: the counts of one check, for the test
# command's closing line (appended to the file ZELK_EDK2_RESULTS when set).
zelk_edk2_result() {
  [ -z "${ZELK_EDK2_RESULTS:-}" ] || echo "$1 $2 $3" >>"$ZELK_EDK2_RESULTS"
}

# zelk_edk2_own_warnings LOG: the compiler's warnings on this package's own
# files in a build log. EDK II's code may warn where a workspace flag lets
# it, the AutoGen files that its build generates for our modules included;
# ours may not, on any release.
zelk_edk2_own_warnings() {
  grep -E "/$ZELK_PACKAGE_NAME/[^ :]+:[0-9]+(:[0-9]+)?: warning:" "$1" |
    grep -v -E "/Build/[^ :]+/AutoGen\.[ch]:[0-9]+"
}

# The images of one build of the package: the name each gets out of the build
# folder, and the build's own name for it (the driver's two components by
# their FILE_GUIDs).
ZELK_IMAGES=(ZelkPlatformAttributeDefaultsDxe.efi ZelkPlatformAttributeDefaultsDxeBuiltInTable.efi
             PlatformInfoSample.efi SampleTableProvider.efi ZelkDefaultsQuery.efi ZelkFirmwareTestApp.efi)
declare -A ZELK_IMAGE_BUILD_NAMES=(
  [ZelkPlatformAttributeDefaultsDxe.efi]="ZelkPlatformAttributeDefaultsDxe_8e3b7a52-1c4d-4f0e-b96a-2d5c7f1e3a90.efi"
  [ZelkPlatformAttributeDefaultsDxeBuiltInTable.efi]="ZelkPlatformAttributeDefaultsDxe_2c7d9e41-6b3a-4f18-95e2-8a0d1f6c4b73.efi"
  [PlatformInfoSample.efi]="PlatformInfoSample.efi"
  [SampleTableProvider.efi]="SampleTableProvider.efi"
  [ZelkDefaultsQuery.efi]="ZelkDefaultsQuery.efi"
  [ZelkFirmwareTestApp.efi]="ZelkFirmwareTestApp.efi"
)

zelk_edk2_copy_images() {
  local image
  rm -rf "$2" && mkdir -p "$2" || return 1
  for image in "${ZELK_IMAGES[@]}"; do
    cp "$1/${ZELK_IMAGE_BUILD_NAMES[$image]}" "$2/$image" || return 1
  done
}
