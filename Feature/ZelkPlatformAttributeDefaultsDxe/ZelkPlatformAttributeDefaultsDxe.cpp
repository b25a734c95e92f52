/** @file
  Entry and protocol publication of the platform attribute defaults driver.

  The entry reads the system's SKU once and publishes the registration
  protocol. The lookup protocol follows on the first signal of the publish
  event group, or at once when the built-in table hook links a table in.
**/

extern "C" {
#include <Uefi.h>
#include <Library/BuiltInPlatformDefaultTableLib.h>
#include <Library/DebugLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Protocol/ZelkPlatformInfo.h>
#include "ZelkPlatformAttributeDefaultsDxe.h"
}

PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE  mPlatformAttributeDefaultsInstance;

EFI_STATUS
EFIAPI
RegisterPlatformDefaultTable (
  IN PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL  *This,
  IN CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE        *Table OPTIONAL
  )
{
  (VOID)This;

  mPlatformAttributeDefaultsInstance.Table = Table;
  return EFI_SUCCESS;
}

VOID
EFIAPI
InstallPlatformDefaultAttributeProtocol (
  IN EFI_EVENT  Event,
  IN VOID       *Context
  )
{
  EFI_STATUS  Status;

  (VOID)Context;

  Status = gBS->InstallMultipleProtocolInterfaces (
                  &mPlatformAttributeDefaultsInstance.Handle,
                  &gZelkPlatformDefaultAttributeProtocolGuid,
                  &mPlatformAttributeDefaultsInstance.AttributeProtocol,
                  NULL
                  );
  DEBUG ((DEBUG_VERBOSE, "Platform Attribute Defaults delayed protocol install %r.\n", Status));

  //
  // One publication is enough: later signals of the group must not reach us.
  //
  if (Event != NULL) {
    gBS->CloseEvent (Event);
  }
}

/**
  Read the system's SKU through the platform information protocol.

  @return The platform's SKU, or PLATFORM_SKU_NOT_REPORTED when the protocol is
          absent or supplies no record.
**/
STATIC
UINT16
ReadPlatformSkuId (
  VOID
  )
{
  CONST PLATFORM_INFO  *PlatformInfo;

  if (EFI_ERROR (GetPlatformInfoRecord (&PlatformInfo))) {
    return PLATFORM_SKU_NOT_REPORTED;
  }

  return PlatformInfo->SkuId;
}

/**
  Install the registration protocol on the instance's handle.

  @return The status of the installation.
**/
STATIC
EFI_STATUS
InstallRegistrationProtocol (
  VOID
  )
{
  return gBS->InstallMultipleProtocolInterfaces (
                &mPlatformAttributeDefaultsInstance.Handle,
                &gZelkPlatformDefaultTableRegistrationProtocolGuid,
                &mPlatformAttributeDefaultsInstance.Registration,
                NULL
                );
}

/**
  Publish both protocols at once for a built-in table.

  @param[in] Table  The built-in table.

  @return The status of the registration protocol's installation.
**/
STATIC
EFI_STATUS
PublishWithBuiltInTable (
  IN CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *Table
  )
{
  EFI_STATUS  Status;

  RegisterPlatformDefaultTable (&mPlatformAttributeDefaultsInstance.Registration, Table);
  InstallPlatformDefaultAttributeProtocol (NULL, NULL);

  Status = InstallRegistrationProtocol ();
  DEBUG ((DEBUG_VERBOSE, "Platform Attribute Defaults protocol install %r.\n", Status));

  //
  // A failed entry unloads the image: withdraw the lookup interface, which
  // lives in the image, before the firmware frees it.
  //
  if (EFI_ERROR (Status) && (mPlatformAttributeDefaultsInstance.Handle != NULL)) {
    if (!EFI_ERROR (
           gBS->UninstallMultipleProtocolInterfaces (
                  mPlatformAttributeDefaultsInstance.Handle,
                  &gZelkPlatformDefaultAttributeProtocolGuid,
                  &mPlatformAttributeDefaultsInstance.AttributeProtocol,
                  NULL
                  )
           ))
    {
      mPlatformAttributeDefaultsInstance.Handle = NULL;
    }
  }

  return Status;
}

/**
  Publish the registration protocol now and arm the publish event group for
  the lookup protocol.

  @retval EFI_DEVICE_ERROR  The publish event could not be created.
  @return The status of the registration protocol's installation otherwise.
**/
STATIC
EFI_STATUS
PublishOnSignal (
  VOID
  )
{
  EFI_STATUS  Status;
  EFI_EVENT   PublishEvent;

  Status = gBS->CreateEventEx (
                  EVT_NOTIFY_SIGNAL,
                  TPL_CALLBACK,
                  InstallPlatformDefaultAttributeProtocol,
                  &mPlatformAttributeDefaultsInstance,
                  &gZelkPlatformDefaultAttributePublishEventGuid,
                  &PublishEvent
                  );
  DEBUG ((DEBUG_VERBOSE, "Creating event in group %r.\n    %g\n", Status, &gZelkPlatformDefaultAttributePublishEventGuid));
  if (EFI_ERROR (Status)) {
    return EFI_DEVICE_ERROR;
  }

  Status = InstallRegistrationProtocol ();
  //
  // A failed entry unloads the image: the event's notification lives in it.
  //
  if (EFI_ERROR (Status)) {
    gBS->CloseEvent (PublishEvent);
  }

  return Status;
}

EFI_STATUS
EFIAPI
ZelkPlatformAttributeDefaultsEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *BuiltInTable;

  (VOID)ImageHandle;
  (VOID)SystemTable;

  ASSERT_PROTOCOL_ALREADY_INSTALLED (NULL, &gZelkPlatformDefaultAttributeProtocolGuid);

  DEBUG ((DEBUG_VERBOSE, "Platform Attribute Defaults Loading ....\n"));

  mPlatformAttributeDefaultsInstance.Revision                          = PLATFORM_ATTRIBUTE_DEFAULTS_REVISION;
  mPlatformAttributeDefaultsInstance.Signature                         = PLATFORM_ATTRIBUTE_DEFAULTS_SIGNATURE;
  mPlatformAttributeDefaultsInstance.AttributeProtocol.Revision        = PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL_REVISION;
  mPlatformAttributeDefaultsInstance.AttributeProtocol.GetDefaultValue = ZelkGetPlatformNvramDefaultAttributeValue;
  mPlatformAttributeDefaultsInstance.Registration.RegisterTable        = RegisterPlatformDefaultTable;

  if (mPlatformAttributeDefaultsInstance.SkuId == 0) {
    mPlatformAttributeDefaultsInstance.SkuId = ReadPlatformSkuId ();
  }

  BuiltInTable = nullptr;
  if (GetBuiltInPlatformDefaultTable (&BuiltInTable) == EFI_SUCCESS) {
    return PublishWithBuiltInTable (BuiltInTable);
  }

  return PublishOnSignal ();
}
