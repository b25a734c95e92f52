/** @file
  The sample table provider when its signal of the publish group fails: its
  entry still succeeds, so the firmware keeps the image that holds the table
  the driver now points to, and another module's signal publishes the lookup
  protocol with that table.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include "../ZelkFirmwareTestApp.h"
}

//
// The sample's namespaces: its setup options and its server management options.
//
STATIC CONST EFI_GUID  mSampleSetupNamespace = {
  0x3f8e2a61, 0x94c7, 0x4b1d, { 0xa0, 0xe5, 0x7c, 0x2b, 0x9d, 0x4f, 0x1e, 0x36 }
};

STATIC CONST EFI_GUID  mSampleServerManagementNamespace = {
  0xb5d14c92, 0x2e7a, 0x4f63, { 0x9c, 0x08, 0x61, 0xa3, 0xe7, 0xf4, 0xd2, 0x5b }
};

//
// SKU 2 has a SKU table of its own in the sample.
//
STATIC CONST LOOKUP_CASE  mSampleTableCases[] = {
  { "sample:Setup/Turbo",                    &mSampleSetupNamespace,            TEST_UTF16 ("Turbo"),         EFI_SUCCESS, TEST_STRING_VALUE ("Disabled") },
  { "sample:Setup/PcieAspm",                 &mSampleSetupNamespace,            TEST_UTF16 ("PcieAspm"),      EFI_SUCCESS, TEST_STRING_VALUE ("Auto")     },
  { "sample:ServerManagement/WatchdogTimer", &mSampleServerManagementNamespace, TEST_UTF16 ("WatchdogTimer"), EFI_SUCCESS, TEST_STRING_VALUE ("Enabled")  }
};

/**
  Start the driver, then the sample provider with its CreateEventEx failing,
  then signal the group as another module would and ask the sample's table.
**/
VOID
RunSampleProviderScenario (
  VOID
  )
{
  DRIVER_BOOT_SERVICE_CALLS  Calls;
  EFI_HANDLE                 DriverImage;
  EFI_HANDLE                 ProviderImage;
  EFI_STATUS                 Status;

  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix test bench"), 2), EFI_SUCCESS);
  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  Status = StartImageUnderFault (
             TEST_SAMPLE_PROVIDER_PATH,
             "provider-signal-fails",
             BootServiceFaultCreateEventEx,
             EFI_OUT_OF_RESOURCES,
             NULL,
             &ProviderImage,
             &Calls
             );
  //
  // An entry that failed here would have left the driver pointing into the
  // unloaded image: nothing below would be safe to ask.
  //
  if (!CheckStatus ("provider-signal-fails:entry-status", Status, EFI_SUCCESS)) {
    return;
  }

  Check (Calls.FaultsInjected == 1, "provider-signal-fails:fault-injected-once", "%d faults injected", (INT32)Calls.FaultsInjected);
  Check (LocateLookupProtocol () == NULL, "provider-signal-fails:nothing-published", "lookup protocol installed without a signal");

  MarkStep ("signal");
  CheckStatus ("signal", SignalPublishGroup (), EFI_SUCCESS);
  RunLookupCases (mSampleTableCases, ARRAY_SIZE (mSampleTableCases));
}
