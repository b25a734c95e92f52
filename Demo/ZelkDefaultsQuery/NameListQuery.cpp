/** @file
  ZelkDefaultsQuery -f NAMES-FILE: every name of a names file asked in one
  run, and the answers printed as the answer file that `zelk-defaults verify`
  holds to the table (its format: Tools/ZelkDefaults/src/FirmwareAnswers.h).

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ZelkDefaultsQuery.h"

///
/// A names line: the GUID, one blank, then the name.
///
#define NAME_OFFSET  37

///
/// The fixed part of an answer line: "zelk-answer ", the GUID, the status in
/// hex, the size and the blanks between them, with room to spare.
///
#define ANSWER_LINE_FIXED_LENGTH  96

/**
  Write a line to the console, which the Shell's > sends to a file. Print
  would cut a line longer than its buffer; a value may be 65,535 bytes.

  @param[in] Line  The line, NUL-terminated.
**/
STATIC
VOID
OutputLine (
  IN CHAR16  *Line
  )
{
  gST->ConOut->OutputString (gST->ConOut, Line);
}

/**
  Read the whole names file as characters: UTF-16LE when it starts with a
  byte-order mark (the Shell's editor writes that), otherwise one byte each.

  @param[in]  FileName  The file, as the Shell names files.
  @param[out] Text      Receives the characters, in pool the caller frees.
  @param[out] Length    Receives their count.

  @retval EFI_SUCCESS           The file is read.
  @retval EFI_NOT_FOUND         The Shell or the file cannot be opened.
  @retval EFI_OUT_OF_RESOURCES  The pool has no room for it.
  @return                       The Shell's status for a failed read.
**/
STATIC
EFI_STATUS
ReadNamesFile (
  IN  CONST CHAR16  *FileName,
  OUT CHAR16        **Text,
  OUT UINTN         *Length
  )
{
  EFI_STATUS          Status;
  EFI_SHELL_PROTOCOL  *Shell;
  SHELL_FILE_HANDLE   Handle;
  UINT64              FileSize;
  UINTN               ReadSize;
  UINT8               *Bytes;
  UINTN               Index;
  BOOLEAN             Utf16;

  *Text   = NULL;
  *Length = 0;
  Utf16   = FALSE;
  Status  = gBS->LocateProtocol (&gEfiShellProtocolGuid, NULL, (VOID **)&Shell);
  if (EFI_ERROR (Status)) {
    return EFI_NOT_FOUND;
  }

  Status = Shell->OpenFileByName (FileName, &Handle, EFI_FILE_MODE_READ);
  if (EFI_ERROR (Status)) {
    return EFI_NOT_FOUND;
  }

  Status = Shell->GetFileSize (Handle, &FileSize);
  if (!EFI_ERROR (Status) && (FileSize >= MAX_UINTN / 2)) {
    Status = EFI_OUT_OF_RESOURCES;
  }

  Bytes = NULL;
  if (!EFI_ERROR (Status)) {
    Status = gBS->AllocatePool (EfiBootServicesData, (UINTN)FileSize + 1, (VOID **)&Bytes);
  }

  ReadSize = (UINTN)FileSize;
  if (!EFI_ERROR (Status)) {
    Status = Shell->ReadFile (Handle, &ReadSize, Bytes);
  }

  Shell->CloseFile (Handle);
  if (!EFI_ERROR (Status)) {
    Utf16   = (ReadSize >= 2) && (Bytes[0] == 0xFF) && (Bytes[1] == 0xFE);
    *Length = Utf16 ? (ReadSize - 2) / sizeof (CHAR16) : ReadSize;
    Status  = gBS->AllocatePool (EfiBootServicesData, (*Length + 1) * sizeof (CHAR16), (VOID **)Text);
  }

  if (!EFI_ERROR (Status)) {
    for (Index = 0; Index < *Length; Index++) {
      (*Text)[Index] = Utf16 ? (CHAR16)(Bytes[2 + 2 * Index] | (Bytes[3 + 2 * Index] << 8)) : (CHAR16)Bytes[Index];
    }

    (*Text)[*Length] = 0;
  }

  if (Bytes != NULL) {
    gBS->FreePool (Bytes);
  }

  return Status;
}

