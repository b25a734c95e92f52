#!/usr/bin/env bash
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
#
# Builds this package with a user's EDK II tree, as an integrator does
# (build -p ZelkPlatformAttributeDefaultsPkg/ZelkPlatformAttributeDefaultsPkg.dsc),
# for CLANGPDB and GCC, DEBUG and RELEASE, against the real MdePkg and
# MdeModulePkg libraries; copies the images out, prints their sizes next to
# our own images', and runs the firmware scenarios of the test suite and the
# demo check on the EDK II-built driver and sample images in OVMF (the test
# application itself is our own build).
#
# The tree stays as it was: Conf/ and Build/ live in a workspace of their own
# and BaseTools are built in a copy when the tree has none built
# (Scripts/edk2-workspace.sh); the script compares the tree before and after
# (git status in a git checkout, every file's SHA-256 otherwise).
#
# Usage: Scripts/build-with-edk2.sh [options] EDK2_DIR

set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WORK="$ROOT/build/edk2"
TOOLCHAINS=(CLANGPDB GCC)
TARGETS=(DEBUG RELEASE)
RUN_TESTS=1
export ZELK_EDK2_JOBS="${ZELK_EDK2_JOBS:-8}"

usage() {
  sed -n 's/^# \{0,1\}//; /^Usage:/p' "${BASH_SOURCE[0]}"
  echo "  --work-dir DIR       workspace, images, logs and test builds go here (default: build/edk2)"
  echo "  --toolchain NAME     build only with this tool chain (CLANGPDB or GCC; repeat for both)"
  echo "  --target NAME        build only this target (DEBUG or RELEASE; repeat for both)"
  echo "  --no-tests           build and print the sizes, boot nothing"
  echo "  --jobs N             parallel jobs for make, build and ctest (default: $ZELK_EDK2_JOBS)"
}

EDK2_DIR=""
CHOSEN_TOOLCHAINS=()
CHOSEN_TARGETS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --work-dir) WORK="${2:?--work-dir needs a folder}"; shift 2 ;;
    --toolchain) CHOSEN_TOOLCHAINS+=("${2:?--toolchain needs CLANGPDB or GCC}"); shift 2 ;;
    --target) CHOSEN_TARGETS+=("${2:?--target needs DEBUG or RELEASE}"); shift 2 ;;
    --no-tests) RUN_TESTS=0; shift ;;
    --jobs) ZELK_EDK2_JOBS="${2:?--jobs needs a number}"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "build-with-edk2.sh: unknown option '$1'" >&2; usage >&2; exit 2 ;;
    *) [ -z "$EDK2_DIR" ] || { echo "build-with-edk2.sh: one EDK II tree only" >&2; exit 2; }
       EDK2_DIR="$1"; shift ;;
  esac
done
if [ -z "$EDK2_DIR" ]; then
  echo "build-with-edk2.sh: give the path of an EDK II tree" >&2
  usage >&2
  exit 2
fi
[ "${#CHOSEN_TOOLCHAINS[@]}" -eq 0 ] || TOOLCHAINS=("${CHOSEN_TOOLCHAINS[@]}")
[ "${#CHOSEN_TARGETS[@]}" -eq 0 ] || TARGETS=("${CHOSEN_TARGETS[@]}")
for target in "${TARGETS[@]}"; do
  case "$target" in DEBUG|RELEASE) ;; *) echo "build-with-edk2.sh: unknown target '$target'" >&2; exit 2 ;; esac
done

# shellcheck source=Scripts/edk2-workspace.sh
source "$ROOT/Scripts/edk2-workspace.sh"

zelk_edk2_check_tree "$EDK2_DIR"
EDK2_DIR="$(cd "$EDK2_DIR" && pwd)"
mkdir -p "$WORK/logs"
WORK="$(cd "$WORK" && pwd)"
export ZELK_EDK2_LOG_DIR="$WORK/logs"

