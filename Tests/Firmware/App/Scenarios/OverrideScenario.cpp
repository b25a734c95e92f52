/** @file
  The product override: on a listed product CECriticalSEL is "Enabled"
  (16 bytes) in every namespace, with or without a table and whatever the
  table holds; on an unlisted product, even one a character off, the table
  answers. The product name is read anew on every request, so the scenario
  changes it while the driver runs.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include "../ZelkFirmwareTestApp.h"
}

STATIC CONST LOOKUP_CASE  mListedNoTableCases[] = {
  { "listed:no-table:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_SUCCESS,   TEST_STRING_VALUE ("Enabled") },
  { "listed:no-table:A/BootMode",      &gTestNamespaceA, TEST_UTF16 ("BootMode"),      EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mListedCases[] = {
  { "listed:A/CECriticalSEL",       &gTestNamespaceA,       TEST_UTF16 ("CECriticalSEL"), EFI_SUCCESS,   TEST_STRING_VALUE ("Enabled") },
  { "listed:Unknown/CECriticalSEL", &gTestNamespaceUnknown, TEST_UTF16 ("CECriticalSEL"), EFI_SUCCESS,   TEST_STRING_VALUE ("Enabled") },
  { "listed:A/BootMode",            &gTestNamespaceA,       TEST_UTF16 ("BootMode"),      EFI_SUCCESS,   TEST_STRING_VALUE ("Normal") },
  //
  // Only the exact name is overridden.
  //
  { "listed:A/cecriticalsel",       &gTestNamespaceA,       TEST_UTF16 ("cecriticalsel"), EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mUnlistedCases[] = {
  { "unlisted:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_SUCCESS, TEST_STRING_VALUE ("Disabled") }
};

STATIC CONST LOOKUP_CASE  mUnlistedCaseCases[] = {
  { "unlisted-case:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_SUCCESS, TEST_STRING_VALUE ("Disabled") }
};

/**
  Ask for CECriticalSEL as a listed product, then as two unlisted ones.
**/
VOID
RunOverrideScenario (
  VOID
  )
{
  EFI_HANDLE  DriverImage;

  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix shelf K21 A"), 2), EFI_SUCCESS);
  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  MarkStep ("signal");
  CheckStatus ("signal", SignalPublishGroup (), EFI_SUCCESS);

  RunLookupCases (mListedNoTableCases, ARRAY_SIZE (mListedNoTableCases));
  RegisterTableChecked ("register-override-table", &gOverrideTable);
  RunLookupCases (mListedCases, ARRAY_SIZE (mListedCases));

  SetPlatformProductName (TEST_UTF16 ("Ondrix shelf K21 AX"));
  RunLookupCases (mUnlistedCases, ARRAY_SIZE (mUnlistedCases));

  SetPlatformProductName (TEST_UTF16 ("ondrix shelf k21 a"));
  RunLookupCases (mUnlistedCaseCases, ARRAY_SIZE (mUnlistedCaseCases));
}
