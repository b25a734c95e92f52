/** @file
  A sample default table provider: hands the platform attribute defaults
  driver a small table of platform defaults and signals the publish event
  group, so that the driver publishes its lookup protocol.

  Copy this module to provide a platform's own defaults: change the namespace
  GUIDs, the attribute names and the values; keep every record in constant
  storage of the resident driver, since the defaults driver keeps only a
  pointer to the table.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/DebugLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <ZelkPlatformDefaultTable.h>
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>
}

//
// u"" literals are char16_t in C++, while CHAR16 is a 16-bit integer type.
//
#define SAMPLE_UTF16(Literal)  ((CONST CHAR16 *)(u"" Literal))

//
// A string default: the value with its terminator, and its size in bytes.
//
#define SAMPLE_STRING_DEFAULT(Literal)  (CONST VOID *)(u"" Literal), (UINT16)sizeof (u"" Literal)

//
// The platform's setup options: 3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36.
//
STATIC CONST EFI_GUID  mSetupNamespace = {
  0x3f8e2a61, 0x94c7, 0x4b1d, { 0xa0, 0xe5, 0x7c, 0x2b, 0x9d, 0x4f, 0x1e, 0x36 }
};

//
// The server management options: B5D14C92-2E7A-4F63-9C08-61A3E7F4D25B.
//
STATIC CONST EFI_GUID  mServerManagementNamespace = {
  0xb5d14c92, 0x2e7a, 0x4f63, { 0x9c, 0x08, 0x61, 0xa3, 0xe7, 0xf4, 0xd2, 0x5b }
};

//
// SKU 2 runs cooler: no turbo by default.
//
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mSetupSku2Defaults[] = {
  { SAMPLE_UTF16 ("Turbo"), SAMPLE_STRING_DEFAULT ("Disabled") }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mSetupDefaults[] = {
  { SAMPLE_UTF16 ("Turbo"),             SAMPLE_STRING_DEFAULT ("Enabled") },
  { SAMPLE_UTF16 ("PcieAspm"),          SAMPLE_STRING_DEFAULT ("Auto") },
  { SAMPLE_UTF16 ("SerialRedirection"), SAMPLE_STRING_DEFAULT ("Disabled") },
  { SAMPLE_UTF16 ("CECriticalSEL"),     SAMPLE_STRING_DEFAULT ("Disabled") }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mServerManagementDefaults[] = {
  { SAMPLE_UTF16 ("WatchdogTimer"), SAMPLE_STRING_DEFAULT ("Enabled") },
  { SAMPLE_UTF16 ("SelLogging"),    SAMPLE_STRING_DEFAULT ("Auto") }
};

//
// Searched in order: the first SKU table that applies and holds the name
// answers, so a SKU's own table comes before the all-SKU table it refines.
//
STATIC CONST PLATFORM_DEFAULT_SKU_TABLE  mSkuTables[] = {
  { SKU_MATCH_ONLY, 2, &mSetupNamespace,            (UINT16)ARRAY_SIZE (mSetupSku2Defaults),        mSetupSku2Defaults },
  { SKU_MATCH_ALL,  0, &mSetupNamespace,            (UINT16)ARRAY_SIZE (mSetupDefaults),            mSetupDefaults },
  { SKU_MATCH_ALL,  0, &mServerManagementNamespace, (UINT16)ARRAY_SIZE (mServerManagementDefaults), mServerManagementDefaults }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  mDefaultTable = {
  PLATFORM_DEFAULT_TABLE_VERSION,
  (UINT16)ARRAY_SIZE (mSkuTables),
  mSkuTables
};

/**
  The notification of this module's member of the publish group; the
  defaults driver's own member does the work.

  @param[in] Event    The event.
  @param[in] Context  Not used.
**/
STATIC
VOID
EFIAPI
PublishGroupMemberNotify (
  IN EFI_EVENT  Event,
  IN VOID       *Context
  )
{
  (VOID)Event;
  (VOID)Context;
}

/**
  Signal the publish event group: create an event in the group, signal it,
  close it.

  @return The first failing status, or EFI_SUCCESS.
**/
STATIC
EFI_STATUS
SignalPublishGroup (
  VOID
  )
{
  EFI_STATUS  Status;
  EFI_EVENT   Event;

  Status = gBS->CreateEventEx (
                  EVT_NOTIFY_SIGNAL,
                  TPL_CALLBACK,
                  PublishGroupMemberNotify,
                  NULL,
                  &gZelkPlatformDefaultAttributePublishEventGuid,
                  &Event
                  );
  if (EFI_ERROR (Status)) {
    return Status;
  }

  Status = gBS->SignalEvent (Event);
  gBS->CloseEvent (Event);
  return Status;
}

/**
  Register the table with the defaults driver and let it publish its lookup
  protocol.

  @param[in] ImageHandle  This driver's image handle.
  @param[in] SystemTable  The UEFI system table.

  @retval EFI_SUCCESS    The table is registered; the driver stays resident,
                         and with it the table, even when the signal failed.
  @retval EFI_NOT_FOUND  The defaults driver is not loaded (its .inf's Depex
                         prevents that in a platform build).
  @retval Others         The registration failed.
**/
extern "C"
EFI_STATUS
EFIAPI
SampleTableProviderEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  EFI_STATUS                                    Status;
  PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL  *Registration;

  (VOID)ImageHandle;
  (VOID)SystemTable;

  Status = gBS->LocateProtocol (&gZelkPlatformDefaultTableRegistrationProtocolGuid, NULL, (VOID **)&Registration);
  if (EFI_ERROR (Status)) {
    DEBUG ((DEBUG_ERROR, "SampleTableProvider: registration protocol: %r\n", Status));
    return Status;
  }

  Status = Registration->RegisterTable (Registration, &mDefaultTable);
  DEBUG ((DEBUG_INFO, "SampleTableProvider: registered %d SKU tables: %r\n", mDefaultTable.SkuTableCount, Status));
  if (EFI_ERROR (Status)) {
    return Status;
  }

  //
  // This platform has no other module that decides when lookups may start:
  // the provider publishes as soon as its table is in.
  //
  // From here on the entry succeeds. The defaults driver holds a pointer into
  // this image, and a failed entry makes the firmware unload the image: the
  // next lookup would read freed memory. Withdrawing the table before failing
  // would leave the platform without defaults; staying resident keeps them,
  // and any later signal of the group still publishes the lookup protocol.
  //
  Status = SignalPublishGroup ();
  DEBUG ((EFI_ERROR (Status) ? DEBUG_ERROR : DEBUG_INFO, "SampleTableProvider: signalled the publish group: %r\n", Status));
  return EFI_SUCCESS;
}
