/** @file
  Lookups as a consumer module makes them: locate the lookup protocol, ask,
  check the answer, free it with the boot-services pool free.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseMemoryLib.h>
#include <Library/PrintLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include "ZelkFirmwareTestApp.h"
}

//
// What the outputs hold before a lookup: a failed lookup must leave them so.
//
#define UNTOUCHED_SIZE  0xA5A5
STATIC UINT8  mUntouchedValue;

//
// The most characters of a value that a report line shows, as the driver's
// value lines: its debug library formats a message into 256 bytes.
//
#define REPORTED_VALUE_CHARACTERS  255

VOID
FormatValueMismatch (
  OUT CHAR8       *Details,
  IN  UINTN       DetailsSize,
  IN  UINT16      Size,
  IN  UINT16      ExpectedSize,
  IN  CONST VOID  *Value OPTIONAL
  )
{
  CHAR16  Text[REPORTED_VALUE_CHARACTERS + 1];
  UINTN   Length;

  //
  // A terminated copy of at most Size / 2 characters: "%.*s" cannot bound a
  // value, since the print library reads one character past the precision
  // and pads a shorter string to it.
  //
  Length = 0;
  if (Value != NULL) {
    Length = Size / sizeof (CHAR16);
    if (Length > REPORTED_VALUE_CHARACTERS) {
      Length = REPORTED_VALUE_CHARACTERS;
    }

    CopyMem (Text, Value, Length * sizeof (CHAR16));
  }

  Text[Length] = 0;
  AsciiSPrint (Details, DetailsSize, "size %d (expected %d), value \"%s\"", (INT32)Size, (INT32)ExpectedSize, Text);
}

/**
  Make one lookup and check its answer.

  @param[in] Lookup  The lookup protocol.
  @param[in] Case    The lookup and its expected answer.
**/
STATIC
VOID
RunLookupCase (
  IN PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup,
  IN CONST LOOKUP_CASE                    *Case
  )
{
  CHAR8       Name[CHECK_NAME_LENGTH];
  EFI_STATUS  Status;
  UINT16      Size;
  VOID        *Value;
  CHAR8       Details[CHECK_DETAILS_LENGTH];

  AsciiSPrint (Name, sizeof (Name), "lookup:%a", Case->Name);
  MarkStep (Name);

  Size   = UNTOUCHED_SIZE;
  Value  = &mUntouchedValue;
  Status = Lookup->GetDefaultValue (Lookup, Case->Namespace, Case->AttributeName, &Size, &Value);

  AsciiSPrint (Name, sizeof (Name), "lookup:%a:status", Case->Name);
  if (!CheckStatus (Name, Status, Case->Status)) {
    return;
  }

  if (EFI_ERROR (Status)) {
    AsciiSPrint (Name, sizeof (Name), "lookup:%a:outputs-untouched", Case->Name);
    Check ((Size == UNTOUCHED_SIZE) && (Value == &mUntouchedValue), Name, "size %d, value %p", (INT32)Size, Value);
    return;
  }

  AsciiSPrint (Name, sizeof (Name), "lookup:%a:value", Case->Name);
  FormatValueMismatch (Details, sizeof (Details), Size, Case->ValueSize, (Value == &mUntouchedValue) ? NULL : Value);
  Check (
    (Value != NULL) && (Value != &mUntouchedValue) && (Size == Case->ValueSize) &&
    (CompareMem (Value, Case->Value, Case->ValueSize) == 0),
    Name,
    "%a",
    Details
    );

  //
  // The answer is the caller's pool buffer: the firmware's pool must take it back.
  //
  if ((Value != NULL) && (Value != &mUntouchedValue)) {
    AsciiSPrint (Name, sizeof (Name), "lookup:%a:free-pool", Case->Name);
    CheckStatus (Name, gBS->FreePool (Value), EFI_SUCCESS);
  }
}

VOID
RunLookupCases (
  IN CONST LOOKUP_CASE  *Cases,
  IN UINTN              CaseCount
  )
{
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup;
  UINTN                                Index;

  Lookup = LocateLookupProtocol ();
  if (Lookup == NULL) {
    Check (FALSE, Cases[0].Name, "lookup protocol not installed");
    return;
  }

  for (Index = 0; Index < CaseCount; Index++) {
    RunLookupCase (Lookup, &Cases[Index]);
  }
}
