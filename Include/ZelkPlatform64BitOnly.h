/** @file
  The package is for 64-bit firmware only (X64, AARCH64, RISCV64): the records
  that cross module boundaries have the 64-bit layouts, byte for byte, and
  the headers assert them. A build for a 32-bit CPU stops here, with this one
  message in place of every layout assertion that would fail after it.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

#if MAX_BIT != 0x8000000000000000ULL
#error "ZelkPlatformAttributeDefaultsPkg is for 64-bit firmware (X64, AARCH64, RISCV64): its records have the 64-bit layouts"
//
// The build has failed: the layout assertions would only repeat it.
//
#undef STATIC_ASSERT
#define STATIC_ASSERT(Expression, Message)
#endif
