/** @file
  ZelkDefaultsQuery: a UEFI Shell command that asks the platform attribute
  defaults driver for defaults and prints the answers.

    ZelkDefaultsQuery NAMESPACE-GUID ATTRIBUTE-NAME
    ZelkDefaultsQuery -f NAMES-FILE

  For one name it prints the status, the size and the value: as text when
  the value is a NUL-terminated UTF-16 string, as hex bytes otherwise. With
  -f it asks for every name of a names file (`zelk-defaults report
  --names-file` writes one) and prints the answer file that `zelk-defaults
  verify` holds to the table (NameListQuery.cpp). It is also the shape of any
  consumer: locate the lookup protocol, call GetDefaultValue, own and free
  the answer.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ZelkDefaultsQuery.h"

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
  Print (QUERY_UTF16 ("       ZelkDefaultsQuery -f NAMES-FILE  (every name of the file, as zelk-defaults verify reads them)\n"));
  Print (QUERY_UTF16 ("  e.g. ZelkDefaultsQuery 3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36 Turbo\n"));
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
  @retval EFI_INVALID_PARAMETER  The command line or the names file is wrong;
                                 usage printed, or the line named.
  @retval EFI_NOT_FOUND          The lookup protocol is not installed, or the
                                 names file cannot be read.
  @retval EFI_OUT_OF_RESOURCES   The pool has no room for the names file.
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

  if (StrCmp (ShellParameters->Argv[1], QUERY_UTF16 ("-f")) == 0) {
    Status = gBS->LocateProtocol (&gZelkPlatformDefaultAttributeProtocolGuid, NULL, (VOID **)&Lookup);
    if (EFI_ERROR (Status)) {
      Print (QUERY_UTF16 ("ZelkDefaultsQuery: the lookup protocol is not installed (%r)\n"), Status);
      return EFI_NOT_FOUND;
    }

    return QueryNameList (Lookup, ShellParameters->Argv[2]);
  }

  if (!QueryParseGuid (ShellParameters->Argv[1], 0, &Namespace)) {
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
