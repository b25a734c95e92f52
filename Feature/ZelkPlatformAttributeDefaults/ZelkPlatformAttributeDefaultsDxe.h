/** @file
  Private declarations of the platform attribute defaults driver: the
  module's one include list, its instance record and the routines that its
  sources share.

  No public header and no other firmware module includes it. Besides the
  module's own sources, only these do: its host tests (GoogleTest/), which
  read the instance record; its host loader (HostLoader/), through which the
  host suites, the fuzzer, the benchmarks and zelk-defaults load the driver
  and see what they check of its state.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#include <Uefi.h>
#include <ZelkPlatformDefaultTable.h>
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Library/BaseLib.h>
#include <Library/BaseMemoryLib.h>
#include <Library/BuiltInPlatformDefaultTableLib.h>
#include <Library/DebugLib.h>
#include <Library/DebugPrintErrorLevelLib.h>
#include <Library/MemoryAllocationLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>
#include <Protocol/ZelkPlatformInfo.h>

#define PLATFORM_ATTRIBUTE_DEFAULTS_REVISION   0x100
#define PLATFORM_ATTRIBUTE_DEFAULTS_SIGNATURE  SIGNATURE_32 ('P', 'A', 'T', 'R')

///
/// SKU value that marks a platform that did not report its SKU.
///
#define PLATFORM_SKU_NOT_REPORTED  0xFFFF

//
// u"" literals are char16_t in C++, while CHAR16 is a 16-bit integer type.
//
#define ZELK_UTF16(Literal)  ((CONST CHAR16 *)(u"" Literal))

///
/// The driver's single instance, all zero when the image is loaded.
///
typedef struct {
  UINT64                                          Revision;
  UINT32                                          Signature;
  ///
  /// Handle of both published protocols; created by the first installation.
  ///
  EFI_HANDLE                                      Handle;
  ///
  /// The system's SKU, read at entry; PLATFORM_SKU_NOT_REPORTED when the
  /// platform information protocol was not available.
  ///
  UINT16                                          SkuId;
  ///
  /// The installed lookup interface itself, not a copy.
  ///
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL             AttributeProtocol;
  ///
  /// The installed registration interface itself, not a copy.
  ///
  PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL    Registration;
  ///
  /// The registered table; NULL until one is registered.
  ///
  CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE          *Table;
} PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE;

STATIC_ASSERT (OFFSET_OF (PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE, Signature) == 8, "Signature at 8");
STATIC_ASSERT (OFFSET_OF (PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE, Handle) == 16, "Handle at 16");
STATIC_ASSERT (OFFSET_OF (PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE, SkuId) == 24, "SkuId at 24");
STATIC_ASSERT (OFFSET_OF (PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE, AttributeProtocol) == 32, "AttributeProtocol at 32");
STATIC_ASSERT (OFFSET_OF (PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE, Registration) == 48, "Registration at 48");
STATIC_ASSERT (OFFSET_OF (PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE, Table) == 56, "Table at 56");
STATIC_ASSERT (sizeof (PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE) == 64, "PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE is 64 bytes");

extern PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE  mPlatformAttributeDefaultsInstance;

///
/// The table that the built-in table hook supplied at entry, or NULL.
///
extern CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *mBuiltInTable;

///
/// Products on which "CECriticalSEL" defaults to "Enabled", ended by an empty name.
///
extern CONST CHAR16 *CONST  mProductOverrideList[];

/**
  Make Table the current default table, replacing any earlier one; a table
  that replaces the built-in one is traced at DEBUG_ERROR.

  @param[in] This   Not consulted.
  @param[in] Table  The new table, or NULL to withdraw the current one. Not read.

  @retval EFI_SUCCESS  Always.
**/
EFI_STATUS
EFIAPI
RegisterPlatformDefaultTable (
  IN PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL  *This,
  IN CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE        *Table OPTIONAL
  );

/**
  Find an attribute's default in Table and return a pool copy of its value.

  The SKU tables are searched in order; the first that applies to SkuId and
  NamespaceGuid and holds AttributeName answers. Size and Value are written only
  on success.

  @param[in]  Table          The table to search.
  @param[in]  NamespaceGuid  Namespace of the attribute.
  @param[in]  SkuId          The system's SKU.
  @param[in]  AttributeName  Attribute name.
  @param[out] Size           Byte count of the value.
  @param[out] Value          A new pool buffer holding the value.

  @retval EFI_SUCCESS               The value was found and copied.
  @retval EFI_INVALID_PARAMETER     A pointer argument is NULL.
  @retval EFI_INCOMPATIBLE_VERSION  Table->Version is not PLATFORM_DEFAULT_TABLE_VERSION.
  @retval EFI_NOT_FOUND             No applicable SKU table holds the name.
  @retval EFI_OUT_OF_RESOURCES      The pool could not supply the copy.
**/
EFI_STATUS
PlatformAttributeDefaultLookup (
  IN  CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *Table,
  IN  CONST EFI_GUID                          *NamespaceGuid,
  IN  UINT16                                  SkuId,
  IN  CONST CHAR16                            *AttributeName,
  OUT UINT16                                  *Size,
  OUT VOID                                    **Value
  );

/**
  GetDefaultValue of the lookup protocol: apply the product override, else
  answer from the registered table.

  @param[in]  This           Not consulted.
  @param[in]  NamespaceGuid  Namespace of the attribute.
  @param[in]  AttributeName  Attribute name.
  @param[out] Size           Byte count of the value.
  @param[out] Value          A new pool buffer holding the value.

  @retval EFI_SUCCESS            The override or the table supplied the value.
  @retval EFI_INVALID_PARAMETER  AttributeName, Size or Value is NULL.
  @retval EFI_NOT_FOUND          No table is registered and no override applies.
  @retval EFI_OUT_OF_RESOURCES   The pool could not supply the override value.
  @retval Others                 A status of the table lookup, or the failure of
                                 locating the platform information protocol.
**/
EFI_STATUS
EFIAPI
ZelkGetPlatformNvramDefaultAttributeValue (
  IN  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *This,
  IN  CONST EFI_GUID                       *NamespaceGuid,
  IN  CONST CHAR16                         *AttributeName,
  OUT UINT16                               *Size,
  OUT VOID                                 **Value
  );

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
  );

/**
  Tell whether ProductName is on the override list.

  @param[in] ProductName  Product name of the running system.

  @retval TRUE   The product is listed.
  @retval FALSE  The product is not listed.
**/
BOOLEAN
IsProductInDefaultOverrideList (
  IN CONST CHAR16  *ProductName
  );

/**
  Notification of the publish event: install the lookup protocol on the
  instance's handle, then close the event.

  @param[in] Event    The publish event, or NULL when called directly.
  @param[in] Context  The instance record's address; not read.
**/
VOID
EFIAPI
InstallPlatformDefaultAttributeProtocol (
  IN EFI_EVENT  Event,
  IN VOID       *Context
  );

/**
  The module entry: read the SKU, then publish both protocols at once when the
  built-in table hook supplies a table, or the registration protocol now and
  the lookup protocol on the first signal of the publish event group.

  @param[in] ImageHandle  Not used.
  @param[in] SystemTable  Not used.

  @retval EFI_SUCCESS       The driver stays resident.
  @retval EFI_DEVICE_ERROR  The publish event could not be created.
  @retval Others            The registration protocol could not be installed.
**/
EFI_STATUS
EFIAPI
ZelkPlatformAttributeDefaultsEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

#ifdef __cplusplus
}
#endif
