#!/usr/bin/env bash
# The EDK II part of the test command: obtains both pinned EDK II releases
# (Scripts/obtain-edk2.sh), then on each one builds this package's .dsc with
# CLANGPDB and GCC, DEBUG and RELEASE, checks the images (no warning on our
# sources, no C++ run-time support, sizes and section alignment) and boots
# the firmware scenarios and the demo check on them
# (Scripts/build-with-edk2.sh); and builds OVMF with the driver and both
# samples in its DXE volume, in both volume orders, with GCC and CLANGPDB, and
# boots it (Scripts/build-ovmf-with-driver.sh). Every release gets the same
# checks with the same expectations, so a difference between them fails.
#
# Independent steps run side by side when the machine has the cores: each
# step's output goes to its log and is printed whole when the step ends.
# Counts for the closing line go to ZELK_EDK2_RESULTS ("PASSED FAILED NAME"
# per check; default build/edk2-ci/results.txt).
#
# Usage: Scripts/run-edk2-tests.sh
# Environment: ZELK_EDK2_OVMF_SUITES (the releases OVMF is built from;
# default: trixie), EDK2_DIR (a user's tree instead of both releases).
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WORK="$ROOT/build/edk2-ci"
# shellcheck source=Scripts/edk2-workspace.sh
source "$ROOT/Scripts/edk2-workspace.sh"
# shellcheck source=Scripts/edk2-obtain.sh
source "$ROOT/Scripts/edk2-obtain.sh"

mkdir -p "$WORK/logs"
export ZELK_EDK2_RESULTS="${ZELK_EDK2_RESULTS:-$WORK/results.txt}"
: >"$ZELK_EDK2_RESULTS"

# Steps side by side: one lane per four cores, at most three; each lane's
# builds get their share of the cores.
cores=$(nproc)
lanes=$((cores / 4))
[ "$lanes" -ge 1 ] || lanes=1
[ "$lanes" -le 3 ] || lanes=3
export ZELK_EDK2_JOBS=$(((cores + lanes - 1) / lanes))
echo "== EDK II steps: $lanes at a time, $ZELK_EDK2_JOBS jobs each ($cores cores)"

started_all=$SECONDS
if ! zelk_edk2_require_tools GCC CLANGPDB ||
  ! require_packages cmake ninja-build clang lld "${ZELK_FIRMWARE_PACKAGES[@]}"; then
  echo "error: the EDK II steps cannot run without the packages named above" >&2
  zelk_edk2_result 0 1 "EDK II prerequisites"
  exit 1
fi

# The trees: both releases, or the user's.
declare -A TREES=()
if [ -n "${EDK2_DIR:-}" ]; then
  suites=(user)
else
  suites=(bookworm trixie)
fi
for suite in "${suites[@]}"; do
  if zelk_edk2_obtain "$suite"; then
    TREES[$suite]="$ZELK_EDK2_TREE"
    echo "== EDK II $suite: $ZELK_EDK2_VERSION at $ZELK_EDK2_TREE"
    zelk_edk2_result 1 0 "obtain EDK II $suite"
  else
    zelk_edk2_result 0 1 "obtain EDK II $suite"
  fi
done

# EDK II 2022.11's own code (MdePkg's UefiMemoryAllocationLib and UefiLib,
# OvmfPkg's IntelTdx.c) sets variables it never reads, which clang 13 and
# later warn on; upstream fixed it in edk2-stable202411. Our own sources must
# still build without any warning there (zelk_edk2_own_warnings).
clangpdb_no_error() {
  [ "$1" = bookworm ] && echo unused-but-set-variable || true
}

# BaseTools once per release, before the steps share them.
for suite in "${!TREES[@]}"; do
  zelk_edk2_build_basetools "${TREES[$suite]}" || zelk_edk2_result 0 1 "BaseTools $suite"
done

declare -A STEP_NAME=() STEP_LOG=() STEP_START=()
FAILED_STEPS=()
STATUS=0
finish_one() {
  local pid rc=0
  wait -n -p pid || rc=$?
  echo
  echo "=== ${STEP_NAME[$pid]}: $([ "$rc" = 0 ] && echo passed || echo FAILED) in $((SECONDS - STEP_START[$pid])) s" \
    "(log: ${STEP_LOG[$pid]})"
  sed 's/^/  /' "${STEP_LOG[$pid]}"
  # A step that fails before counting its failure (a crash, a missing
  # tool) still counts as one failed check.
  local results="${STEP_LOG[$pid]}.results"
  touch "$results"
  cat "$results" >>"$ZELK_EDK2_RESULTS"
  if [ "$rc" != 0 ] && ! awk '$2 > 0 { found = 1 } END { exit !found }' "$results"; then
    zelk_edk2_result 0 1 "${STEP_NAME[$pid]}"
  fi
  rm -f "$results"
  [ "$rc" = 0 ] || { STATUS=1; FAILED_STEPS+=("${STEP_LOG[$pid]}"); }
  unset "STEP_NAME[$pid]"
}

