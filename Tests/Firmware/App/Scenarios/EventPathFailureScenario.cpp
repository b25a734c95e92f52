/** @file
  The event path when the firmware fails the driver, and the answers a
  platform can least afford to get wrong: the entry when the publish event
  cannot be created and when the registration protocol cannot be installed,
  the publication when the group is signalled from TPL_CALLBACK, a lookup
  and an override whose pool allocation fails, every product on the
  override list and its near misses, and a lookup at the very end of an
  attribute array and of a SKU table array.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseMemoryLib.h>
#include <Library/PrintLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include "../ZelkFirmwareTestApp.h"
}

//
// What the outputs hold before a failing lookup.
//
#define UNTOUCHED_SIZE  0xA5A5
STATIC UINT8  mUntouchedValue;

//
// The override list's products, and names next to them that must not match,
// as the test side states them once.
//
#define TEST_LISTED_PRODUCT(Name)     TEST_UTF16 (Name),
#define TEST_NEAR_MISS_PRODUCT(Name)

STATIC CONST CHAR16 *CONST  mOverrideListProducts[] = {
  #include "../../../Facts/ProductOverrideList.h"
};

#undef TEST_LISTED_PRODUCT
#undef TEST_NEAR_MISS_PRODUCT
#define TEST_LISTED_PRODUCT(Name)
#define TEST_NEAR_MISS_PRODUCT(Name)  TEST_UTF16 (Name),

STATIC CONST CHAR16 *CONST  mNearMissProducts[] = {
  #include "../../../Facts/ProductOverrideList.h"
};

#undef TEST_LISTED_PRODUCT
#undef TEST_NEAR_MISS_PRODUCT

//
// One applicable SKU table whose attribute array is followed by a record
// that no count covers, and a SKU table array followed the same way. Both
// stray records hold the name that the lookup asks for: a walk one record
// too far answers from them.
//
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mGuardedAttributes[] = {
  { TEST_UTF16 ("Turbo"),      TEST_STRING_VALUE ("Guarded") },
  { TEST_UTF16 ("LastOne"),    TEST_STRING_VALUE ("Last") },
  { TEST_UTF16 ("PastTheEnd"), TEST_STRING_VALUE ("StrayAttribute") }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mStraySkuTableAttributes[] = {
  { TEST_UTF16 ("PastTheEnd"), TEST_STRING_VALUE ("StraySkuTable") }
};

STATIC CONST PLATFORM_DEFAULT_SKU_TABLE  mGuardedSkuTables[] = {
  { SKU_MATCH_ALL, 0, &gTestNamespaceA, (UINT16)(ARRAY_SIZE (mGuardedAttributes) - 1), mGuardedAttributes       },
  { SKU_MATCH_ALL, 0, &gTestNamespaceA, (UINT16)ARRAY_SIZE (mStraySkuTableAttributes), mStraySkuTableAttributes }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  mGuardedTable = {
  PLATFORM_DEFAULT_TABLE_VERSION,
  (UINT16)(ARRAY_SIZE (mGuardedSkuTables) - 1),
  mGuardedSkuTables
};

STATIC CONST LOOKUP_CASE  mGuardedCases[] = {
  { "guarded:A/LastOne",    &gTestNamespaceA, TEST_UTF16 ("LastOne"),    EFI_SUCCESS,   TEST_STRING_VALUE ("Last") },
  { "guarded:A/PastTheEnd", &gTestNamespaceA, TEST_UTF16 ("PastTheEnd"), EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mAfterAllocationFailureCases[] = {
  { "after-allocation-failure:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_SUCCESS, TEST_STRING_VALUE ("Replaced") }
};

/**
  Check that neither of the driver's protocols is on any handle.

  @param[in] Step  Prefix of the checks' names.
**/
STATIC
VOID
CheckNothingPublished (
  IN CONST CHAR8  *Step
  )
{
  EFI_HANDLE  Handle;
  UINTN       RegistrationCount;
  UINTN       LookupCount;
  CHAR8       Name[CHECK_NAME_LENGTH];

  RegistrationCount = CountHandlesWithProtocol (&gZelkPlatformDefaultTableRegistrationProtocolGuid, &Handle);
  LookupCount       = CountHandlesWithProtocol (&gZelkPlatformDefaultAttributeProtocolGuid, &Handle);
  AsciiSPrint (Name, sizeof (Name), "%a:nothing-published", Step);
  Check (
    (RegistrationCount == 0) && (LookupCount == 0),
    Name,
    "registration protocol on %d handles, lookup protocol on %d",
    (INT32)RegistrationCount,
    (INT32)LookupCount
    );
}

