/** @file
  Constructors and destructors of the stand-in's library instances, called in
  order by each module's constructor and destructor lists (see AutoGen.h).

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

/**
  Take gImageHandle, gST and gBS from the image's entry arguments.

  @retval EFI_SUCCESS  Always.
**/
EFI_STATUS
EFIAPI
UefiBootServicesTableLibConstructor (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

/**
  Install the debug-mask protocol on the image handle.

  @retval EFI_SUCCESS  Always: debug output works without the protocol too.
**/
EFI_STATUS
EFIAPI
DebugLibConstructor (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

/**
  Remove the debug-mask protocol from the image handle again.

  @retval EFI_SUCCESS  Always.
**/
EFI_STATUS
EFIAPI
DebugLibDestructor (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );
