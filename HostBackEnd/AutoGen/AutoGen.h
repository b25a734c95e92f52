/** @file
  What EDK II's build generates into each module's AutoGen.h, for the host
  programs: the module's name, the PCDs that the MdePkg library instances and
  the modules read, and the declarations of the module's generated lists.

  Every MdePkg library and every module that a host program compiles from
  source gets this file first (-include AutoGen.h), as in an EDK II build.
  The PCDs that the host tests change (the debug property and level masks)
  are patchable in module, as a platform may declare them; the others are
  fixed at build with MdePkg.dec's defaults. The values live in PlatformPcds.c.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>
#include <Library/PcdLib.h>

#ifdef __cplusplus
extern "C" {
#endif

extern GUID   gEfiCallerIdGuid;
extern CHAR8  *gEfiCallerBaseName;

//
// Patchable in module: the host tests set them (HostBackEnd/HostDebugLog.h).
//
extern volatile UINT8  _gPcd_BinaryPatch_PcdDebugPropertyMask;
#define _PCD_GET_MODE_8_PcdDebugPropertyMask         _gPcd_BinaryPatch_PcdDebugPropertyMask
#define _PCD_SET_MODE_8_PcdDebugPropertyMask(Value)  (_gPcd_BinaryPatch_PcdDebugPropertyMask = (Value))

extern volatile UINT32  _gPcd_BinaryPatch_PcdDebugPrintErrorLevel;
#define _PCD_GET_MODE_32_PcdDebugPrintErrorLevel         _gPcd_BinaryPatch_PcdDebugPrintErrorLevel
#define _PCD_SET_MODE_32_PcdDebugPrintErrorLevel(Value)  (_gPcd_BinaryPatch_PcdDebugPrintErrorLevel = (Value))

//
// Fixed at build, MdePkg.dec's defaults; a host configuration may fix another
// debug level (ZELK_HOST_FIXED_DEBUG_PRINT_ERROR_LEVEL, CMakeLists.txt).
//
#ifndef ZELK_HOST_FIXED_DEBUG_PRINT_ERROR_LEVEL
#define ZELK_HOST_FIXED_DEBUG_PRINT_ERROR_LEVEL  0xFFFFFFFFU
#endif
#define _PCD_VALUE_PcdFixedDebugPrintErrorLevel           ZELK_HOST_FIXED_DEBUG_PRINT_ERROR_LEVEL
#define _PCD_GET_MODE_32_PcdFixedDebugPrintErrorLevel     _PCD_VALUE_PcdFixedDebugPrintErrorLevel
#define _PCD_VALUE_PcdDebugClearMemoryValue               0xAFU
#define _PCD_GET_MODE_8_PcdDebugClearMemoryValue          _PCD_VALUE_PcdDebugClearMemoryValue
#define _PCD_VALUE_PcdMaximumAsciiStringLength            1000000U
#define _PCD_GET_MODE_32_PcdMaximumAsciiStringLength      _PCD_VALUE_PcdMaximumAsciiStringLength
#define _PCD_VALUE_PcdMaximumUnicodeStringLength          1000000U
#define _PCD_GET_MODE_32_PcdMaximumUnicodeStringLength    _PCD_VALUE_PcdMaximumUnicodeStringLength
#define _PCD_VALUE_PcdMaximumLinkedListLength             1000000U
#define _PCD_GET_MODE_32_PcdMaximumLinkedListLength       _PCD_VALUE_PcdMaximumLinkedListLength
#define _PCD_VALUE_PcdSpeculationBarrierType              0x01U
#define _PCD_GET_MODE_8_PcdSpeculationBarrierType         _PCD_VALUE_PcdSpeculationBarrierType
#define _PCD_VALUE_PcdControlFlowEnforcementPropertyMask  0x0U
#define _PCD_GET_MODE_32_PcdControlFlowEnforcementPropertyMask  _PCD_VALUE_PcdControlFlowEnforcementPropertyMask
#define _PCD_VALUE_PcdVerifyNodeInList                    ((BOOLEAN)0U)
#define _PCD_GET_MODE_BOOL_PcdVerifyNodeInList            _PCD_VALUE_PcdVerifyNodeInList

#ifdef __cplusplus
}
#endif
