/** @file
  What the EDK II build generates for each module, written by hand here: the
  module's name for trace reports and the lists of library constructors,
  destructors and module entry points that the standard entry runs.

  Each module's build links one source that defines these (see EdkIIStandIn/AutoGen).

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

extern CONST CHAR8  *gEfiCallerBaseName;

/**
  Run the constructors of the module's libraries, in link order.
**/
VOID
EFIAPI
ProcessLibraryConstructorList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

/**
  Run the destructors of the module's libraries, in reverse link order.
**/
VOID
EFIAPI
ProcessLibraryDestructorList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

/**
  Call the module's entry point.

  @return The status of the module's entry point.
**/
EFI_STATUS
EFIAPI
ProcessModuleEntryPointList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );
