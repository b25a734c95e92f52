/** @file
  ZelkDefaultsQuery: a UEFI Shell command that asks the platform attribute
  defaults driver for one attribute's default and prints the answer.

    ZelkDefaultsQuery NAMESPACE-GUID ATTRIBUTE-NAME

  It prints the status, the size and the value: as text when the value is a
  NUL-terminated UTF-16 string, as hex bytes otherwise. It is also the shape
  of any consumer: locate the lookup protocol, call GetDefaultValue, own and
  free the answer.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Library/UefiLib.h>
#include <Protocol/ShellParameters.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
}

//
// u"" literals are char16_t in C++, while CHAR16 is a 16-bit integer type.
//
#define QUERY_UTF16(Literal)  ((CONST CHAR16 *)(u"" Literal))

/**
  Print how to call the command.
**/
STATIC
VOID
PrintUsage (
  VOID
  )
{
  Print (QUERY_UTF16 ("usage: ZelkDefaultsQuery NAMESPACE-GUID ATTRIBUTE-NAME\n"));
  Print (QUERY_UTF16 ("  e.g. ZelkDefaultsQuery 3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36 Turbo\n"));
}

/**
  Read Count hex digits as a number.

  @param[in]  Text   The digits.
  @param[in]  Count  How many digits to read.
  @param[out] Value  Receives the number.

  @retval TRUE   The Count characters are all hex digits.
  @retval FALSE  One of them is not.
**/
STATIC
BOOLEAN
ParseHexDigits (
  IN  CONST CHAR16  *Text,
  IN  UINTN         Count,
  OUT UINT64        *Value
  )
{
  UINTN   Index;
  CHAR16  Character;
  UINT64  Digit;

  *Value = 0;
  for (Index = 0; Index < Count; Index++) {
    Character = Text[Index];
    if ((Character >= '0') && (Character <= '9')) {
      Digit = (UINT64)(Character - '0');
    } else if ((Character >= 'a') && (Character <= 'f')) {
      Digit = (UINT64)(Character - 'a' + 10);
    } else if ((Character >= 'A') && (Character <= 'F')) {
      Digit = (UINT64)(Character - 'A' + 10);
    } else {
      return FALSE;
    }

    *Value = (*Value << 4) | Digit;
  }

  return TRUE;
}

/**
  Read a GUID written as 8-4-4-4-12 hex digits, as the Shell and %g print it.

  @param[in]  Text  The GUID as typed.
  @param[out] Guid  Receives the GUID.

  @retval TRUE   Text is a GUID.
  @retval FALSE  Text is not.
**/
STATIC
BOOLEAN
ParseGuid (
  IN  CONST CHAR16  *Text,
  OUT EFI_GUID      *Guid
  )
{
  STATIC CONST UINT8  FieldLengths[] = { 8, 4, 4, 4, 12 };
  UINT64              Fields[ARRAY_SIZE (FieldLengths)];
  UINTN               Field;
  UINTN               Index;

  for (Field = 0; Field < ARRAY_SIZE (FieldLengths); Field++) {
    if (!ParseHexDigits (Text, FieldLengths[Field], &Fields[Field])) {
      return FALSE;
    }

    Text += FieldLengths[Field];
    if (*Text != ((Field + 1 < ARRAY_SIZE (FieldLengths)) ? '-' : 0)) {
      return FALSE;
    }

    Text++;
  }

  Guid->Data1    = (UINT32)Fields[0];
  Guid->Data2    = (UINT16)Fields[1];
  Guid->Data3    = (UINT16)Fields[2];
  Guid->Data4[0] = (UINT8)(Fields[3] >> 8);
  Guid->Data4[1] = (UINT8)Fields[3];
  for (Index = 0; Index < 6; Index++) {
    Guid->Data4[2 + Index] = (UINT8)(Fields[4] >> (8 * (5 - Index)));
  }

  return TRUE;
}

/**
  Tell whether a value is a NUL-terminated UTF-16 string of printable
  characters: an even size, one NUL at its very end and none before.

  @param[in] Value  The value.
  @param[in] Size   Its size in bytes.

  @retval TRUE   The value prints as text.
  @retval FALSE  The value prints as bytes.
**/
STATIC
BOOLEAN
IsPrintableString (
  IN CONST VOID  *Value,
  IN UINT16      Size
  )
{
  CONST CHAR16  *Characters;
  UINTN         Count;
  UINTN         Index;

  if ((Size < sizeof (CHAR16)) || ((Size % sizeof (CHAR16)) != 0)) {
    return FALSE;
  }

  Characters = (CONST CHAR16 *)Value;
  Count      = Size / sizeof (CHAR16);
  if (Characters[Count - 1] != 0) {
    return FALSE;
  }

  for (Index = 0; Index + 1 < Count; Index++) {
    if (Characters[Index] < 0x20) {
      return FALSE;
    }
  }

  return TRUE;
}

