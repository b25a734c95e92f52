#!/usr/bin/env bash
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
#
# Usage: source this file, then
#   zelk_ctest_counts LOG   prints "PASSED FAILED" from the last closing
#                           summary of ctest in LOG ("N% tests passed, F tests
#                           failed out of T"), nothing when ctest ran no test;
#                           returns 0 either way
zelk_ctest_counts() {
  { grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1 |
    sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/' | awk '{ print $2 - $1, $1 }'; } || true
}
