/** @file
  Build-time settings (PCDs) of a module, by name. Each name resolves to the
  definitions that the module's generated part (EDK II's AutoGen) makes for
  it: a FixedAtBuild value, its size, and the constant that holds it.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

//
// The value of a FixedAtBuild UINT16 setting, as a constant expression.
//
#define FixedPcdGet16(TokenName)  _PCD_VALUE_##TokenName

//
// The value of a FixedAtBuild VOID* setting: its bytes, in constant storage.
//
#define FixedPcdGetPtr(TokenName)  ((VOID *)_PCD_VALUE_##TokenName)

//
// The size in bytes of a FixedAtBuild VOID* setting's value.
//
#define FixedPcdGetSize(TokenName)  _PCD_SIZE_##TokenName
