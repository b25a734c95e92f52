#!/usr/bin/env bash
# Checks the workspace's mend of EDK II's CLANGPDB rule for a module's HII
# resource section (zelk_edk2_mend_hii_rule): on each pinned release, the
# rule's llvm-rc command, run on a .rc file in a folder whose absolute path
# llvm-rc can read as one of its options (/dev/... is /D with a value), fails
# as the release ships it and makes the resource library once mended.
#
# Usage: Scripts/Tests/edk2-hii-rule-test.sh
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=Scripts/edk2-workspace.sh
source "$root/Scripts/edk2-workspace.sh"
# shellcheck source=Scripts/edk2-obtain.sh
source "$root/Scripts/edk2-obtain.sh"

# The folder's path must start with a letter that llvm-rc takes for an
# option (/D here): /dev/shm is one anybody may write to, /d... at the root
# the other choice.
work=$(mktemp -d /dev/shm/zelk-hii-rule.XXXXXX 2>/dev/null || mktemp -d /d-zelk-hii-rule.XXXXXX 2>/dev/null) || {
  echo "FAIL: no folder could be made under /dev/shm or at / as /d-zelk-hii-rule.*, a path llvm-rc reads as its /D option"
  exit 1
}
trap 'rm -rf "$work"' EXIT
failures=0

printf '1 HII\n{\n  0x0001, 0x0002, 0x0003\n}\n' >"$work/Modulehii.rc"

# rc_command RULES: the llvm-rc line of the CLANGPDB command in the HII
# resource rule, with the module's paths filled in.
rc_command() {
  awk '
    { sub(/\r$/, "") }
    /^\[/ { section = ($0 == "[Hii-Binary-Package.UEFI_HII]") }
    section && /^[[:space:]]*<Command/ { clangpdb = ($0 ~ /CLANGPDB/) }
    section && clangpdb && /"\$\(RC\)"/ { sub(/^[[:space:]]+/, ""); print; exit }
  ' "$1" | sed -e 's/"\$(RC)"/llvm-rc/' -e "s#\${dst}#$work/Modulehii.lib#" \
    -e "s#\$(OUTPUT_DIR)(+)\$(MODULE_NAME)hii\.rc#$work/Modulehii.rc#"
}

# expect NAME RULES OUTCOME: runs the rule's command; OUTCOME is "builds" or
# "fails" (with llvm-rc's complaint about its input files).
expect() {
  local name="$1" rules="$2" outcome="$3" command output status=0
  command=$(rc_command "$rules")
  if [ -z "$command" ]; then
    echo "FAIL $name: no CLANGPDB llvm-rc command in the HII resource rule"
    failures=$((failures + 1))
    return
  fi
  rm -f "$work/Modulehii.lib"
  output=$(bash -c "$command" 2>&1) || status=$?
  if [ "$outcome" = builds ] && [ "$status" = 0 ] && [ -s "$work/Modulehii.lib" ]; then
    echo "ok   $name: $command"
  elif [ "$outcome" = fails ] && [ "$status" != 0 ] && grep -q 'input file' <<<"$output"; then
    echo "ok   $name: fails as shipped ($output)"
  else
    echo "FAIL $name: expected it $outcome; exit status $status; $command"
    printf '%s\n' "$output" | sed 's/^/       /'
    failures=$((failures + 1))
  fi
}

for suite in bookworm trixie; do
  if ! zelk_edk2_obtain "$suite" >/dev/null; then
    echo "FAIL $suite: EDK II could not be obtained"
    failures=$((failures + 1))
    continue
  fi
  cp "$ZELK_EDK2_TREE/BaseTools/Conf/build_rule.template" "$work/$suite-shipped.txt"
  cp "$work/$suite-shipped.txt" "$work/$suite-mended.txt"
  zelk_edk2_mend_hii_rule "$work/$suite-mended.txt" || failures=$((failures + 1))
  expect "$suite ($ZELK_EDK2_VERSION) rule as shipped, under $work" "$work/$suite-shipped.txt" fails
  expect "$suite ($ZELK_EDK2_VERSION) rule mended" "$work/$suite-mended.txt" builds
  # Nothing else in the rules changes.
  if [ "$(diff "$work/$suite-shipped.txt" "$work/$suite-mended.txt" | grep -c '^[<>]')" != 2 ]; then
    echo "FAIL $suite: the mend changed more than the one llvm-rc line"
    diff "$work/$suite-shipped.txt" "$work/$suite-mended.txt" | sed 's/^/       /'
    failures=$((failures + 1))
  fi
done

[ "$failures" = 0 ]