# What the EDK II build needs, and what building our test application and
# booting OVMF need.
zelk_edk2_require_tools "${TOOLCHAINS[@]}"
if [ "$RUN_TESTS" = 1 ]; then
  require_packages cmake ninja-build clang lld "${ZELK_FIRMWARE_PACKAGES[@]}"
fi

TREE_BEFORE="$(zelk_edk2_tree_status "$EDK2_DIR")"

echo "== EDK II tree: $EDK2_DIR ($(git -C "$EDK2_DIR" log -1 --format='%h %cs' 2>/dev/null || echo 'not a git checkout'))"
zelk_edk2_build_basetools "$EDK2_DIR"
zelk_edk2_enter_workspace "$EDK2_DIR" "$WORK/workspace"
zelk_edk2_overlay_missing_includes "$EDK2_DIR" "$WORKSPACE" MdePkg MdeModulePkg ShellPkg
echo "== workspace: $WORKSPACE (PACKAGES_PATH=$PACKAGES_PATH)"

# The images of one build, under the names our own build gives them.
declare -A MODULE_IMAGES=(
  [ZelkPlatformAttributeDefaultsDxe.efi]="ZelkPlatformAttributeDefaultsDxe_8e3b7a52-1c4d-4f0e-b96a-2d5c7f1e3a90.efi"
  [ZelkPlatformAttributeDefaultsDxeBuiltInTable.efi]="ZelkPlatformAttributeDefaultsDxe_2c7d9e41-6b3a-4f18-95e2-8a0d1f6c4b73.efi"
  [PlatformInfoSample.efi]="PlatformInfoSample.efi"
  [SampleTableProvider.efi]="SampleTableProvider.efi"
  [ZelkDefaultsQuery.efi]="ZelkDefaultsQuery.efi"
)
IMAGE_ORDER=(ZelkPlatformAttributeDefaultsDxe.efi ZelkPlatformAttributeDefaultsDxeBuiltInTable.efi
             PlatformInfoSample.efi SampleTableProvider.efi ZelkDefaultsQuery.efi)

