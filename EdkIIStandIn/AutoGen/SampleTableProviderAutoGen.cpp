/** @file
  The generated part of the sample default table provider, written by hand:
  its name for trace reports and its entry point. Its library lists are
  DriverLibraryLists.cpp.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <AutoGen.h>

//
// The module's entry point, with C linkage as the EDK II build calls it.
//
EFI_STATUS
EFIAPI
SampleTableProviderEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );
}

CONST CHAR8  *gEfiCallerBaseName = "SampleTableProvider";

EFI_STATUS
EFIAPI
ProcessModuleEntryPointList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  return SampleTableProviderEntryPoint (ImageHandle, SystemTable);
}