/**
  Start the driver with one boot-service call failing and check that the
  entry fails with the expected status, after exactly one injected fault.

  @param[in]  Step            Name of the step and prefix of its checks.
  @param[in]  Fault           The call that fails.
  @param[in]  FaultProtocol   For BootServiceFaultInstallProtocol: the protocol.
  @param[in]  ExpectedStatus  What the entry must return.
  @param[out] Calls           Receives the driver's recorded calls.
**/
STATIC
VOID
CheckFailedEntry (
  IN  CONST CHAR8                *Step,
  IN  BOOT_SERVICE_FAULT         Fault,
  IN  CONST EFI_GUID             *FaultProtocol OPTIONAL,
  IN  EFI_STATUS                 ExpectedStatus,
  OUT DRIVER_BOOT_SERVICE_CALLS  *Calls
  )
{
  EFI_HANDLE  DriverImage;
  CHAR8       Name[CHECK_NAME_LENGTH];

  AsciiSPrint (Name, sizeof (Name), "%a:entry-status", Step);
  CheckStatus (Name, StartImageUnderFault (TEST_DRIVER_PATH, Step, Fault, EFI_OUT_OF_RESOURCES, FaultProtocol, &DriverImage, Calls), ExpectedStatus);
  AsciiSPrint (Name, sizeof (Name), "%a:fault-injected-once", Step);
  Check (Calls->FaultsInjected == 1, Name, "%d faults injected", (INT32)Calls->FaultsInjected);
  CheckNothingPublished (Step);
}

/**
  Make one lookup with the driver's pool allocation failing.

  @param[in]  Step           Name of the step and prefix of its checks.
  @param[in]  DriverImage    The driver's image handle.
  @param[in]  AttributeName  The name asked for in namespace A.
  @param[out] Size           Receives the size output after the call.
  @param[out] Value          Receives the value output after the call.
**/
STATIC
VOID
LookupWithAllocationFailing (
  IN  CONST CHAR8   *Step,
  IN  EFI_HANDLE    DriverImage,
  IN  CONST CHAR16  *AttributeName,
  OUT UINT16        *Size,
  OUT VOID          **Value
  )
{
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup;
  DRIVER_BOOT_SERVICE_CALLS            Calls;
  EFI_STATUS                           Status;
  CHAR8                                Name[CHECK_NAME_LENGTH];

  *Size  = UNTOUCHED_SIZE;
  *Value = &mUntouchedValue;
  Lookup = LocateLookupProtocol ();
  AsciiSPrint (Name, sizeof (Name), "%a:status", Step);
  if (!Check (Lookup != NULL, Name, "lookup protocol not installed")) {
    return;
  }

  MarkStep (Step);
  WrapBootServicesForDriver (DriverImage, BootServiceFaultAllocatePool, EFI_OUT_OF_RESOURCES, NULL);
  Status = Lookup->GetDefaultValue (Lookup, &gTestNamespaceA, AttributeName, Size, Value);
  UnwrapBootServices (&Calls);

  CheckStatus (Name, Status, EFI_OUT_OF_RESOURCES);
  AsciiSPrint (Name, sizeof (Name), "%a:fault-injected-once", Step);
  Check (Calls.FaultsInjected == 1, Name, "%d faults injected", (INT32)Calls.FaultsInjected);
}

/**
  Ask for CECriticalSEL as each product of the override list, then as each
  near miss, with no table registered.
**/
STATIC
VOID
CheckOverrideList (
  VOID
  )
{
  UINTN        Index;
  CHAR8        CaseName[CHECK_NAME_LENGTH];
  LOOKUP_CASE  Case;

  for (Index = 0; Index < ARRAY_SIZE (mOverrideListProducts); Index++) {
    AsciiSPrint (CaseName, sizeof (CaseName), "override-list:%d", (INT32)(Index + 1));
    Case = { CaseName, &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_SUCCESS, TEST_STRING_VALUE ("Enabled") };
    SetPlatformProductName (mOverrideListProducts[Index]);
    RunLookupCases (&Case, 1);
  }

  for (Index = 0; Index < ARRAY_SIZE (mNearMissProducts); Index++) {
    AsciiSPrint (CaseName, sizeof (CaseName), "near-miss:%d", (INT32)(Index + 1));
    Case = { CaseName, &gTestNamespaceA, TEST_UTF16 ("CECriticalSEL"), EFI_NOT_FOUND, NULL, 0 };
    SetPlatformProductName (mNearMissProducts[Index]);
    RunLookupCases (&Case, 1);
  }
}

