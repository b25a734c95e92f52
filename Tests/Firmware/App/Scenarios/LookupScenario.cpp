/** @file
  Lookups against a table with several SKU tables, two namespaces and every
  match kind, on SKU 5 of a product that is not on the override list: hits,
  misses, the version check, NULL arguments, a replaced and a withdrawn table.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseMemoryLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include "../ZelkFirmwareTestApp.h"
}

STATIC CONST UINT8  mBlob[] = { 0x01, 0x02, 0x03, 0x04 };

STATIC CONST LOOKUP_CASE  mLookupCases[] = {
  //
  // The SKU 5 table comes first and shadows the all-SKU table.
  //
  { "A/BootMode",      &gTestNamespaceA,       TEST_UTF16 ("BootMode"),      EFI_SUCCESS,   TEST_STRING_VALUE ("Fast") },
  { "A/PxeBoot",       &gTestNamespaceA,       TEST_UTF16 ("PxeBoot"),       EFI_SUCCESS,   TEST_STRING_VALUE ("Disabled") },
  //
  // The SKU 6 table is passed over; the all-SKU table answers.
  //
  { "A/Turbo",         &gTestNamespaceA,       TEST_UTF16 ("Turbo"),         EFI_SUCCESS,   TEST_STRING_VALUE ("Auto") },
  { "B/Turbo",         &gTestNamespaceB,       TEST_UTF16 ("Turbo"),         EFI_SUCCESS,   TEST_STRING_VALUE ("On") },
  { "B/Blob",          &gTestNamespaceB,       TEST_UTF16 ("Blob"),          EFI_SUCCESS,   mBlob,                   (UINT16)sizeof (mBlob) },
  //
  // A zero-byte value: the firmware's pool hands out a buffer for 0 bytes.
  //
  { "A/EmptyValue",    &gTestNamespaceA,       TEST_UTF16 ("EmptyValue"),    EFI_SUCCESS,   TEST_UTF16 (""),         0 },
  //
  // Not a listed product: the table's value stands.
  //
  { "A/CECriticalSEL", &gTestNamespaceA,       TEST_UTF16 ("CECriticalSEL"), EFI_SUCCESS,   TEST_STRING_VALUE ("Disabled") },
  { "B/BootMode",      &gTestNamespaceB,       TEST_UTF16 ("BootMode"),      EFI_NOT_FOUND, NULL,                    0 },
  { "A/bootmode",      &gTestNamespaceA,       TEST_UTF16 ("bootmode"),      EFI_NOT_FOUND, NULL,                    0 },
  { "A/BootModeX",     &gTestNamespaceA,       TEST_UTF16 ("BootModeX"),     EFI_NOT_FOUND, NULL,                    0 },
  { "A/Hidden",        &gTestNamespaceA,       TEST_UTF16 ("Hidden"),        EFI_NOT_FOUND, NULL,                    0 },
  { "Unknown/BootMode", &gTestNamespaceUnknown, TEST_UTF16 ("BootMode"),     EFI_NOT_FOUND, NULL,                    0 }
};

STATIC CONST LOOKUP_CASE  mBeforeTableCases[] = {
  { "no-table:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mVersion2Cases[] = {
  { "version-2:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_INCOMPATIBLE_VERSION, NULL, 0 },
  { "version-2:B/Turbo",    &gTestNamespaceB, TEST_UTF16 ("Turbo"),    EFI_INCOMPATIBLE_VERSION, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mReplacedCases[] = {
  { "replaced:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_SUCCESS,   TEST_STRING_VALUE ("Replaced") },
  { "replaced:A/Turbo",    &gTestNamespaceA, TEST_UTF16 ("Turbo"),    EFI_NOT_FOUND, NULL, 0 }
};

STATIC CONST LOOKUP_CASE  mWithdrawnCases[] = {
  { "withdrawn:A/BootMode", &gTestNamespaceA, TEST_UTF16 ("BootMode"), EFI_NOT_FOUND, NULL, 0 }
};

/**
  Call GetDefaultValue with each pointer argument NULL in turn.

  @param[in] Lookup  The lookup protocol.
**/
STATIC
VOID
CheckNullArguments (
  IN PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup
  )
{
  UINT16  Size;
  VOID    *Value;

  MarkStep ("null:namespace");
  CheckStatus (
    "null:namespace",
    Lookup->GetDefaultValue (Lookup, NULL, TEST_UTF16 ("BootMode"), &Size, &Value),
    EFI_INVALID_PARAMETER
    );
  MarkStep ("null:name");
  CheckStatus ("null:name", Lookup->GetDefaultValue (Lookup, &gTestNamespaceA, NULL, &Size, &Value), EFI_INVALID_PARAMETER);
  MarkStep ("null:size");
  CheckStatus (
    "null:size",
    Lookup->GetDefaultValue (Lookup, &gTestNamespaceA, TEST_UTF16 ("BootMode"), NULL, &Value),
    EFI_INVALID_PARAMETER
    );
  MarkStep ("null:value");
  CheckStatus (
    "null:value",
    Lookup->GetDefaultValue (Lookup, &gTestNamespaceA, TEST_UTF16 ("BootMode"), &Size, NULL),
    EFI_INVALID_PARAMETER
    );
}

