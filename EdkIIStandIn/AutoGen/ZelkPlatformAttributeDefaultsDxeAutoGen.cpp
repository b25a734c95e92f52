/** @file
  The driver module's generated part, written by hand: its name for trace
  reports and its entry point. Its library lists are DriverLibraryLists.cpp.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <AutoGen.h>
#include "../../Feature/ZelkPlatformAttributeDefaults/ZelkPlatformAttributeDefaultsDxe.h"
}

CONST CHAR8  *gEfiCallerBaseName = "ZelkPlatformAttributeDefaultsDxe";

EFI_STATUS
EFIAPI
ProcessModuleEntryPointList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  return ZelkPlatformAttributeDefaultsEntryPoint (ImageHandle, SystemTable);
}
