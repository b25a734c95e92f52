/** @file
  GetDefaultValue of the lookup protocol: the built-in product override first,
  then the registered default table.
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/BaseMemoryLib.h>
#include <Library/DebugLib.h>
#include <Library/MemoryAllocationLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/ZelkPlatformInfo.h>
#include "ZelkPlatformAttributeDefaultsDxe.h"
}

//
// Product names are read with this bound; every entry is shorter.
//
#define PRODUCT_NAME_MAX_LENGTH  32

//
// Attribute names are compared with this bound; the overridden name is shorter.
//
#define ATTRIBUTE_NAME_MAX_LENGTH  31

CONST CHAR16 *CONST  mProductOverrideList[] = {
  ZELK_UTF16 ("Ondrix cabinet K21 A"),
  ZELK_UTF16 ("Ondrix cabinet K21 B"),
  ZELK_UTF16 ("Ondrix cabinet K21 D"),
  ZELK_UTF16 ("Ondrix cabinet K21 E"),
  ZELK_UTF16 ("Ondrix cabinet K21 F"),
  ZELK_UTF16 ("Ondrix cabinet K34 A"),
  ZELK_UTF16 ("Ondrix cabinet K34 B"),
  ZELK_UTF16 ("Ondrix cabinet K34 F"),
  ZELK_UTF16 ("Ondrix shelf K21 A"),
  ZELK_UTF16 ("Ondrix shelf K21 B"),
  ZELK_UTF16 ("Ondrix shelf K21 D"),
  ZELK_UTF16 ("Ondrix shelf K21 F"),
  ZELK_UTF16 ("Ondrix shelf K21 FXN"),
  ZELK_UTF16 ("Ondrix shelf K34 A"),
  ZELK_UTF16 ("Ondrix shelf K34 B"),
  ZELK_UTF16 ("Ondrix shelf K34 F"),
  ZELK_UTF16 ("Ondrix field unit K21 F"),
  ZELK_UTF16 ("Ondrix field unit K34 A"),
  ZELK_UTF16 ("Ondrix field unit K34 F"),
  ZELK_UTF16 ("")
};

#define OVERRIDDEN_ATTRIBUTE_NAME  ZELK_UTF16 ("CECriticalSEL")
#define OVERRIDE_VALUE             ZELK_UTF16 ("Enabled")
#define OVERRIDE_VALUE_SIZE        ((UINT16)sizeof (u"Enabled"))

STATIC_ASSERT (OVERRIDE_VALUE_SIZE == 16, "the override value is handed out as 16 bytes, terminator included");

BOOLEAN
IsProductInDefaultOverrideList (
  IN CONST CHAR16  *ProductName
  )
{
  UINTN  Index;

  DEBUG ((DEBUG_VERBOSE, "%a():  ProductName is \"%s\".\n", __FUNCTION__, ProductName));

  for (Index = 0; StrnLenS (mProductOverrideList[Index], PRODUCT_NAME_MAX_LENGTH) != 0; Index++) {
    if (StrnCmp (ProductName, mProductOverrideList[Index], PRODUCT_NAME_MAX_LENGTH) == 0) {
      DEBUG ((DEBUG_ERROR, "%a():  %s in Default Override List\n", __FUNCTION__, mProductOverrideList[Index]));
      return TRUE;
    }
  }

  return FALSE;
}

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
  // The call's status says nothing reliable; the record is what counts, and a
  // platform that supplies none is treated like one without the protocol.
  //
  Record = nullptr;
  PlatformInfoProtocol->GetPlatformInfo (&Record);
  if (Record == NULL) {
    return EFI_NOT_FOUND;
  }

  *PlatformInfo = Record;
  return EFI_SUCCESS;
}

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

  Status = EFI_NOT_FOUND;
  if (StrnCmp (AttributeName, OVERRIDDEN_ATTRIBUTE_NAME, ATTRIBUTE_NAME_MAX_LENGTH) == 0) {
    DEBUG ((DEBUG_VERBOSE, "%a(): Request for \"%s\" Default Value\n", __FUNCTION__, OVERRIDDEN_ATTRIBUTE_NAME));

    Status = GetRunningProductName (&ProductName);
    if (!EFI_ERROR (Status)) {
      if (IsProductInDefaultOverrideList (ProductName)) {
        *Size  = OVERRIDE_VALUE_SIZE;
        *Value = AllocatePool (OVERRIDE_VALUE_SIZE);
        if (*Value == NULL) {
          return EFI_OUT_OF_RESOURCES;
        }

        CopyMem (*Value, OVERRIDE_VALUE, OVERRIDE_VALUE_SIZE);
        DEBUG ((DEBUG_ERROR, "\n%a(): Overriding Default set to %s\n\n", __FUNCTION__, *Value));
        return EFI_SUCCESS;
      }

      DEBUG ((DEBUG_VERBOSE, "\n%a(): NOT Overriding Default\n\n", __FUNCTION__));
      Status = EFI_NOT_FOUND;
    }
  }

  if (mPlatformAttributeDefaultsInstance.Table != NULL) {
    return PlatformAttributeDefaultLookup (
             mPlatformAttributeDefaultsInstance.Table,
             NamespaceGuid,
             mPlatformAttributeDefaultsInstance.SkuId,
             AttributeName,
             Size,
             Value
             );
  }

  return Status;
}
