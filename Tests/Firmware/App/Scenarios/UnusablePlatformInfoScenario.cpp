/** @file
  A platform information protocol that supplies no usable record: installed
  with a NULL interface at entry, the driver takes SKU 0xFFFF; and whether the
  protocol has no interface, no GetPlatformInfo or no record, a request for
  CECriticalSEL treats the product name as absent and falls through to the
  table.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include "../ZelkFirmwareTestApp.h"
}

STATIC CONST LOOKUP_CASE  mNoTableCases[] = {
  { "no-interface:no-table:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mNoInterfaceCases[] = {
  { "no-interface:A/BootMode",      &gTestNamespaceA, TEST_UTF16 ("BootMode"),      EFI_SUCCESS,   TEST_STRING_VALUE ("Unreported") },
  { "no-interface:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mNoGetPlatformInfoCases[] = {
  { "no-get-platform-info:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mNoRecordCases[] = {
  { "no-record:A/CECriticalSEL", &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_NOT_FOUND, NULL, 0 }
};

/**
  Replace the current protocol without a usable record by another kind.

  @param[in]     StepName  Name of the step and of its checks.
  @param[in,out] Kind      The installed kind; receives NewKind.
  @param[in,out] Handle    Its handle; receives the new one.
  @param[in]     NewKind   The kind to install.

  @retval TRUE   NewKind is installed.
  @retval FALSE  A boot service failed; the checks say which.
**/
STATIC
BOOLEAN
ReplaceUnusablePlatformInfo (
  IN     CONST CHAR8             *StepName,
  IN OUT UNUSABLE_PLATFORM_INFO  *Kind,
  IN OUT EFI_HANDLE              *Handle,
  IN     UNUSABLE_PLATFORM_INFO  NewKind
  )
{
  MarkStep (StepName);
  if (!CheckStatus ("unusable-platform-info-removed", UninstallUnusablePlatformInfo (*Kind, *Handle), EFI_SUCCESS)) {
    return FALSE;
  }

  *Kind = NewKind;
  return CheckStatus (StepName, InstallUnusablePlatformInfo (NewKind, Handle), EFI_SUCCESS);
}

/**
  Load the driver with a platform information protocol that has no
  interface, then swap in protocols that lack GetPlatformInfo or a record.
**/
VOID
RunUnusablePlatformInfoScenario (
  VOID
  )
{
  EFI_HANDLE              DriverImage;
  EFI_HANDLE              Handle;
  UNUSABLE_PLATFORM_INFO  Kind;

  Kind = UnusablePlatformInfoWithoutInterface;
  if (!CheckStatus ("platform-info-without-interface", InstallUnusablePlatformInfo (Kind, &Handle), EFI_SUCCESS)) {
    return;
  }

  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  MarkStep ("signal");
  CheckStatus ("signal", SignalPublishGroup (), EFI_SUCCESS);

  RunLookupCases (mNoTableCases, ARRAY_SIZE (mNoTableCases));
  RegisterTableChecked ("register-unreported-sku-table", &gUnreportedSkuTable);
  RunLookupCases (mNoInterfaceCases, ARRAY_SIZE (mNoInterfaceCases));

  if (!ReplaceUnusablePlatformInfo (
         "platform-info-without-get-platform-info",
         &Kind,
         &Handle,
         UnusablePlatformInfoWithoutGetPlatformInfo
         ))
  {
    return;
  }

  RunLookupCases (mNoGetPlatformInfoCases, ARRAY_SIZE (mNoGetPlatformInfoCases));

  if (!ReplaceUnusablePlatformInfo ("platform-info-without-record", &Kind, &Handle, UnusablePlatformInfoWithoutRecord))
  {
    return;
  }

  RunLookupCases (mNoRecordCases, ARRAY_SIZE (mNoRecordCases));
}
