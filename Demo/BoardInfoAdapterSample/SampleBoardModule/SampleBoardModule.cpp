/** @file
  The adapter sample's stand-in for a board's own module: installs the board
  identity protocol of SampleBoardIdentity.h, once the identity is final (a
  real board reads its straps first), so that BoardInfoAdapterSample, whose
  [Depex] waits for it, can report it as the platform information. Its
  identity is fixed: "Ondrix shelf K21 A", SKU straps 2.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/DebugLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include "../SampleBoardIdentity.h"
}

STATIC CONST CHAR8  mModelName[] = "Ondrix shelf K21 A";

STATIC SAMPLE_BOARD_IDENTITY_PROTOCOL  mBoardIdentity = {
  SAMPLE_BOARD_IDENTITY_REVISION,
  2,
  mModelName
};

/**
  Entry point: report the board's identity in the board's own layout.

  @param[in] ImageHandle  This driver's image handle.
  @param[in] SystemTable  The UEFI system table.

  @retval EFI_SUCCESS  The board identity protocol is installed.
  @return              The installation's status when it fails.
**/
extern "C"
EFI_STATUS
EFIAPI
SampleBoardModuleEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  EFI_STATUS  Status;
  EFI_HANDLE  Handle;

  (VOID)ImageHandle;
  (VOID)SystemTable;

  Handle = NULL;
  Status = gBS->InstallMultipleProtocolInterfaces (&Handle, &gZelkSampleBoardIdentityProtocolGuid, &mBoardIdentity, NULL);
  DEBUG ((EFI_ERROR (Status) ? DEBUG_ERROR : DEBUG_INFO, "SampleBoardModule: model \"%a\", SKU straps 0x%x: %r\n", mModelName, (UINT32)mBoardIdentity.SkuStraps, Status));
  return Status;
}
