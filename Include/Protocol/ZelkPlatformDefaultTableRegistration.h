/** @file
  The platform default table registration protocol: a provider module hands the
  platform attribute defaults driver its default table through it.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>
#include <ZelkPlatformDefaultTable.h>

#define ZELK_PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL_GUID \
  { 0x34a136b9, 0x2493, 0x4a0c, { 0xa5, 0xc5, 0x79, 0x90, 0x61, 0x3c, 0x78, 0x83 } }

typedef struct _PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL;

/**
  Make Table the driver's default table, replacing any earlier one.

  The driver keeps only the pointer: it neither copies nor checks the table, so
  the provider keeps it valid and unchanged while lookups can happen. Lookups
  use the table registered at the moment of each call.

  @param[in] This   This protocol; not consulted.
  @param[in] Table  The new table, or NULL to withdraw the current one.

  @retval EFI_SUCCESS  The table is registered (or withdrawn).
**/
typedef
EFI_STATUS
(EFIAPI *PLATFORM_DEFAULT_TABLE_REGISTER)(
  IN PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL  *This,
  IN CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE        *Table OPTIONAL
  );

struct _PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL {
  ///
  /// Registers, replaces or withdraws the default table.
  ///
  PLATFORM_DEFAULT_TABLE_REGISTER    RegisterTable;
};

STATIC_ASSERT (sizeof (PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL) == 8, "PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL is 8 bytes");

extern EFI_GUID  gZelkPlatformDefaultTableRegistrationProtocolGuid;
