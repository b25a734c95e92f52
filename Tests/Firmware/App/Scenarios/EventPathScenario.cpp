/** @file
  The event path: with the default built-in table hook the driver publishes
  the registration protocol at entry and the lookup protocol on the first
  signal of the publish event group, on the same handle; later signals change
  nothing.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/PrintLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include "../ZelkFirmwareTestApp.h"
}

/**
  Check how many handles carry each of the driver's protocols, and that the
  lookup protocol shares the registration protocol's handle.

  @param[in] Step                  Prefix of the checks' names.
  @param[in] ExpectLookupProtocol  Whether the lookup protocol must be there.
**/
STATIC
VOID
CheckPublishedProtocols (
  IN CONST CHAR8  *Step,
  IN BOOLEAN      ExpectLookupProtocol
  )
{
  EFI_HANDLE  RegistrationHandle;
  EFI_HANDLE  LookupHandle;
  UINTN       RegistrationCount;
  UINTN       LookupCount;
  VOID        *Interface;
  EFI_STATUS  Status;
  CHAR8       Name[CHECK_NAME_LENGTH];

  RegistrationCount = CountHandlesWithProtocol (&gZelkPlatformDefaultTableRegistrationProtocolGuid, &RegistrationHandle);
  LookupCount       = CountHandlesWithProtocol (&gZelkPlatformDefaultAttributeProtocolGuid, &LookupHandle);

  AsciiSPrint (Name, sizeof (Name), "%a:registration-on-one-handle", Step);
  Check (RegistrationCount == 1, Name, "registration protocol on %d handles", (INT32)RegistrationCount);
  if (!ExpectLookupProtocol) {
    AsciiSPrint (Name, sizeof (Name), "%a:lookup-on-no-handle", Step);
    Check (LookupCount == 0, Name, "lookup protocol on %d handles before the signal", (INT32)LookupCount);
    AsciiSPrint (Name, sizeof (Name), "%a:lookup-not-located", Step);
    Status = gBS->LocateProtocol (&gZelkPlatformDefaultAttributeProtocolGuid, NULL, &Interface);
    CheckStatus (Name, Status, EFI_NOT_FOUND);
    return;
  }

  AsciiSPrint (Name, sizeof (Name), "%a:lookup-on-one-handle", Step);
  Check (LookupCount == 1, Name, "lookup protocol on %d handles", (INT32)LookupCount);
  AsciiSPrint (Name, sizeof (Name), "%a:same-handle", Step);
  Check (
    LookupHandle == RegistrationHandle,
    Name,
    "lookup protocol on handle %p, registration protocol on %p",
    LookupHandle,
    RegistrationHandle
    );
  AsciiSPrint (Name, sizeof (Name), "%a:lookup-revision", Step);
  Status = gBS->HandleProtocol (RegistrationHandle, &gZelkPlatformDefaultAttributeProtocolGuid, &Interface);
  Check (
    !EFI_ERROR (Status) && (((PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *)Interface)->Revision == PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL_REVISION),
    Name,
    "HandleProtocol: %r",
    Status
    );
}

STATIC CONST LOOKUP_CASE  mBeforeTableCases[] = {
  { "before-table:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mWithTableCases[] = {
  { "with-table:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_SUCCESS, TEST_STRING_VALUE ("Replaced") }
};

/**
  Load the driver, check what is published before and after two signals of
  the publish event group, then answer one lookup without and one with a table.
**/
VOID
RunEventPathScenario (
  VOID
  )
{
  EFI_HANDLE  DriverImage;

  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix test bench"), 3), EFI_SUCCESS);
  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  CheckPublishedProtocols ("published-at-entry", FALSE);

  MarkStep ("signal-1");
  CheckStatus ("signal-1", SignalPublishGroup (), EFI_SUCCESS);
  CheckPublishedProtocols ("published-after-signal-1", TRUE);

  MarkStep ("signal-2");
  CheckStatus ("signal-2", SignalPublishGroup (), EFI_SUCCESS);
  CheckPublishedProtocols ("published-after-signal-2", TRUE);

  RunLookupCases (mBeforeTableCases, ARRAY_SIZE (mBeforeTableCases));
  RegisterTableChecked ("register-replacement-table", &gReplacementTable);
  RunLookupCases (mWithTableCases, ARRAY_SIZE (mWithTableCases));
}
