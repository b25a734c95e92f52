/** @file
  GetDefaultValue of the lookup protocol: the built-in product override first,
  then the registered default table.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ZelkPlatformAttributeDefaultsDxe.h"

//
// The requested name is compared with the overridden one over at most 31
// characters; the overridden name is 13, so the bound never cuts the compare
// short and it tests for equality.
//
#define ATTRIBUTE_NAME_MAX_LENGTH  31

#define OVERRIDDEN_ATTRIBUTE_NAME  ZELK_UTF16 ("CECriticalSEL")
#define OVERRIDE_VALUE             ZELK_UTF16 ("Enabled")
#define OVERRIDE_VALUE_SIZE        ((UINT16)sizeof (u"Enabled"))

STATIC_ASSERT (OVERRIDE_VALUE_SIZE == 16, "the override value is handed out as 16 bytes, terminator included");

/**
  Read the running product's name through the platform information protocol.

  @param[out] ProductName  Receives the name, owned by the platform.

  @retval EFI_SUCCESS    *ProductName is the product's name.
  @retval EFI_NOT_FOUND  The platform supplied no record or no name.
  @retval Others         The protocol could not be located.
**/
STATIC
EFI_STATUS
GetRunningProductName (
  OUT CONST CHAR16  **ProductName
  )
{
  EFI_STATUS           Status;
  CONST PLATFORM_INFO  *PlatformInfo;

  Status = GetPlatformInfoRecord (&PlatformInfo);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  if (PlatformInfo->ProductName == NULL) {
    return EFI_NOT_FOUND;
  }

  *ProductName = PlatformInfo->ProductName;
  return EFI_SUCCESS;
}

/**
  Answer a request from the registered table, or with NoTableStatus when no
  table is registered.

  @param[in]  NamespaceGuid  Namespace of the attribute.
  @param[in]  AttributeName  Attribute name.
  @param[out] Size           Byte count of the value.
  @param[out] Value          A new pool buffer holding the value.
  @param[in]  NoTableStatus  The answer when no table is registered.

  @retval NoTableStatus  No table is registered.
  @return The status of the table lookup otherwise.
**/
STATIC
EFI_STATUS
AnswerFromRegisteredTable (
  IN  CONST EFI_GUID  *NamespaceGuid,
  IN  CONST CHAR16    *AttributeName,
  OUT UINT16          *Size,
  OUT VOID            **Value,
  IN  EFI_STATUS      NoTableStatus
  )
{
  if (mPlatformAttributeDefaultsInstance.Table == NULL) {
    return NoTableStatus;
  }

  return PlatformAttributeDefaultLookup (
           mPlatformAttributeDefaultsInstance.Table,
           NamespaceGuid,
           mPlatformAttributeDefaultsInstance.SkuId,
           AttributeName,
           Size,
           Value
           );
}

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
  )
{
  EFI_STATUS    Status;
  CONST CHAR16  *ProductName;

  (VOID)This;

  if ((AttributeName == NULL) || (Size == NULL) || (Value == NULL)) {
    return EFI_INVALID_PARAMETER;
  }

  if (StrnCmp (AttributeName, OVERRIDDEN_ATTRIBUTE_NAME, ATTRIBUTE_NAME_MAX_LENGTH) != 0) {
    return AnswerFromRegisteredTable (NamespaceGuid, AttributeName, Size, Value, EFI_NOT_FOUND);
  }

  DEBUG ((DEBUG_VERBOSE, "%a(): Request for \"%s\" Default Value\n", __func__, OVERRIDDEN_ATTRIBUTE_NAME));

  //
  // Without a table, a product that cannot be read is reported as such.
  //
  Status = GetRunningProductName (&ProductName);
  if (EFI_ERROR (Status)) {
    return AnswerFromRegisteredTable (NamespaceGuid, AttributeName, Size, Value, Status);
  }

  if (!IsProductInDefaultOverrideList (ProductName)) {
    DEBUG ((DEBUG_VERBOSE, "\n%a(): NOT Overriding Default\n\n", __func__));
    return AnswerFromRegisteredTable (NamespaceGuid, AttributeName, Size, Value, EFI_NOT_FOUND);
  }

  //
  // Not AllocateCopyPool: its NULL-source assertion, as in MdePkg, adds 192
  // bytes to the debug image. Size is written first, as callers have always
  // seen it, even when the pool fails.
  //
  *Size  = OVERRIDE_VALUE_SIZE;
  *Value = AllocatePool (OVERRIDE_VALUE_SIZE);
  if (*Value == NULL) {
    return EFI_OUT_OF_RESOURCES;
  }

  CopyMem (*Value, OVERRIDE_VALUE, OVERRIDE_VALUE_SIZE);

  DEBUG ((DEBUG_ERROR, "\n%a(): Overriding Default set to %s\n\n", __func__, *Value));
  return EFI_SUCCESS;
}