/**
  Print the platform the firmware reports now, as the answer file's second
  line. The driver read its SKU at its own entry: when the two differ (the
  driver was dispatched before the platform's module), the answers show it.
**/
STATIC
VOID
PrintPlatform (
  VOID
  )
{
  EFI_STATUS              Status;
  PLATFORM_INFO_PROTOCOL  *PlatformInfo;
  PLATFORM_INFO           *Info;
  CHAR16                  *Line;
  UINTN                   Position;
  UINTN                   Length;

  Info   = NULL;
  Status = gBS->LocateProtocol (&gZelkPlatformInfoProtocolGuid, NULL, (VOID **)&PlatformInfo);
  if (!EFI_ERROR (Status)) {
    Status = PlatformInfo->GetPlatformInfo (&Info);
  }

  if (EFI_ERROR (Status) || (Info == NULL)) {
    Print (QUERY_UTF16 ("zelk-platform none\r\n"));
    return;
  }

  if (Info->ProductName == NULL) {
    Print (QUERY_UTF16 ("zelk-platform sku 0x%x no-product\r\n"), (UINT32)Info->SkuId);
    return;
  }

  for (Length = 0; Info->ProductName[Length] != 0; Length++) {
  }

  Status = gBS->AllocatePool (
                  EfiBootServicesData,
                  (ANSWER_LINE_FIXED_LENGTH + QUERY_ESCAPED_UNIT_LENGTH * Length) * sizeof (CHAR16),
                  (VOID **)&Line
                  );
  if (EFI_ERROR (Status)) {
    Print (QUERY_UTF16 ("ZelkDefaultsQuery: no pool for the product name (%r)\r\n"), Status);
    return;
  }

  Position  = UnicodeSPrint (Line, ANSWER_LINE_FIXED_LENGTH * sizeof (CHAR16), QUERY_UTF16 ("zelk-platform sku 0x%x product "), (UINT32)Info->SkuId);
  Position += QueryEscapeName (Info->ProductName, &Line[Position]);
  Line[Position++] = '\r';
  Line[Position++] = '\n';
  Line[Position]   = 0;
  OutputLine (Line);
  gBS->FreePool (Line);
}

/**
  Ask for one name and print its answer line.

  @param[in] Lookup     The lookup protocol.
  @param[in] Namespace  The namespace.
  @param[in] Name       The name, NUL-terminated.

  @retval EFI_SUCCESS           The answer is printed, whatever its status.
  @retval EFI_OUT_OF_RESOURCES  The pool has no room for the line.
**/
STATIC
EFI_STATUS
AskAndPrint (
  IN PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup,
  IN EFI_GUID                             *Namespace,
  IN CONST CHAR16                         *Name
  )
{
  STATIC CONST CHAR8  HexDigits[] = "0123456789ABCDEF";
  EFI_STATUS          Status;
  EFI_STATUS          AllocationStatus;
  UINT16              Size;
  VOID                *Value;
  CONST UINT8         *Bytes;
  CHAR16              *Line;
  UINTN               Length;
  UINTN               Position;
  UINTN               Index;

  Value  = NULL;
  Size   = 0;
  Status = Lookup->GetDefaultValue (Lookup, Namespace, Name, &Size, &Value);
  if (Status != EFI_SUCCESS) {
    Size = 0;
  }

  for (Length = 0; Name[Length] != 0; Length++) {
  }

  AllocationStatus = gBS->AllocatePool (
                            EfiBootServicesData,
                            (ANSWER_LINE_FIXED_LENGTH + 2 * (UINTN)Size + QUERY_ESCAPED_UNIT_LENGTH * Length) * sizeof (CHAR16),
                            (VOID **)&Line
                            );
  if (EFI_ERROR (AllocationStatus)) {
    if (Status == EFI_SUCCESS) {
      gBS->FreePool (Value);
    }

    return AllocationStatus;
  }

  Position = UnicodeSPrint (Line, ANSWER_LINE_FIXED_LENGTH * sizeof (CHAR16), QUERY_UTF16 ("zelk-answer %g 0x%lx "), Namespace, (UINT64)Status);
  if (Status != EFI_SUCCESS) {
    Position += UnicodeSPrint (&Line[Position], 8 * sizeof (CHAR16), QUERY_UTF16 ("- - "));
  } else {
    Position += UnicodeSPrint (&Line[Position], 8 * sizeof (CHAR16), QUERY_UTF16 ("%d "), (INT32)Size);
    Bytes     = (CONST UINT8 *)Value;
    for (Index = 0; Index < Size; Index++) {
      Line[Position++] = (CHAR16)HexDigits[Bytes[Index] >> 4];
      Line[Position++] = (CHAR16)HexDigits[Bytes[Index] & 0xF];
    }

    if (Size == 0) {
      Line[Position++] = '-';
    }

    Line[Position++] = ' ';
    //
    // The answer is ours: a boot-services pool buffer.
    //
    gBS->FreePool (Value);
  }

  Position        += QueryEscapeName (Name, &Line[Position]);
  Line[Position++] = '\r';
  Line[Position++] = '\n';
  Line[Position]   = 0;
  OutputLine (Line);
  gBS->FreePool (Line);
  return EFI_SUCCESS;
}

