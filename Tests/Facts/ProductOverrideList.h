/** @file
  The products on which "CECriticalSEL" defaults to "Enabled", as the driver
  documents them, in list order, and names next to them that must not match:
  the test side's one statement of the override list. It is written from the
  documentation, not from the driver's sources, so that every test that reads
  it checks the driver's own list.

  A list, not a header: each line is one use of TEST_LISTED_PRODUCT (Name) or
  TEST_NEAR_MISS_PRODUCT (Name) with an ASCII string literal, and whoever
  includes the file defines both macros first (as UTF-16 literals and commas,
  say) and undefines them after. The host tests, the fuzzer and the firmware
  test application include it; the Python checkers read the same lines
  (facts.py). Firmware code includes it too, so it holds nothing else.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

TEST_LISTED_PRODUCT ("Ondrix cabinet K21 A")
TEST_LISTED_PRODUCT ("Ondrix cabinet K21 B")
TEST_LISTED_PRODUCT ("Ondrix cabinet K21 D")
TEST_LISTED_PRODUCT ("Ondrix cabinet K21 E")
TEST_LISTED_PRODUCT ("Ondrix cabinet K21 F")
TEST_LISTED_PRODUCT ("Ondrix cabinet K34 A")
TEST_LISTED_PRODUCT ("Ondrix cabinet K34 B")
TEST_LISTED_PRODUCT ("Ondrix cabinet K34 F")
TEST_LISTED_PRODUCT ("Ondrix shelf K21 A")
TEST_LISTED_PRODUCT ("Ondrix shelf K21 B")
TEST_LISTED_PRODUCT ("Ondrix shelf K21 D")
TEST_LISTED_PRODUCT ("Ondrix shelf K21 F")
TEST_LISTED_PRODUCT ("Ondrix shelf K21 FXN")
TEST_LISTED_PRODUCT ("Ondrix shelf K34 A")
TEST_LISTED_PRODUCT ("Ondrix shelf K34 B")
TEST_LISTED_PRODUCT ("Ondrix shelf K34 F")
TEST_LISTED_PRODUCT ("Ondrix field unit K21 F")
TEST_LISTED_PRODUCT ("Ondrix field unit K34 A")
TEST_LISTED_PRODUCT ("Ondrix field unit K34 F")

//
// Names a character away from listed ones, or in the gaps of the list.
//
TEST_NEAR_MISS_PRODUCT ("Ondrix cabinet K21 C")
TEST_NEAR_MISS_PRODUCT ("Ondrix cabinet K34 D")
TEST_NEAR_MISS_PRODUCT ("Ondrix shelf K21 E")
TEST_NEAR_MISS_PRODUCT ("Ondrix shelf K21 FX")
TEST_NEAR_MISS_PRODUCT ("Ondrix shelf K34")
TEST_NEAR_MISS_PRODUCT ("Ondrix field unit K21 A")
TEST_NEAR_MISS_PRODUCT ("Ondrix field unit K34 B")
TEST_NEAR_MISS_PRODUCT ("Ondrix shelf K21 A ")
