/** @file
  The texts ZelkDefaultsQuery reads and writes: GUIDs and escaped names.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ZelkDefaultsQuery.h"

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

  @param[in]  Text  The GUID as typed; the character after it must be End.
  @param[in]  End   The character that must follow the GUID.
  @param[out] Guid  Receives the GUID.

  @retval TRUE   Text starts with a GUID followed by End.
  @retval FALSE  It does not.
**/
BOOLEAN
QueryParseGuid (
  IN  CONST CHAR16  *Text,
  IN  CHAR16        End,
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
    if (*Text != ((Field + 1 < ARRAY_SIZE (FieldLengths)) ? '-' : End)) {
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
  Decode a name as the names file writes it: printable ASCII as it is, \\
  for a backslash and \uXXXX for any one UTF-16 code unit.

  @param[in]  Text    The written name.
  @param[in]  Length  Its length in characters.
  @param[out] Name    Receives the name and its terminator; room for
                      Length + 1 characters.

  @retval TRUE   The name is written as the file's rules allow.
  @retval FALSE  An escape is malformed, or a character is not printable ASCII.
**/
BOOLEAN
QueryUnescapeName (
  IN  CONST CHAR16  *Text,
  IN  UINTN         Length,
  OUT CHAR16        *Name
  )
{
  UINTN   Index;
  UINTN   Count;
  UINT64  Unit;

  Count = 0;
  for (Index = 0; Index < Length; Index++) {
    if ((Text[Index] < 0x20) || (Text[Index] >= 0x7F)) {
      return FALSE;
    }

    if (Text[Index] != '\\') {
      Name[Count++] = Text[Index];
      continue;
    }

    if ((Index + 1 < Length) && (Text[Index + 1] == '\\')) {
      Name[Count++] = '\\';
      Index++;
      continue;
    }

    if ((Index + 5 >= Length) || (Text[Index + 1] != 'u') || !ParseHexDigits (&Text[Index + 2], 4, &Unit)) {
      return FALSE;
    }

    Name[Count++] = (CHAR16)Unit;
    Index        += 5;
  }

  Name[Count] = 0;
  return TRUE;
}

/**
  Encode a name as the answer file writes it: printable ASCII as it is, \\
  for a backslash, \uXXXX for any other code unit and for a blank at the
  name's end.

  @param[in]  Name     The name, NUL-terminated.
  @param[out] Escaped  Receives the written name and its terminator; room
                       for QUERY_ESCAPED_UNIT_LENGTH characters per code unit
                       of Name, plus one.

  @return The length of the written name in characters.
**/
UINTN
QueryEscapeName (
  IN  CONST CHAR16  *Name,
  OUT CHAR16        *Escaped
  )
{
  STATIC CONST CHAR8  HexDigits[] = "0123456789ABCDEF";
  UINTN               Length;
  UINTN               Kept;
  UINTN               Index;
  UINTN               Count;
  INTN                Shift;

  for (Length = 0; Name[Length] != 0; Length++) {
  }

  //
  // Blanks at the end of a name would not survive an editor.
  //
  for (Kept = Length; (Kept > 0) && (Name[Kept - 1] == ' '); Kept--) {
  }

  Count = 0;
  for (Index = 0; Index < Length; Index++) {
    if (Name[Index] == '\\') {
      Escaped[Count++] = '\\';
      Escaped[Count++] = '\\';
    } else if ((Name[Index] >= 0x20) && (Name[Index] < 0x7F) && (Index < Kept)) {
      Escaped[Count++] = Name[Index];
    } else {
      Escaped[Count++] = '\\';
      Escaped[Count++] = 'u';
      for (Shift = 12; Shift >= 0; Shift -= 4) {
        Escaped[Count++] = (CHAR16)HexDigits[(Name[Index] >> Shift) & 0xF];
      }
    }
  }

  Escaped[Count] = 0;
  return Count;
}
