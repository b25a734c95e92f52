/** @file
  A sample adapter: produces PLATFORM_INFO_PROTOCOL from a board protocol of
  another layout (SampleBoardIdentity.h), as a platform whose board module
  already reports its identity in its own way needs one.

  The platform attribute defaults driver reads the SKU once, at its entry, so
  what this module installs must be final by then:

  - its [Depex] names the board's protocol, so it runs after the board
    module has installed it, and the board module installs it only once the
    straps are read;
  - it copies the identity into its own record at entry, so the driver's
    record never changes under it;
  - the driver, linked with PlatformInfoDepLib, runs after this module.

  A board identity that cannot be reported as the platform's (no model name,
  or one that is not 1 to 63 printable ASCII characters) is traced at
  DEBUG_ERROR and nothing is installed. The driver with PlatformInfoDepLib then
  never dispatches: the lookup protocol is never installed.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/DebugLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/ZelkPlatformInfo.h>
#include "SampleBoardIdentity.h"
}

#define BOARD_INFO_ADAPTER_REVISION  0x100

//
// Characters of the product name, terminator included.
//
#define PRODUCT_NAME_LENGTH  64

STATIC CHAR16         mProductName[PRODUCT_NAME_LENGTH];
STATIC PLATFORM_INFO  mPlatformInfo;

/**
  GetPlatformInfo: hand out the platform's one information record.

  @param[out] PlatformInfo  Receives the record, owned by this driver.

  @retval EFI_SUCCESS  Always.
**/
STATIC
EFI_STATUS
EFIAPI
AdapterGetPlatformInfo (
  OUT PLATFORM_INFO  **PlatformInfo
  )
{
  *PlatformInfo = &mPlatformInfo;
  return EFI_SUCCESS;
}

STATIC PLATFORM_INFO_PROTOCOL  mPlatformInfoProtocol = {
  BOARD_INFO_ADAPTER_REVISION,
  AdapterGetPlatformInfo
};

/**
  Copy the board's ASCII model name into the platform's UTF-16 product name.
  Reads at most PRODUCT_NAME_LENGTH characters of it.

  @param[in] ModelName  The board's model name, or NULL.

  @retval TRUE   mProductName holds the name.
  @retval FALSE  There is no name, or it is not 1 to 63 printable ASCII
                 characters; mProductName is left empty.
**/
STATIC
BOOLEAN
CopyModelName (
  IN CONST CHAR8  *ModelName
  )
{
  UINTN  Index;

  if (ModelName == NULL) {
    return FALSE;
  }

  for (Index = 0; Index < PRODUCT_NAME_LENGTH; Index++) {
    if (ModelName[Index] == 0) {
      break;
    }

    if ((ModelName[Index] < 0x20) || (ModelName[Index] > 0x7E)) {
      break;
    }

    mProductName[Index] = (CHAR16)ModelName[Index];
  }

  if ((Index == 0) || (Index == PRODUCT_NAME_LENGTH) || (ModelName[Index] != 0)) {
    mProductName[0] = 0;
    return FALSE;
  }

  mProductName[Index] = 0;
  return TRUE;
}

/**
  Entry point: report the board's identity as the platform information.

  @param[in] ImageHandle  This driver's image handle.
  @param[in] SystemTable  The UEFI system table.

  @retval EFI_SUCCESS           The platform information protocol is installed.
  @retval EFI_NOT_FOUND         The board protocol is missing, or its identity
                                cannot be reported; nothing is installed.
  @return                       The installation's status when it fails.
**/
extern "C"
EFI_STATUS
EFIAPI
BoardInfoAdapterSampleEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  EFI_STATUS                      Status;
  SAMPLE_BOARD_IDENTITY_PROTOCOL  *Board;
  EFI_HANDLE                      Handle;

  (VOID)ImageHandle;
  (VOID)SystemTable;

  Status = gBS->LocateProtocol (&gZelkSampleBoardIdentityProtocolGuid, NULL, (VOID **)&Board);
  if (EFI_ERROR (Status)) {
    DEBUG ((DEBUG_ERROR, "BoardInfoAdapterSample: no board identity: %r\n", Status));
    return EFI_NOT_FOUND;
  }

  if (!CopyModelName (Board->ModelName)) {
    DEBUG ((DEBUG_ERROR, "BoardInfoAdapterSample: the board's model name is not 1 to 63 printable ASCII characters\n"));
    return EFI_NOT_FOUND;
  }

  mPlatformInfo.ProductName = mProductName;
  mPlatformInfo.SkuId       = Board->SkuStraps;

  Handle = NULL;
  Status = gBS->InstallMultipleProtocolInterfaces (&Handle, &gZelkPlatformInfoProtocolGuid, &mPlatformInfoProtocol, NULL);
  DEBUG ((EFI_ERROR (Status) ? DEBUG_ERROR : DEBUG_INFO, "BoardInfoAdapterSample: product \"%s\", SKU 0x%x from the board's identity: %r\n", mProductName, (UINT32)mPlatformInfo.SkuId, Status));
  return Status;
}