FAILED=()
declare -A BUILD_SECONDS
CONFIGS=()
for toolchain in "${TOOLCHAINS[@]}"; do
  # Older trees name the GCC tool chain GCC5.
  if ! tag="$(zelk_edk2_toolchain_tag "$toolchain")"; then
    FAILED+=("build $toolchain")
    zelk_edk2_result 0 1 "build $toolchain"
    continue
  fi
  for target in "${TARGETS[@]}"; do
    config="$tag-$target"
    log="$WORK/logs/build-$config.log"
    # A clean build of our package each time, so that the time is a full one.
    rm -rf "$WORKSPACE/Build/$ZELK_PACKAGE_NAME/${target}_$tag"
    echo "== build -p $ZELK_PACKAGE_NAME/$ZELK_PACKAGE_NAME.dsc -a X64 -t $tag -b $target (log: $log)"
    started=$(date +%s.%N)
    if ! (cd "$WORKSPACE" && build -p "$ZELK_PACKAGE_NAME/$ZELK_PACKAGE_NAME.dsc" -a X64 -t "$tag" -b "$target" \
            -n "$ZELK_EDK2_JOBS") >"$log" 2>&1; then
      echo "   FAILED: the last lines of its log:"
      tail -n 25 "$log" | sed 's/^/   | /'
      FAILED+=("build $config")
      zelk_edk2_result 0 1 "build $config"
      continue
    fi
    BUILD_SECONDS[$config]=$(echo "$(date +%s.%N) $started" | awk '{printf "%.1f", $1 - $2}')
    echo "   done in ${BUILD_SECONDS[$config]} s"
    build_dir="$WORKSPACE/Build/$ZELK_PACKAGE_NAME/${target}_$tag/X64"
    if warnings="$(zelk_edk2_own_warnings "$log")"; then
      echo "   FAILED: the compiler warned on our sources:"
      sed 's/^/   | /' <<<"$warnings"
      FAILED+=("build $config")
      zelk_edk2_result 0 1 "build $config"
      continue
    fi
    zelk_edk2_result 1 0 "build $config"
    # The .inf's CXX_FLAGS reach the compiler only on releases with a C++
    # build rule; elsewhere the modules must need nothing from them.
    # The generated makefile sets CXX_FLAGS either way: what counts is the
    # command under the .cpp file's rule.
    makefile="$build_dir/$ZELK_PACKAGE_NAME/Demo/PlatformInfoSample/PlatformInfoSample/GNUmakefile"
    cpp_rule="$(awk '/\.cpp$/ && /:/ { getline; print; exit }' "$makefile" 2>/dev/null || true)"
    if [ -z "$cpp_rule" ]; then
      echo "   FAILED: no rule for PlatformInfoSample.cpp in $makefile"
      FAILED+=("C++ rule $config")
      zelk_edk2_result 0 1 "C++ rule $config"
    elif grep -q 'CXX' <<<"$cpp_rule"; then
      echo "   .cpp files compile with the .inf files' CXX_FLAGS (-std=c++17 -fno-exceptions -fno-rtti)"
    else
      echo "   this release ignores the .inf files' CXX_FLAGS: .cpp files compile through the C rule, in the"
      echo "   compiler's default dialect, with exceptions and RTTI on"
    fi
    # The package's modules: the folders of their linked images (libraries
    # have none of their own).
    mapfile -t module_dirs < <(find "$build_dir/$ZELK_PACKAGE_NAME" -path '*/DEBUG/*.dll' -printf '%h\n' | sort)
    if python3 "$ROOT/Scripts/edk2-image-facts.py" no-cxx-runtime "${module_dirs[@]}" | sed 's/^/   /'; then
      zelk_edk2_result 1 0 "no C++ run-time support $config"
    else
      FAILED+=("C++ run-time support $config")
      zelk_edk2_result 0 1 "no C++ run-time support $config"
    fi
    images="$WORK/images/$config"
    rm -rf "$images"
    mkdir -p "$images"
    for image in "${IMAGE_ORDER[@]}"; do
      cp "$WORKSPACE/Build/$ZELK_PACKAGE_NAME/${target}_$tag/X64/${MODULE_IMAGES[$image]}" "$images/$image"
    done
    CONFIGS+=("$config")
  done
done

# Our own images, for the comparison and for the test application.
OWN_BUILDS=()
for target in "${TARGETS[@]}"; do
  preset="uefi-${target,,}"
  if [ "$RUN_TESTS" = 1 ] || [ ! -d "$ROOT/build/$preset" ]; then
    echo "== our own images: cmake --preset $preset"
    # Builds for several EDK II trees may run at once: one at a time here.
    if ! (cd "$ROOT" && exec 9>"$ROOT/build/$preset.lock" && flock 9 && cmake --preset "$preset" >/dev/null &&
          cmake --build --preset "$preset" -j "$ZELK_EDK2_JOBS") >"$WORK/logs/own-$preset.log" 2>&1; then
      echo "   FAILED: see $WORK/logs/own-$preset.log"
      FAILED+=("our $preset build")
      zelk_edk2_result 0 1 "our $preset build"
      continue
    fi
  fi
  OWN_BUILDS+=("$preset")
done

own_image() {
  local build="$ROOT/build/$1"
  case "$2" in
    ZelkPlatformAttributeDefaultsDxe.efi) echo "$build/FirmwareBackEnd/$2" ;;
    ZelkPlatformAttributeDefaultsDxeBuiltInTable.efi) echo "$build/Tests/Firmware/$2" ;;
    *) echo "$build/Demo/$2" ;;
  esac
}

size_of() {
  if [ -f "$1" ]; then
    python3 "$ROOT/Scripts/edk2-image-facts.py" alignment "$1" |
      awk '{ n = $2; s = ""; while (n >= 1000) { s = sprintf(",%03d", n % 1000) s; n = int(n / 1000) } print n s " " $3 }'
  else
    echo "-"
  fi
}