/**
  Go through the names file's lines: check each, and ask for each name
  when a lookup protocol is given.

  @param[in]  Text      The file's characters.
  @param[in]  Length    Their count.
  @param[in]  FileName  The file's name, for messages.
  @param[in]  Lookup    The lookup protocol, or NULL to check only.
  @param[in]  Name      Room for a decoded name: Length + 1 characters.
  @param[out] Count     Receives the number of names.

  @retval EFI_SUCCESS            Every line is a comment, empty or a name.
  @retval EFI_INVALID_PARAMETER  A line is none of these; it is named.
  @retval EFI_OUT_OF_RESOURCES   The pool has no room for an answer line.
**/
STATIC
EFI_STATUS
ForEachName (
  IN  CONST CHAR16                         *Text,
  IN  UINTN                                Length,
  IN  CONST CHAR16                         *FileName,
  IN  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup OPTIONAL,
  IN  CHAR16                               *Name,
  OUT UINTN                                *Count
  )
{
  EFI_STATUS  Status;
  EFI_GUID    Namespace;
  UINTN       Start;
  UINTN       End;
  UINTN       LineEnd;
  UINTN       LineNumber;

  *Count     = 0;
  LineNumber = 0;
  for (Start = 0; Start < Length; Start = End + 1) {
    for (End = Start; (End < Length) && (Text[End] != '\n'); End++) {
    }

    LineNumber++;
    LineEnd = End;
    if ((LineEnd > Start) && (Text[LineEnd - 1] == '\r')) {
      LineEnd--;
    }

    if ((LineEnd == Start) || (Text[Start] == '#')) {
      continue;
    }

    if ((LineEnd - Start <= NAME_OFFSET) ||
        !QueryParseGuid (&Text[Start], ' ', &Namespace) ||
        !QueryUnescapeName (&Text[Start + NAME_OFFSET], LineEnd - Start - NAME_OFFSET, Name))
    {
      Print (QUERY_UTF16 ("ZelkDefaultsQuery: %s line %d is not NAMESPACE-GUID NAME (\\\\ and \\uXXXX escapes, ASCII)\r\n"), FileName, (INT32)LineNumber);
      return EFI_INVALID_PARAMETER;
    }

    if (Lookup != NULL) {
      Status = AskAndPrint (Lookup, &Namespace, Name);
      if (EFI_ERROR (Status)) {
        Print (QUERY_UTF16 ("ZelkDefaultsQuery: no pool for the answer of line %d (%r)\r\n"), (INT32)LineNumber, Status);
        return Status;
      }
    }

    (*Count)++;
  }

  return EFI_SUCCESS;
}

/**
  Ask the lookup protocol for every name of a names file and print the
  answer file: the platform the firmware reports, one line per answer and a
  closing count.

  @param[in] Lookup    The lookup protocol.
  @param[in] FileName  The names file, as the Shell names files.

  @retval EFI_SUCCESS            Every name was asked (whatever the answers).
  @retval EFI_INVALID_PARAMETER  The file holds a malformed line; nothing asked.
  @retval EFI_NOT_FOUND          The file cannot be read.
  @retval EFI_OUT_OF_RESOURCES   The pool has no room for the file or a line.
**/
EFI_STATUS
QueryNameList (
  IN PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup,
  IN CONST CHAR16                         *FileName
  )
{
  EFI_STATUS  Status;
  CHAR16      *Text;
  CHAR16      *Name;
  UINTN       Length;
  UINTN       Count;

  //
  // Set before the call: a compiler cannot tell that a failed read is
  // returned before either is used.
  //
  Text   = NULL;
  Length = 0;
  Status = ReadNamesFile (FileName, &Text, &Length);
  if (EFI_ERROR (Status)) {
    Print (QUERY_UTF16 ("ZelkDefaultsQuery: cannot read the names file %s (%r)\r\n"), FileName, Status);
    return Status;
  }

  Status = gBS->AllocatePool (EfiBootServicesData, (Length + 1) * sizeof (CHAR16), (VOID **)&Name);
  if (EFI_ERROR (Status)) {
    gBS->FreePool (Text);
    Print (QUERY_UTF16 ("ZelkDefaultsQuery: no pool for the names (%r)\r\n"), Status);
    return Status;
  }

  //
  // A malformed file asks nothing: the answer file is whole or not there.
  //
  Status = ForEachName (Text, Length, FileName, NULL, Name, &Count);
  if (!EFI_ERROR (Status)) {
    Print (QUERY_UTF16 ("zelk-answers 1\r\n"));
    PrintPlatform ();
    Status = ForEachName (Text, Length, FileName, Lookup, Name, &Count);
  }

  if (!EFI_ERROR (Status)) {
    Print (QUERY_UTF16 ("zelk-answers-end %d\r\n"), (INT32)Count);
  }

  gBS->FreePool (Name);
  gBS->FreePool (Text);
  return Status;
}