/**
  Print a value as text or as hex bytes.

  @param[in] Value  The value.
  @param[in] Size   Its size in bytes.
**/
STATIC
VOID
PrintValue (
  IN CONST VOID  *Value,
  IN UINT16      Size
  )
{
  CONST UINT8  *Bytes;
  UINTN        Index;

  if (IsPrintableString (Value, Size)) {
    Print (QUERY_UTF16 ("  Value:  \"%s\"\n"), (CONST CHAR16 *)Value);
    return;
  }

  Print (QUERY_UTF16 ("  Value: "));
  Bytes = (CONST UINT8 *)Value;
  for (Index = 0; Index < Size; Index++) {
    Print (QUERY_UTF16 (" %02x"), Bytes[Index]);
  }

  Print (QUERY_UTF16 ("%s\n"), (Size == 0) ? QUERY_UTF16 (" (no bytes)") : QUERY_UTF16 (" (bytes)"));
}

/**
  Ask for one attribute's default and print the answer.

  @param[in] ImageHandle  This application's image handle.
  @param[in] SystemTable  The UEFI system table.

  @retval EFI_SUCCESS            The lookup answered (whatever its status).
  @retval EFI_INVALID_PARAMETER  The command line is wrong; usage printed.
  @retval EFI_NOT_FOUND          The lookup protocol is not installed.
**/
extern "C"
EFI_STATUS
EFIAPI
ZelkDefaultsQueryEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  EFI_STATUS                           Status;
  EFI_SHELL_PARAMETERS_PROTOCOL        *ShellParameters;
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup;
  EFI_GUID                             Namespace;
  CONST CHAR16                         *AttributeName;
  UINT16                               Size;
  VOID                                 *Value;

  (VOID)SystemTable;

  Status = gBS->HandleProtocol (ImageHandle, &gEfiShellParametersProtocolGuid, (VOID **)&ShellParameters);
  if (EFI_ERROR (Status)) {
    Print (QUERY_UTF16 ("ZelkDefaultsQuery: run me from the UEFI Shell\n"));
    PrintUsage ();
    return EFI_INVALID_PARAMETER;
  }

  if (ShellParameters->Argc != 3) {
    Print (QUERY_UTF16 ("ZelkDefaultsQuery: expected 2 arguments, got %d\n"), (INT32)(ShellParameters->Argc - 1));
    PrintUsage ();
    return EFI_INVALID_PARAMETER;
  }

  if (!ParseGuid (ShellParameters->Argv[1], &Namespace)) {
    Print (QUERY_UTF16 ("ZelkDefaultsQuery: \"%s\" is not a namespace GUID (8-4-4-4-12 hex digits)\n"), ShellParameters->Argv[1]);
    PrintUsage ();
    return EFI_INVALID_PARAMETER;
  }

  AttributeName = ShellParameters->Argv[2];

  Status = gBS->LocateProtocol (&gZelkPlatformDefaultAttributeProtocolGuid, NULL, (VOID **)&Lookup);
  if (EFI_ERROR (Status)) {
    Print (QUERY_UTF16 ("ZelkDefaultsQuery: the lookup protocol is not installed (%r)\n"), Status);
    return EFI_NOT_FOUND;
  }

  Value  = NULL;
  Size   = 0;
  Status = Lookup->GetDefaultValue (Lookup, &Namespace, AttributeName, &Size, &Value);
  Print (QUERY_UTF16 ("%g %s\n"), &Namespace, AttributeName);
  Print (QUERY_UTF16 ("  Status: %r\n"), Status);
  if (EFI_ERROR (Status)) {
    return EFI_SUCCESS;
  }

  Print (QUERY_UTF16 ("  Size:   %d bytes\n"), (INT32)Size);
  PrintValue (Value, Size);

  //
  // The answer is ours: a boot-services pool buffer.
  //
  gBS->FreePool (Value);
  return EFI_SUCCESS;
}