/**
  Fail the entry twice, then start the driver for good and check the
  failure paths of its lookups.
**/
VOID
RunEventPathFailureScenario (
  VOID
  )
{
  DRIVER_BOOT_SERVICE_CALLS  Calls;
  EFI_HANDLE                 DriverImage;
  UINT16                     Size;
  VOID                       *Value;
  EFI_TPL                    OldTpl;
  EFI_STATUS                 Status;
  BOOLEAN                    Published;

  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix test bench"), 4), EFI_SUCCESS);

  CheckFailedEntry ("create-event-fails", BootServiceFaultCreateEventEx, NULL, EFI_DEVICE_ERROR, &Calls);
  Check (Calls.InstallCount == 0, "create-event-fails:nothing-installed", "%d installations", (INT32)Calls.InstallCount);

  CheckFailedEntry (
    "registration-install-fails",
    BootServiceFaultInstallProtocol,
    &gZelkPlatformDefaultTableRegistrationProtocolGuid,
    EFI_OUT_OF_RESOURCES,
    &Calls
    );
  //
  // The image is gone: an armed event would call into freed memory, so the
  // group is signalled only when the event is known to be closed.
  //
  if (Check (
        (Calls.CreatedEvent != NULL) && Calls.CreatedEventClosed,
        "registration-install-fails:event-closed",
        "publish event %p, closed %d",
        Calls.CreatedEvent,
        (INT32)Calls.CreatedEventClosed
        ))
  {
    MarkStep ("signal-after-failed-entries");
    CheckStatus ("signal-after-failed-entries", SignalPublishGroup (), EFI_SUCCESS);
    CheckNothingPublished ("signal-after-failed-entries");
  }

  CheckStatus (
    "load-after-failures",
    StartImageUnderFault (TEST_DRIVER_PATH, "load-after-failures", BootServiceFaultNone, EFI_SUCCESS, NULL, &DriverImage, &Calls),
    EFI_SUCCESS
    );
  if (DriverImage == NULL) {
    return;
  }

  //
  // The publish notification runs at TPL_CALLBACK: a signaller at that TPL
  // sees the lookup protocol once it restores its TPL, not before.
  //
  MarkStep ("signal");
  OldTpl = gBS->RaiseTPL (TPL_CALLBACK);
  Status = SignalPublishGroup ();
  Published = (BOOLEAN)(LocateLookupProtocol () != NULL);
  gBS->RestoreTPL (OldTpl);
  CheckStatus ("signal:from-tpl-callback", Status, EFI_SUCCESS);
  Check (!Published, "signal:nothing-published-before-restore", "lookup protocol installed at the signaller's TPL_CALLBACK");
  Check (LocateLookupProtocol () != NULL, "signal:published-after-restore", "lookup protocol not installed");

  CheckOverrideList ();

  SetPlatformProductName (TEST_UTF16 ("Ondrix shelf K21 A"));
  LookupWithAllocationFailing ("allocation-fails:override", DriverImage, TEST_UTF16 ("CECriticalSEL"), &Size, &Value);
  //
  // The override stores its size before it allocates.
  //
  Check (
    (Size == 16) && (Value == NULL),
    "allocation-fails:override:outputs",
    "size %d, value %p",
    (INT32)Size,
    Value
    );

  SetPlatformProductName (TEST_UTF16 ("Ondrix test bench"));
  RegisterTableChecked ("register-replacement-table", &gReplacementTable);
  LookupWithAllocationFailing ("allocation-fails:table", DriverImage, TEST_UTF16 ("BootMode"), &Size, &Value);
  Check (
    (Size == UNTOUCHED_SIZE) && (Value == &mUntouchedValue),
    "allocation-fails:table:outputs-untouched",
    "size %d, value %p",
    (INT32)Size,
    Value
    );
  RunLookupCases (mAfterAllocationFailureCases, ARRAY_SIZE (mAfterAllocationFailureCases));

  RegisterTableChecked ("register-guarded-table", &mGuardedTable);
  RunLookupCases (mGuardedCases, ARRAY_SIZE (mGuardedCases));
}
