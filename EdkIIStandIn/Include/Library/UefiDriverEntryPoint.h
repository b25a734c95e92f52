/** @file
  The standard entry of a DXE driver image.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

/**
  The image's entry: run the library constructors, then the module's entry
  point; when that fails, run the library destructors before returning.

  @param[in] ImageHandle  Handle of the loaded image.
  @param[in] SystemTable  The UEFI system table.

  @return The status of the module's entry point.
**/
EFI_STATUS
EFIAPI
_ModuleEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );
