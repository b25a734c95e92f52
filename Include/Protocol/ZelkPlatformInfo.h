/** @file
  The platform information protocol, produced by another module of the
  platform: the product name and SKU of the running system.

  Only the members that the platform attribute defaults driver reads are fixed
  here: GetPlatformInfo, the protocol's second pointer-sized member, and the
  record's ProductName (offset 0) and SkuId (offset 0x32).

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>
#include <ZelkPlatform64BitOnly.h>

#define ZELK_PLATFORM_INFO_PROTOCOL_GUID \
  { 0x87c6b749, 0x63cf, 0x430d, { 0x87, 0xb8, 0xe8, 0xcb, 0xdc, 0x87, 0x39, 0xe2 } }

///
/// Where the platform's record holds SkuId: its board module's layout, which
/// the defaults driver reads but does not own.
///
#define PLATFORM_INFO_SKU_ID_OFFSET  0x32

///
/// The system's identity as the platform reports it.
///
typedef struct {
  ///
  /// Product name, UTF-16LE, NUL-terminated.
  ///
  CONST CHAR16    *ProductName;
  ///
  /// Members owned by the platform; not read by the defaults driver.
  ///
  UINT8           PlatformPrivate[PLATFORM_INFO_SKU_ID_OFFSET - sizeof (CONST CHAR16 *)];
  ///
  /// SKU number of the running system.
  ///
  UINT16          SkuId;
} PLATFORM_INFO;

STATIC_ASSERT (OFFSET_OF (PLATFORM_INFO, ProductName) == 0, "ProductName at 0");
STATIC_ASSERT (OFFSET_OF (PLATFORM_INFO, SkuId) == PLATFORM_INFO_SKU_ID_OFFSET, "SkuId at 0x32");

/**
  Return the platform's information record.

  @param[out] PlatformInfo  Receives a pointer to the record, which the
                            platform owns.

  @retval EFI_SUCCESS  *PlatformInfo points to the record.
**/
typedef
EFI_STATUS
(EFIAPI *PLATFORM_INFO_GET_PLATFORM_INFO)(
  OUT PLATFORM_INFO  **PlatformInfo
  );

typedef struct {
  ///
  /// Owned by the platform; not read by the defaults driver.
  ///
  UINT64                             Revision;
  ///
  /// Returns the platform's information record.
  ///
  PLATFORM_INFO_GET_PLATFORM_INFO    GetPlatformInfo;
} PLATFORM_INFO_PROTOCOL;

STATIC_ASSERT (OFFSET_OF (PLATFORM_INFO_PROTOCOL, GetPlatformInfo) == 8, "GetPlatformInfo is the second pointer-sized member");

extern EFI_GUID  gZelkPlatformInfoProtocolGuid;
