/** @file
  The generated part of the sample platform information provider, written by
  hand: its name for trace reports, its build-time settings (declared in
  PlatformInfoSampleAutoGen.h) and its entry point. Its library lists are
  DriverLibraryLists.cpp.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "PlatformInfoSampleAutoGen.h"

extern "C" {

//
// The module's entry point, with C linkage as the EDK II build calls it.
//
EFI_STATUS
EFIAPI
PlatformInfoSampleEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );
}

CONST CHAR8  *gEfiCallerBaseName = "PlatformInfoSample";

extern "C" {
const UINT16  _gPcd_FixedAtBuild_PcdPlatformInfoSampleProductName[1] = { 0 };
const UINT16  _gPcd_FixedAtBuild_PcdPlatformInfoSampleSkuId           = _PCD_VALUE_PcdPlatformInfoSampleSkuId;
}

EFI_STATUS
EFIAPI
ProcessModuleEntryPointList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  return PlatformInfoSampleEntryPoint (ImageHandle, SystemTable);
}
