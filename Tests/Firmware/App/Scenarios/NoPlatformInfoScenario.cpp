/** @file
  No platform information at entry: the driver takes SKU 0xFFFF for the rest
  of boot, so only all-SKU tables and the table for SKU 0xFFFF apply, even
  after the platform information protocol shows up. The product name, read
  on each request, does follow the late protocol.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include "../ZelkFirmwareTestApp.h"
}

STATIC CONST LOOKUP_CASE  mNoProtocolNoTableCases[] = {
  { "no-info:no-table:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mNoProtocolCases[] = {
  { "no-info:A/BootMode",      &gTestNamespaceA, TEST_UTF16 ("BootMode"),      EFI_SUCCESS,   TEST_STRING_VALUE ("Unreported") },
  { "no-info:A/Turbo",         &gTestNamespaceA, TEST_UTF16 ("Turbo"),         EFI_SUCCESS,   TEST_STRING_VALUE ("Auto") },
  { "no-info:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mLateProtocolCases[] = {
  { "late-info:A/BootMode",      &gTestNamespaceA, TEST_UTF16 ("BootMode"),      EFI_SUCCESS, TEST_STRING_VALUE ("Unreported") },
  { "late-info:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_SUCCESS, TEST_STRING_VALUE ("Enabled") }
};

/**
  Load the driver with no platform information, then install it late.
**/
VOID
RunNoPlatformInfoScenario (
  VOID
  )
{
  EFI_HANDLE  DriverImage;

  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  MarkStep ("signal");
  CheckStatus ("signal", SignalPublishGroup (), EFI_SUCCESS);

  RunLookupCases (mNoProtocolNoTableCases, ARRAY_SIZE (mNoProtocolNoTableCases));
  RegisterTableChecked ("register-unreported-sku-table", &gUnreportedSkuTable);
  RunLookupCases (mNoProtocolCases, ARRAY_SIZE (mNoProtocolCases));

  MarkStep ("install-platform-info");
  CheckStatus ("late-platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix shelf K21 A"), 1), EFI_SUCCESS);
  RunLookupCases (mLateProtocolCases, ARRAY_SIZE (mLateProtocolCases));
}
