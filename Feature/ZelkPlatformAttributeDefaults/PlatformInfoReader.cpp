/** @file
  The platform information reader: the record that describes the running
  system, got through the platform information protocol. The request reads the
  product name from it, the entry the SKU.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ZelkPlatformAttributeDefaultsDxe.h"

/**
  Get the platform's information record through the platform information
  protocol, located anew on every call.

  @param[out] PlatformInfo  Receives the record, owned by the platform.

  @retval EFI_SUCCESS    *PlatformInfo is the platform's record.
  @retval EFI_NOT_FOUND  The protocol has no interface or no GetPlatformInfo,
                         or the platform supplied no record.
  @retval Others         The protocol could not be located.
**/
EFI_STATUS
GetPlatformInfoRecord (
  OUT CONST PLATFORM_INFO  **PlatformInfo
  )
{
  EFI_STATUS              Status;
  PLATFORM_INFO_PROTOCOL  *PlatformInfoProtocol;
  PLATFORM_INFO           *Record;

  Status = gBS->LocateProtocol (&gZelkPlatformInfoProtocolGuid, NULL, (VOID **)&PlatformInfoProtocol);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  //
  // A platform may install the GUID without an interface, or an interface
  // without GetPlatformInfo: neither supplies a record.
  //
  if ((PlatformInfoProtocol == NULL) || (PlatformInfoProtocol->GetPlatformInfo == NULL)) {
    return EFI_NOT_FOUND;
  }

  //
  // The call's status says nothing reliable; the record is what counts, and a
  // platform that supplies none is treated like one without the protocol.
  //
  Record = NULL;
  PlatformInfoProtocol->GetPlatformInfo (&Record);
  if (Record == NULL) {
    return EFI_NOT_FOUND;
  }

  *PlatformInfo = Record;
  return EFI_SUCCESS;
}
