/** @file
  The built-in table hook: lets a platform link a default table into the
  platform attribute defaults driver, so that the driver publishes its lookup
  protocol at entry instead of waiting for the publish event group.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>
#include <ZelkPlatformDefaultTable.h>

/**
  Return the platform's built-in default table, if it has one.

  @param[out] Table  Receives the table, which stays valid for the rest of
                     boot services.

  @retval EFI_SUCCESS    *Table points to a complete table.
  @retval EFI_NOT_FOUND  The platform has no built-in table; *Table is NULL.
**/
EFI_STATUS
EFIAPI
GetBuiltInPlatformDefaultTable (
  OUT CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  **Table
  );