echo
echo "== image sizes in bytes and section alignment (EDK II-built next to ours)"
header="$(printf '%-50s' image)"
for config in "${CONFIGS[@]}"; do header+="$(printf ' %20s' "$config")"; done
for preset in "${OWN_BUILDS[@]}"; do header+="$(printf ' %20s' "ours ${preset#uefi-}")"; done
echo "$header"
for image in "${IMAGE_ORDER[@]}"; do
  row="$(printf '%-50s' "$image")"
  for config in "${CONFIGS[@]}"; do row+="$(printf ' %20s' "$(size_of "$WORK/images/$config/$image")")"; done
  for preset in "${OWN_BUILDS[@]}"; do row+="$(printf ' %20s' "$(size_of "$(own_image "$preset" "$image")")")"; done
  echo "$row"
done
echo
echo "== build times (clean package build, BaseTools already built, -n $ZELK_EDK2_JOBS)"
for config in "${CONFIGS[@]}"; do
  echo "   $config: ${BUILD_SECONDS[$config]} s"
done
echo "   images copied to $WORK/images/<TOOLCHAIN>-<TARGET>/"

if [ "$RUN_TESTS" = 1 ]; then
  echo
  echo "== firmware scenarios on the EDK II-built images (the test application is ours;"
  echo "   MdePkg's BaseDebugPrintErrorLevelLib installs no debug mask protocol)"
  for config in "${CONFIGS[@]}"; do
    target="${config##*-}"
    preset="uefi-${target,,}"
    # One build of ours per target, pointed at each tool chain's images in
    # turn; the scenarios require it to be current (images-current).
    tests="$WORK/scenarios/$preset"
    images="$WORK/images/$config"
    log="$WORK/logs/scenarios-$config.log"
    if ! (cd "$ROOT" && cmake --preset "$preset" -B "$tests" \
            -D ZELK_FIRMWARE_TEST_DRIVER="$images/ZelkPlatformAttributeDefaultsDxe.efi" \
            -D ZELK_FIRMWARE_TEST_BUILT_IN_TABLE_DRIVER="$images/ZelkPlatformAttributeDefaultsDxeBuiltInTable.efi" \
            -D ZELK_FIRMWARE_TEST_DEMO_IMAGES="$images" \
            -D ZELK_FIRMWARE_TEST_DEBUG_MASK=absent >/dev/null &&
          cmake --build "$tests" -j "$ZELK_EDK2_JOBS") >"$log" 2>&1; then
      echo "   $config: the test application did not build; see $log"
      FAILED+=("scenarios $config")
      zelk_edk2_result 0 1 "scenarios $config"
      continue
    fi
    started=$SECONDS
    if ctest --test-dir "$tests" -L firmware -j "$ZELK_EDK2_JOBS" --output-on-failure >>"$log" 2>&1; then
      echo "   $config: $(grep -E 'tests passed' "$log" | tail -n 1) ($((SECONDS - started)) s)"
    else
      echo "   $config: $(grep -E 'tests passed' "$log" | tail -n 1); failed:"
      grep -E '^\s+[0-9]+ - ' "$log" | sed 's/^\s*/     /'
      echo "     details in $log"
      FAILED+=("scenarios $config")
    fi
    summary="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)"
    if [ -n "$summary" ]; then
      failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
      ran=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$summary")
      zelk_edk2_result "$((ran - failed))" "$failed" "scenarios $config"
    else
      zelk_edk2_result 0 1 "scenarios $config"
    fi
  done
fi

echo
if zelk_edk2_tree_check "$EDK2_DIR" "$TREE_BEFORE"; then
  zelk_edk2_result 1 0 "tree unchanged"
else
  FAILED+=("tree unchanged")
  zelk_edk2_result 0 1 "tree unchanged"
fi

if [ "${#FAILED[@]}" -gt 0 ]; then
  echo "== FAILED: ${FAILED[*]}"
  exit 1
fi
echo "== all builds and scenarios passed"
