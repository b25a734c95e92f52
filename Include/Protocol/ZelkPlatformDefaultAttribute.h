/** @file
  The platform default attribute protocol: answers what the platform's default
  value of a named attribute in an attribute namespace is, for the SKU of the
  running system.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>
#include <ZelkPlatform64BitOnly.h>

#define ZELK_PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL_GUID \
  { 0x452c6cf0, 0x7e80, 0x4778, { 0xa9, 0xb0, 0xdd, 0x91, 0x76, 0xad, 0x53, 0xe8 } }

#define PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL_REVISION  0x100

typedef struct _PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL;

/**
  Return a private copy of the platform's default value of an attribute.

  On the products of the driver's override list, "CECriticalSEL" is "Enabled"
  (16 bytes) in every namespace; every other request is answered from the
  registered default table for the system's SKU.

  @param[in]  This           This protocol; not consulted.
  @param[in]  NamespaceGuid  Namespace of the attribute.
  @param[in]  AttributeName  Attribute name, UTF-16, compared case-sensitively.
  @param[out] Size           Byte count of the value.
  @param[out] Value          A new boot-services pool buffer holding the value;
                             the caller frees it with FreePool.

  @retval EFI_SUCCESS               *Value and *Size hold the default.
  @retval EFI_INVALID_PARAMETER     AttributeName, Size or Value is NULL, or
                                    NamespaceGuid is NULL when the table is searched.
  @retval EFI_NOT_FOUND             No default for the name in the namespace and SKU,
                                    or no table registered.
  @retval EFI_INCOMPATIBLE_VERSION  The registered table has another version.
  @retval EFI_OUT_OF_RESOURCES      The pool could not supply the buffer.
**/
typedef
EFI_STATUS
(EFIAPI *PLATFORM_DEFAULT_ATTRIBUTE_GET_DEFAULT_VALUE)(
  IN  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *This,
  IN  CONST EFI_GUID                       *NamespaceGuid,
  IN  CONST CHAR16                         *AttributeName,
  OUT UINT16                               *Size,
  OUT VOID                                 **Value
  );

struct _PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL {
  ///
  /// PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL_REVISION.
  ///
  UINT64                                          Revision;
  ///
  /// Returns a copy of an attribute's default value.
  ///
  PLATFORM_DEFAULT_ATTRIBUTE_GET_DEFAULT_VALUE    GetDefaultValue;
};

STATIC_ASSERT (sizeof (PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL) == 16, "PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL is 16 bytes");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL, GetDefaultValue) == 8, "GetDefaultValue at 8");

extern EFI_GUID  gZelkPlatformDefaultAttributeProtocolGuid;
