#!/usr/bin/env bash
# Builds and runs the whole test suite: the host suites in the debug and the
# release configuration on real MdePkg, each on both pinned EDK II releases,
# and under the sanitizers on the newer one; EDK II's CI checks on the package
# (Scripts/Edk2CiChecks); then the EDK II part (Scripts/run-edk2-tests.sh): the package built with both
# pinned EDK II releases, its images booted in the firmware scenarios and the
# demo in OVMF under QEMU, and OVMF built with the driver, and booted.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# shellcheck source=Scripts/require-packages.sh
source Scripts/require-packages.sh
# shellcheck source=Scripts/ctest-counts.sh
source Scripts/ctest-counts.sh
require_packages "${ZELK_BUILD_PACKAGES[@]}" "${ZELK_FIRMWARE_PACKAGES[@]}" "${ZELK_CI_CHECK_PACKAGES[@]}"

jobs=$(nproc)
# The host suites run on MdePkg of the newer pinned EDK II release, and once
# more (debug and release) on the older one, so that the driver's sources are
# held to both; the driver's own suites once more with a fixed debug level
# without DEBUG_ERROR.
presets=(host-debug host-debug-bookworm host-release host-release-bookworm host-debug-fixed-level host-asan)
total_passed=0
total_failed=0
status=0

# step TITLE COMMAND...: runs one check that counts as one test.
step() {
  local started=$SECONDS
  echo "=== $1"
  shift
  if "$@"; then
    total_passed=$((total_passed + 1))
    echo "=== passed in $((SECONDS - started)) s"
  else
    total_failed=$((total_failed + 1))
    status=1
    echo "=== FAILED in $((SECONDS - started)) s"
  fi
}

# add_results FILE WHAT: adds a results file's "PASSED FAILED NAME" lines to
# the totals; a file with none counts as one failure.
add_results() {
  if [ -s "$1" ]; then
    local passed failed
    read -r passed failed < <(awk '{ p += $1; f += $2 } END { print p + 0, f + 0 }' "$1")
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
  else
    echo "error: $2 recorded no result" >&2
    total_failed=$((total_failed + 1))
    status=1
  fi
}

for preset in "${presets[@]}"; do
  preset_started=$SECONDS
  echo "=== ${preset}: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== ${preset}: test"
  log=$(mktemp)
  if ! ctest --preset "$preset" -j "$jobs" >"$log" 2>&1; then
    status=1
    # Show what failed, with its output.
    cat "$log"
  else
    grep -E '^(Label Time Summary|[a-z]+ +=|Total Test time)' "$log" || true
  fi
  counts=$(zelk_ctest_counts "$log")
  rm -f "$log"
  if [ -z "$counts" ]; then
    echo "error: ${preset} ran no test" >&2
    total_failed=$((total_failed + 1))
    status=1
    continue
  fi
  read -r passed failed <<<"$counts"
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  [ "$failed" -eq 0 ] || status=1
  echo "=== ${preset}: $((SECONDS - preset_started)) s"
done

step "rooms: includes between the rooms, no system header in code that ships, SPDX lines" \
  Scripts/check-rooms.py
step "obtain-edk2: fetching, verifying and caching EDK II trees, against a stand-in archive" \
  Scripts/Tests/obtain-edk2-test.sh
step "edk2-image-facts: the C++ run-time check finds exception and RTTI support, in ELF and PE modules" \
  Scripts/Tests/edk2-image-facts-test.sh
step "edk2-hii-rule: llvm-rc reads a module's HII resource input as a file on every workspace path" \
  Scripts/Tests/edk2-hii-rule-test.sh
step "static analysis: clang-tidy on the driver, its hook libraries and the public headers" \
  Scripts/run-clang-tidy.sh build/host-debug

# EDK II's CI checks (edk2's .pytool/Plugin set) on the package, configured by
# its .ci.yaml; each check counts. Debian's Python, for its modules.
echo "=== EDK II CI checks: line endings, ECC, spelling, Markdown, package structure"
ci_results="$root/build/edk2-ci-checks/results.txt"
mkdir -p "$(dirname "$ci_results")"
: >"$ci_results"
ci_started=$SECONDS
/usr/bin/python3 Scripts/Edk2CiChecks --results "$ci_results" || status=1
echo "=== EDK II CI checks: $((SECONDS - ci_started)) s"
add_results "$ci_results" "the EDK II CI checks"

# Real EDK II: both pinned releases build the package and OVMF with it, and
# boot what they build; each of its checks counts.
echo "=== EDK II: the package and OVMF built with real EDK II releases, and booted"
edk2_results="$root/build/edk2-ci/results.txt"
edk2_started=$SECONDS
ZELK_EDK2_RESULTS="$edk2_results" Scripts/run-edk2-tests.sh || status=1
echo "=== EDK II: $((SECONDS - edk2_started)) s"
add_results "$edk2_results" "the EDK II steps"

echo
echo "Total: ${total_passed} passed, ${total_failed} failed"
exit "$status"
