/** @file
  The immediate path's installations: the lookup protocol first, then the
  registration protocol on the same handle, and no event. When the
  registration protocol cannot be installed the entry fails and withdraws the
  lookup protocol, whose interface lives in the image the firmware unloads.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseMemoryLib.h>
#include <Library/PrintLib.h>
#include "../ZelkFirmwareTestApp.h"
}

STATIC CONST LOOKUP_CASE  mBuiltInCases[] = {
  { "after-failure:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_SUCCESS, TEST_STRING_VALUE ("BuiltInSeven") }
};

/**
  Check that the entry installed the lookup protocol and then the
  registration protocol, the second onto the handle the first created.

  @param[in] Step                Prefix of the checks' names.
  @param[in] Calls               The driver's recorded calls.
  @param[in] RegistrationStatus  The status the second installation returned.
**/
STATIC
VOID
CheckInstallOrder (
  IN CONST CHAR8                      *Step,
  IN CONST DRIVER_BOOT_SERVICE_CALLS  *Calls,
  IN EFI_STATUS                       RegistrationStatus
  )
{
  CHAR8  Name[CHECK_NAME_LENGTH];

  AsciiSPrint (Name, sizeof (Name), "%a:install-order", Step);
  Check (
    (Calls->InstallCount == 2) &&
    CompareGuid (&Calls->Installs[0].Protocol, &gZelkPlatformDefaultAttributeProtocolGuid) &&
    CompareGuid (&Calls->Installs[1].Protocol, &gZelkPlatformDefaultTableRegistrationProtocolGuid),
    Name,
    "%d installations, first %g, second %g",
    (INT32)Calls->InstallCount,
    (Calls->InstallCount > 0) ? &Calls->Installs[0].Protocol : NULL,
    (Calls->InstallCount > 1) ? &Calls->Installs[1].Protocol : NULL
    );
  if (Calls->InstallCount != 2) {
    return;
  }

  AsciiSPrint (Name, sizeof (Name), "%a:install-statuses", Step);
  Check (
    (Calls->Installs[0].Status == EFI_SUCCESS) && (Calls->Installs[1].Status == RegistrationStatus),
    Name,
    "lookup protocol %r, registration protocol %r",
    Calls->Installs[0].Status,
    Calls->Installs[1].Status
    );
  AsciiSPrint (Name, sizeof (Name), "%a:one-handle", Step);
  Check (
    (Calls->Installs[0].Handle != NULL) && (Calls->Installs[1].Handle == Calls->Installs[0].Handle),
    Name,
    "lookup protocol on %p, registration protocol on %p",
    Calls->Installs[0].Handle,
    Calls->Installs[1].Handle
    );
  AsciiSPrint (Name, sizeof (Name), "%a:no-event", Step);
  Check (Calls->CreatedEvent == NULL, Name, "the entry created event %p", Calls->CreatedEvent);
}

/**
  Fail the registration install at entry, then start the driver for good.
**/
VOID
RunImmediatePathFailureScenario (
  VOID
  )
{
  DRIVER_BOOT_SERVICE_CALLS  Calls;
  EFI_HANDLE                 DriverImage;
  EFI_HANDLE                 Handle;
  UINTN                      LookupCount;
  UINTN                      RegistrationCount;

  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix test bench"), 7), EFI_SUCCESS);

  CheckStatus (
    "registration-install-fails:entry-status",
    StartImageUnderFault (
      TEST_DRIVER_PATH,
      "registration-install-fails",
      BootServiceFaultInstallProtocol,
      EFI_OUT_OF_RESOURCES,
      &gZelkPlatformDefaultTableRegistrationProtocolGuid,
      &DriverImage,
      &Calls
      ),
    EFI_OUT_OF_RESOURCES
    );
  Check (Calls.FaultsInjected == 1, "registration-install-fails:fault-injected-once", "%d faults injected", (INT32)Calls.FaultsInjected);
  CheckInstallOrder ("registration-install-fails", &Calls, EFI_OUT_OF_RESOURCES);

  LookupCount       = CountHandlesWithProtocol (&gZelkPlatformDefaultAttributeProtocolGuid, &Handle);
  RegistrationCount = CountHandlesWithProtocol (&gZelkPlatformDefaultTableRegistrationProtocolGuid, &Handle);
  Check (
    LookupCount == 0,
    "registration-install-fails:lookup-withdrawn",
    "lookup protocol still on %d handles",
    (INT32)LookupCount
    );
  Check (
    RegistrationCount == 0,
    "registration-install-fails:no-registration",
    "registration protocol on %d handles",
    (INT32)RegistrationCount
    );
  //
  // A debug image asserts at entry when the lookup protocol is there already.
  //
  if (LookupCount != 0) {
    return;
  }

  CheckStatus (
    "load-after-failure",
    StartImageUnderFault (TEST_DRIVER_PATH, "load-after-failure", BootServiceFaultNone, EFI_SUCCESS, NULL, &DriverImage, &Calls),
    EFI_SUCCESS
    );
  CheckInstallOrder ("load-after-failure", &Calls, EFI_SUCCESS);
  RunLookupCases (mBuiltInCases, ARRAY_SIZE (mBuiltInCases));
}
