/** @file
  The print library tests' module name, for the assertion reports of the
  debug library the print library asserts through.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <AutoGen.h>
}

CONST CHAR8  *gEfiCallerBaseName = "PrintLibTests";