/**
  Check that every answer is a private copy: changing one answer changes
  neither the table nor the next answer.

  @param[in] Lookup  The lookup protocol.
**/
STATIC
VOID
CheckAnswersArePrivateCopies (
  IN PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup
  )
{
  UINT16      FirstSize;
  UINT16      SecondSize;
  VOID        *First;
  VOID        *Second;
  EFI_STATUS  Status;

  MarkStep ("private-copies");
  First  = NULL;
  Second = NULL;
  Status = Lookup->GetDefaultValue (Lookup, &gTestNamespaceA, TEST_UTF16 ("BootMode"), &FirstSize, &First);
  if (!CheckStatus ("private-copies:first", Status, EFI_SUCCESS)) {
    return;
  }

  SetMem (First, FirstSize, 0x5A);
  Status = Lookup->GetDefaultValue (Lookup, &gTestNamespaceA, TEST_UTF16 ("BootMode"), &SecondSize, &Second);
  if (CheckStatus ("private-copies:second", Status, EFI_SUCCESS)) {
    Check (
      (Second != First) && (SecondSize == sizeof (u"Fast")) && (CompareMem (Second, u"Fast", sizeof (u"Fast")) == 0),
      "private-copies:second-unchanged",
      "second answer at %p (first at %p), size %d",
      Second,
      First,
      (INT32)SecondSize
      );
    gBS->FreePool (Second);
  }

  gBS->FreePool (First);
}

/**
  Run the lookups before a table, with the table, with its Version 2 twin,
  with a replacement, and after the withdrawal.
**/
///
/// A value check's details, and how they must read.
///
typedef struct {
  CONST CHAR8    *Name;
  UINT16         Size;
  CONST VOID     *Value;
  CONST CHAR8    *Expected;
} VALUE_REPORT_CASE;

//
// Two characters and no terminator.
//
STATIC CONST CHAR16  mUnterminatedValue[] = { L'A', L'B' };

STATIC CONST VALUE_REPORT_CASE  mValueReportCases[] = {
  { "report:terminated",   16,     TEST_UTF16 ("Enabled"), "size 16 (expected 16), value \"Enabled\""  },
  { "report:unterminated", 4,      mUnterminatedValue,     "size 4 (expected 16), value \"AB\""        },
  { "report:no-value",     0xA5A5, NULL,                   "size 42405 (expected 16), value \"\""      }
};

/**
  Check that a wrong value is reported as the driver prints its value lines:
  a string value shows without padding, an unterminated one shows its bytes
  only, and no value shows as empty.
**/
STATIC
VOID
CheckValueReports (
  VOID
  )
{
  UINTN  Index;
  CHAR8  Details[CHECK_DETAILS_LENGTH];

  for (Index = 0; Index < ARRAY_SIZE (mValueReportCases); Index++) {
    FormatValueMismatch (Details, sizeof (Details), mValueReportCases[Index].Size, 16, mValueReportCases[Index].Value);
    Check (AsciiEqual (Details, mValueReportCases[Index].Expected), mValueReportCases[Index].Name, "reads %a", Details);
  }
}

VOID
RunLookupScenario (
  VOID
  )
{
  EFI_HANDLE                           DriverImage;
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup;

  CheckValueReports ();
  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix test bench"), 5), EFI_SUCCESS);
  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  MarkStep ("signal");
  CheckStatus ("signal", SignalPublishGroup (), EFI_SUCCESS);
  Lookup = LocateLookupProtocol ();
  if (!Check (Lookup != NULL, "lookup-protocol-published", "lookup protocol not installed after the signal")) {
    return;
  }

  RunLookupCases (mBeforeTableCases, ARRAY_SIZE (mBeforeTableCases));

  RegisterTableChecked ("register-lookup-table", &gLookupTable);
  RunLookupCases (mLookupCases, ARRAY_SIZE (mLookupCases));
  CheckNullArguments (Lookup);
  CheckAnswersArePrivateCopies (Lookup);

  RegisterTableChecked ("register-version-2-table", &gLookupTableVersion2);
  RunLookupCases (mVersion2Cases, ARRAY_SIZE (mVersion2Cases));

  RegisterTableChecked ("register-replacement-table", &gReplacementTable);
  RunLookupCases (mReplacedCases, ARRAY_SIZE (mReplacedCases));

  RegisterTableChecked ("withdraw-table", NULL);
  RunLookupCases (mWithdrawnCases, ARRAY_SIZE (mWithdrawnCases));
}
