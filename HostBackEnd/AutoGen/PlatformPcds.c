/** @file
  The host platform's values of the patchable PCDs (AutoGen.h): assertion
  checks and the print switch on, no dead loop after a failed assertion (a
  host test observes it), and the debug images' level mask (errors,
  information and verbose traces).

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <Library/DebugLib.h>

volatile UINT8   _gPcd_BinaryPatch_PcdDebugPropertyMask    = DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED | DEBUG_PROPERTY_DEBUG_PRINT_ENABLED;
volatile UINT32  _gPcd_BinaryPatch_PcdDebugPrintErrorLevel = DEBUG_ERROR | DEBUG_VERBOSE | DEBUG_INFO;
