/** @file
  Entry and protocol publication of the platform attribute defaults driver.

  The entry reads the system's SKU once and publishes the registration
  protocol. The lookup protocol follows on the first signal of the publish
  event group, or at once when the built-in table hook links a table in.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ZelkPlatformAttributeDefaultsDxe.h"

///
/// The driver's single instance, all zero when the image is loaded.
///
PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE  mPlatformAttributeDefaultsInstance;

///
/// The table that the built-in table hook supplied at entry, or NULL.
///
CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *mBuiltInTable;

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
  )
{
  (VOID)This;

  //
  // A platform that links a built-in table and also loads a table provider
  // gets the provider's answers: say so where every boot log shows it.
  //
  if ((mBuiltInTable != NULL) && (mPlatformAttributeDefaultsInstance.Table == mBuiltInTable) && (Table != mBuiltInTable)) {
    DEBUG ((DEBUG_ERROR, "Platform Attribute Defaults built-in table replaced by a registration.\n"));
  }

  mPlatformAttributeDefaultsInstance.Table = Table;
  return EFI_SUCCESS;
}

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
  )
{
  EFI_STATUS  Status;

  (VOID)Context;

  //
  // The first installation creates the instance's handle. A notification has
  // no caller to report to: the trace is its report, and the registration
  // protocol stays published either way.
  //
  Status = gBS->InstallMultipleProtocolInterfaces (
                  &mPlatformAttributeDefaultsInstance.Handle,
                  &gZelkPlatformDefaultAttributeProtocolGuid,
                  &mPlatformAttributeDefaultsInstance.AttributeProtocol,
                  NULL
                  );
  DEBUG ((DEBUG_VERBOSE, "Platform Attribute Defaults delayed protocol install %r.\n", Status));
  //
  // The trace is the status's only reader, and older MdePkg releases (2022.11
  // among them) drop DEBUG ()'s arguments under MDEPKG_NDEBUG.
  //
  (VOID)Status;

  //
  // One publication is enough: later signals of the group must not reach us.
  // Called directly, as the immediate path does, there is no event to close.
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
  Withdraw the lookup protocol from the instance's handle, as a failed entry
  must before the firmware unloads the image that holds the interface.

  @retval EFI_SUCCESS  The lookup protocol is not installed (any more).
  @return The status of the uninstallation that failed.
**/
STATIC
EFI_STATUS
UninstallLookupProtocol (
  VOID
  )
{
  EFI_STATUS  Status;

  if (mPlatformAttributeDefaultsInstance.Handle == NULL) {
    return EFI_SUCCESS;
  }

  Status = gBS->UninstallMultipleProtocolInterfaces (
                  mPlatformAttributeDefaultsInstance.Handle,
                  &gZelkPlatformDefaultAttributeProtocolGuid,
                  &mPlatformAttributeDefaultsInstance.AttributeProtocol,
                  NULL
                  );
  if (!EFI_ERROR (Status)) {
    mPlatformAttributeDefaultsInstance.Handle = NULL;
  }

  return Status;
}

/**
  Publish both protocols at once for a built-in table.

  @param[in] Table  The built-in table.

  @retval EFI_SUCCESS  The registration protocol is installed, or its
                       installation failed and the lookup protocol could not
                       be withdrawn (the image must stay).
  @return The failed status of the registration protocol's installation.
**/
STATIC
EFI_STATUS
PublishWithBuiltInTable (
  IN CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *Table
  )
{
  EFI_STATUS  Status;

  mBuiltInTable = Table;
  RegisterPlatformDefaultTable (&mPlatformAttributeDefaultsInstance.Registration, Table);

  //
  // The entry's status is the registration protocol's: a lookup protocol that
  // failed to install is traced, and the registration protocol still serves.
  //
  InstallPlatformDefaultAttributeProtocol (NULL, NULL);

  Status = InstallRegistrationProtocol ();
  DEBUG ((DEBUG_VERBOSE, "Platform Attribute Defaults protocol install %r.\n", Status));

  //
  // A failed entry unloads the image: withdraw the lookup interface, which
  // lives in the image, before the firmware frees it. When it cannot be
  // withdrawn, the image must stay for the interface's sake: the entry
  // succeeds, serving the built-in table without the registration protocol
  // (the trace above shows the failed install).
  //
  if (EFI_ERROR (Status) && EFI_ERROR (UninstallLookupProtocol ())) {
    return EFI_SUCCESS;
  }

  return Status;
}

/**
  Publish the registration protocol now and arm the publish event group for
  the lookup protocol.

  @retval EFI_SUCCESS       The registration protocol is installed, or its
                            installation failed and the publish event could
                            not be closed (the image must stay).
  @retval EFI_DEVICE_ERROR  The publish event could not be created.
  @return The failed status of the registration protocol's installation.
**/
STATIC
EFI_STATUS
PublishOnSignal (
  VOID
  )
{
  EFI_STATUS  Status;
  EFI_EVENT   PublishEvent;

  //
  // The instance record is the notification's context, as firmware modules
  // expect of an instance's event; the notification itself needs nothing from it.
  //
  Status = gBS->CreateEventEx (
                  EVT_NOTIFY_SIGNAL,
                  TPL_CALLBACK,
                  InstallPlatformDefaultAttributeProtocol,
                  &mPlatformAttributeDefaultsInstance,
                  &gZelkPlatformDefaultAttributePublishEventGuid,
                  &PublishEvent
                  );
  DEBUG ((DEBUG_VERBOSE, "Creating event in group %r.\n    %g\n", Status, &gZelkPlatformDefaultAttributePublishEventGuid));
  //
  // Whatever CreateEventEx returned (the trace shows it), a driver that cannot
  // wait for its publication fails with the one documented status.
  //
  if (EFI_ERROR (Status)) {
    return EFI_DEVICE_ERROR;
  }

  Status = InstallRegistrationProtocol ();
  //
  // A failed entry unloads the image: the event's notification lives in it.
  // When the event cannot be closed, the image must stay for the
  // notification's sake: the entry succeeds, and the signal still publishes
  // the lookup protocol, without the registration protocol.
  //
  if (EFI_ERROR (Status) && EFI_ERROR (gBS->CloseEvent (PublishEvent))) {
    return EFI_SUCCESS;
  }

  return Status;
}

/**
  The module entry: read the SKU, then publish both protocols at once when the
  built-in table hook supplies a table, or the registration protocol now and
  the lookup protocol on the first signal of the publish event group.

  @param[in] ImageHandle  Not used.
  @param[in] SystemTable  Not used.

  @retval EFI_SUCCESS       The driver stays resident (also when the registration
                            protocol failed to install and what was published
                            before it could not be taken back).
  @retval EFI_DEVICE_ERROR  The publish event could not be created.
  @retval Others            The registration protocol could not be installed.
**/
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

  //
  // The entry runs once per load, so the SKU is read once for the image's life.
  //
  mPlatformAttributeDefaultsInstance.SkuId = ReadPlatformSkuId ();

  //
  // Only EFI_SUCCESS hands a table over: a warning from the hook means no
  // built-in table, so this is not an !EFI_ERROR () test.
  //
  BuiltInTable = NULL;
  if (GetBuiltInPlatformDefaultTable (&BuiltInTable) == EFI_SUCCESS) {
    return PublishWithBuiltInTable (BuiltInTable);
  }

  return PublishOnSignal ();
}
