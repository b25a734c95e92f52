/** @file
  The default built-in table hook: the platform links no table into the driver,
  so the driver waits for a provider and the publish event group.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <Uefi.h>
#include <Library/BuiltInPlatformDefaultTableLib.h>

/**
  Return the platform's built-in default table: this instance has none.

  @param[out] Table  Set to NULL.

  @retval EFI_NOT_FOUND  The platform has no built-in table.
**/
EFI_STATUS
EFIAPI
GetBuiltInPlatformDefaultTable (
  OUT CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  **Table
  )
{
  *Table = NULL;
  return EFI_NOT_FOUND;
}