# step NAME LOG COMMAND...: runs the command in the background once a lane
# is free.
step() {
  local name="$1" log="$2"
  shift 2
  while [ "${#STEP_NAME[@]}" -ge "$lanes" ]; do finish_one; done
  echo "=== $name: started (log: $log)"
  rm -f "$log.results"
  ZELK_EDK2_RESULTS="$log.results" "$@" >"$log" 2>&1 &
  STEP_NAME[$!]="$name"
  STEP_LOG[$!]="$log"
  STEP_START[$!]=$SECONDS
}

ovmf_suites=(${ZELK_EDK2_OVMF_SUITES:-trixie})
[ -z "${EDK2_DIR:-}" ] || ovmf_suites=(user)
for suite in "${ovmf_suites[@]}"; do
  [ -n "${TREES[$suite]:-}" ] || continue
  for toolchain in GCC CLANGPDB; do
    step "OVMF from EDK II $suite with the driver, $toolchain" "$WORK/logs/ovmf-$suite-$toolchain.log" \
      env ZELK_EDK2_CLANGPDB_NO_ERROR="$(clangpdb_no_error "$suite")" \
      "$ROOT/Scripts/build-ovmf-with-driver.sh" "${TREES[$suite]}" "$toolchain" --work-dir "$WORK/$suite/ovmf-$toolchain"
  done
done
for suite in "${suites[@]}"; do
  [ -n "${TREES[$suite]:-}" ] || continue
  step "the package built with EDK II $suite, its images booted" "$WORK/logs/package-$suite.log" \
    env ZELK_EDK2_CLANGPDB_NO_ERROR="$(clangpdb_no_error "$suite")" \
    "$ROOT/Scripts/build-with-edk2.sh" --work-dir "$WORK/$suite/package" "${TREES[$suite]}"
done

# A failed OVMF build ends in a FAILED line and exit status 1: a stand-in
# for `build` that fails, ahead of BaseTools' own on PATH.
failed_build_check() {
  local tree="$1" fake="$WORK/failing-build" log
  mkdir -p "$fake"
  printf '#!/bin/sh\necho "build: failing on purpose" >&2\nexit 1\n' >"$fake/build"
  chmod +x "$fake/build"
  zelk_edk2_build_basetools "$tree" >/dev/null
  log="$WORK/logs/ovmf-failed-build-run.log"
  local rc=0
  PATH="$fake:$ZELK_EDK2_TOOLS/BinWrappers/PosixLike:$PATH" ZELK_EDK2_RESULTS= \
    "$ROOT/Scripts/build-ovmf-with-driver.sh" "$tree" GCC --work-dir "$WORK/ovmf-failed-build" >"$log" 2>&1 || rc=$?
  if [ "$rc" = 1 ] && grep -q '^== FAILED' "$log"; then
    echo "ok   a failed OVMF build ends with FAILED and exit status 1"
    zelk_edk2_result 1 0 "failed OVMF build reported"
  else
    echo "FAIL a failed OVMF build ended with exit status $rc$(grep -q '^== FAILED' "$log" || echo ', without a FAILED line'); see $log"
    zelk_edk2_result 0 1 "failed OVMF build reported"
    return 1
  fi
}
if [ -n "${TREES[${ovmf_suites[0]}]:-}" ]; then
  step "a failed OVMF build is reported" "$WORK/logs/ovmf-failed-build.log" \
    failed_build_check "${TREES[${ovmf_suites[0]}]}"
fi

while [ "${#STEP_NAME[@]}" -gt 0 ]; do finish_one; done

read -r passed failed < <(awk '{ p += $1; f += $2 } END { print p + 0, f + 0 }' "$ZELK_EDK2_RESULTS")
echo
echo "== EDK II steps: $passed passed, $failed failed, in $((SECONDS - started_all)) s"
# Once more at the end, where a reader of a long run's last lines sees it.
if [ "$failed" -gt 0 ]; then
  echo "== the failed checks:"
  awk '$2 > 0 { $1 = $2 = ""; sub(/^ +/, ""); print "   " $0 }' "$ZELK_EDK2_RESULTS"
  for log in "${FAILED_STEPS[@]}"; do
    echo "== why, from $log:"
    grep -E '^ *(\| |error|FAIL)' "$log" | cut -c1-300 | head -n 40 | sed 's/^/   /'
  done
fi
[ "$failed" -eq 0 ] || STATUS=1
exit "$STATUS"
