/** @file
  The AutoGen part of the fake's own test program: its name, which the debug
  library's assertion reports carry.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <Base.h>

CHAR8  *gEfiCallerBaseName = "FakeBootServicesTests";
