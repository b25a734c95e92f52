/** @file
  The debug mask protocol under the name MdeModulePkg gives its header, for
  code that the EDK II build compiles as well.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Protocol/DebugMask.h>
