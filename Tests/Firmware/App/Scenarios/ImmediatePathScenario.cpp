/** @file
  The immediate path: a driver image linked with a built-in table publishes
  both protocols on one handle before its entry returns; no signal is needed,
  a signal changes nothing, and a registered table still replaces the
  built-in one.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include "../ZelkFirmwareTestApp.h"
}

STATIC CONST LOOKUP_CASE  mBuiltInCases[] = {
  { "built-in:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_SUCCESS,   TEST_STRING_VALUE ("BuiltInSeven") },
  { "built-in:A/Turbo",    &gTestNamespaceA, TEST_UTF16 ("Turbo"),    EFI_SUCCESS,   TEST_STRING_VALUE ("BuiltInAuto") },
  { "built-in:B/Turbo",    &gTestNamespaceB, TEST_UTF16 ("Turbo"),    EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mReplacedCases[] = {
  { "replaced:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_SUCCESS, TEST_STRING_VALUE ("Replaced") }
};

/**
  Check that both protocols are on exactly one handle, the same one.

  @param[in] Step  Name of the check.
**/
STATIC
VOID
CheckBothProtocolsOnOneHandle (
  IN CONST CHAR8  *Step
  )
{
  EFI_HANDLE  RegistrationHandle;
  EFI_HANDLE  LookupHandle;
  UINTN       RegistrationCount;
  UINTN       LookupCount;

  RegistrationCount = CountHandlesWithProtocol (&gZelkPlatformDefaultTableRegistrationProtocolGuid, &RegistrationHandle);
  LookupCount       = CountHandlesWithProtocol (&gZelkPlatformDefaultAttributeProtocolGuid, &LookupHandle);
  Check (
    (RegistrationCount == 1) && (LookupCount == 1) && (RegistrationHandle == LookupHandle),
    Step,
    "registration protocol on %d handles (%p), lookup protocol on %d (%p)",
    (INT32)RegistrationCount,
    RegistrationHandle,
    (INT32)LookupCount,
    LookupHandle
    );
}

/**
  Load the driver with the built-in table and use it without a signal.
**/
VOID
RunImmediatePathScenario (
  VOID
  )
{
  EFI_HANDLE  DriverImage;

  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix test bench"), 7), EFI_SUCCESS);
  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  CheckBothProtocolsOnOneHandle ("published-at-entry");
  RunLookupCases (mBuiltInCases, ARRAY_SIZE (mBuiltInCases));

  MarkStep ("signal");
  CheckStatus ("signal", SignalPublishGroup (), EFI_SUCCESS);
  CheckBothProtocolsOnOneHandle ("published-after-signal");

  RegisterTableChecked ("register-replacement-table", &gReplacementTable);
  RunLookupCases (mReplacedCases, ARRAY_SIZE (mReplacedCases));
}
