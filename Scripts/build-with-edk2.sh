#!/usr/bin/env bash
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
#
# Builds this package with a user's EDK II tree, as an integrator does
# (build -p ZelkPlatformAttributeDefaultsPkg/ZelkPlatformAttributeDefaultsPkg.dsc),
# for CLANGPDB and GCC, DEBUG and RELEASE, against the real MdePkg and
# MdeModulePkg libraries; copies the images out, prints their sizes, and runs
# the firmware scenarios of the test suite (Tests/Firmware) and the demo check
# on them in OVMF.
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
# shellcheck source=Scripts/ctest-counts.sh
source "$ROOT/Scripts/ctest-counts.sh"

zelk_edk2_check_tree "$EDK2_DIR"
EDK2_DIR="$(cd "$EDK2_DIR" && pwd)"
mkdir -p "$WORK/logs"
WORK="$(cd "$WORK" && pwd)"
export ZELK_EDK2_LOG_DIR="$WORK/logs"

# What the EDK II build needs, and what the scenarios' test definitions and
# booting OVMF need.
zelk_edk2_require_tools "${TOOLCHAINS[@]}"
if [ "$RUN_TESTS" = 1 ]; then
  require_packages cmake "${ZELK_FIRMWARE_PACKAGES[@]}"
fi

TREE_BEFORE="$(zelk_edk2_tree_status "$EDK2_DIR")"

echo "== EDK II tree: $EDK2_DIR ($(git -C "$EDK2_DIR" log -1 --format='%h %cs' 2>/dev/null || echo 'not a git checkout'))"
zelk_edk2_build_basetools "$EDK2_DIR"
zelk_edk2_enter_workspace "$EDK2_DIR" "$WORK/workspace"
zelk_edk2_overlay_missing_includes "$EDK2_DIR" "$WORKSPACE" MdePkg MdeModulePkg ShellPkg
echo "== workspace: $WORKSPACE (PACKAGES_PATH=$PACKAGES_PATH)"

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
      echo "   FAILED:"
      zelk_edk2_build_errors "$log" | sed 's/^/   | /'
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
    # Every name that this build's AutoGen.h files declare, beside which a
    # generated table compiles, is one that zelk-defaults' --name refuses
    # (with the host build's tool, where the test command has built it).
    tool="$ROOT/build/host-debug/Tools/ZelkDefaults/zelk-defaults"
    if [ -x "$tool" ]; then
      mapfile -t autogen < <(find "$build_dir" -path '*/DEBUG/AutoGen.h' | sort)
      if python3 "$ROOT/Tools/ZelkDefaults/tests/CheckAutoGenNames.py" "$tool" \
          "$ROOT/Tools/ZelkDefaults/samples/SampleTable.yaml" "${autogen[@]}" | sed 's/^/   /'; then
        zelk_edk2_result 1 0 "AutoGen.h names refused by --name $config"
      else
        FAILED+=("AutoGen.h names $config")
        zelk_edk2_result 0 1 "AutoGen.h names refused by --name $config"
      fi
    fi
    zelk_edk2_copy_images "$build_dir" "$WORK/images/$config"
    CONFIGS+=("$config")
  done
done

size_of() {
  if [ -f "$1" ]; then
    python3 "$ROOT/Scripts/edk2-image-facts.py" alignment "$1" |
      awk '{ n = $2; s = ""; while (n >= 1000) { s = sprintf(",%03d", n % 1000) s; n = int(n / 1000) } print n s " " $3 }'
  else
    echo "-"
  fi
}

echo
echo "== image sizes in bytes and section alignment"
header="$(printf '%-50s' image)"
for config in "${CONFIGS[@]}"; do header+="$(printf ' %20s' "$config")"; done
echo "$header"
for image in "${ZELK_IMAGES[@]}"; do
  row="$(printf '%-50s' "$image")"
  for config in "${CONFIGS[@]}"; do row+="$(printf ' %20s' "$(size_of "$WORK/images/$config/$image")")"; done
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
  echo "== firmware scenarios on the images (MdePkg's BaseDebugPrintErrorLevelLib installs no"
  echo "   debug mask protocol)"
  for config in "${CONFIGS[@]}"; do
    target="${config##*-}"
    # The scenarios' test definitions (Tests/Firmware), pointed at this
    # build's images.
    tests="$WORK/scenarios/$config"
    log="$WORK/logs/scenarios-$config.log"
    if ! cmake -S "$ROOT/Tests/Firmware" -B "$tests" -D ZELK_FIRMWARE_IMAGES="$WORK/images/$config" \
        -D ZELK_FIRMWARE_CONFIG="${target,,}" >"$log" 2>&1; then
      echo "   $config: the scenarios' test definitions did not configure; see $log"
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
    counts="$(zelk_ctest_counts "$log")"
    if [ -n "$counts" ]; then
      read -r passed failed <<<"$counts"
      zelk_edk2_result "$passed" "$failed" "scenarios $config"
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
