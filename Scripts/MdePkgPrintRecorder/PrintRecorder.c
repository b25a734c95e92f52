/** @file
  Runs print cases through the print library it is linked with and writes
  what each call returned and left in its buffer.

  Built for the host by Scripts/record-edk2-print-table.py against a real
  EDK II tree (MdePkg's BasePrintLib and the BaseLib pieces it calls); the
  script writes the cases to stdin and reads the results from stdout.

  One case per input line, fields separated by single spaces:
    FUNCTION SIZE BUFFER FORMAT ARGUMENT...
      FUNCTION  A (AsciiSPrint) or U (UnicodeSPrint)
      SIZE      BufferSize in bytes, decimal
      BUFFER    "buffer", or "null" for a NULL buffer
      FORMAT    the format's bytes in hexadecimal, terminator included, or
                "-" for a NULL format
      ARGUMENT  i:HEX (a 64-bit slot), n: (a NULL pointer) or
                p:OFFSET:HEX (a pointer to these bytes placed OFFSET bytes
                past an 8-byte boundary)
  One result per output line:
    RETURN ASSERTIONS HEX
  where HEX is the buffer (at most 4096 bytes of it) and 16 bytes after it,
  all filled with 0xA5 before the call.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <Base.h>
#include <Library/PrintLib.h>

#include "RecorderHost.h"

#define MAX_ARGUMENTS      12
#define MAX_LINE           65536
#define MAX_BUFFER_BYTES   4096
#define GUARD_BYTES        16
#define ARGUMENT_BYTES     4096

UINTN  gRecorderAssertions;

STATIC UINT8  mBuffer[MAX_BUFFER_BYTES + GUARD_BYTES] __attribute__ ((aligned (16)));
STATIC UINT8  mFormat[MAX_LINE] __attribute__ ((aligned (16)));
STATIC UINT8  mArguments[MAX_ARGUMENTS][ARGUMENT_BYTES + 8] __attribute__ ((aligned (16)));
STATIC CHAR8  mLine[MAX_LINE];

STATIC
INTN
HexDigit (
  CHAR8  Character
  )
{
  if ((Character >= '0') && (Character <= '9')) {
    return Character - '0';
  }

  if ((Character >= 'a') && (Character <= 'f')) {
    return Character - 'a' + 10;
  }

  if ((Character >= 'A') && (Character <= 'F')) {
    return Character - 'A' + 10;
  }

  return -1;
}

//
// Decodes hexadecimal text up to a space or the end into Bytes; returns the
// byte count and advances *Text.
//
STATIC
UINTN
DecodeHex (
  CHAR8  **Text,
  UINT8  *Bytes,
  UINTN  Capacity
  )
{
  UINTN  Count;

  for (Count = 0; (HexDigit ((*Text)[0]) >= 0) && (HexDigit ((*Text)[1]) >= 0); Count++) {
    if (Count == Capacity) {
      RecorderFail ("argument too long");
    }

    Bytes[Count] = (UINT8)(HexDigit ((*Text)[0]) * 16 + HexDigit ((*Text)[1]));
    *Text       += 2;
  }

  return Count;
}

STATIC
UINT64
DecodeNumber (
  CHAR8  **Text,
  UINT32  Radix
  )
{
  UINT64  Value;

  for (Value = 0; HexDigit (**Text) >= 0 && (UINT32)HexDigit (**Text) < Radix; (*Text)++) {
    Value = Value * Radix + (UINT64)HexDigit (**Text);
  }

  return Value;
}

STATIC
VOID
SkipSpace (
  CHAR8  **Text
  )
{
  while (**Text == ' ') {
    (*Text)++;
  }
}

STATIC
VOID
RunCase (
  CHAR8  *Text
  )
{
  CHAR8    Function;
  UINTN    Size;
  BOOLEAN  NullBuffer;
  BOOLEAN  NullFormat;
  UINT64   Slots[MAX_ARGUMENTS];
  UINTN    Count;
  UINTN    Offset;
  UINTN    Returned;
  UINTN    Shown;
  UINTN    Index;
  VOID     *Buffer;
  VOID     *Format;

  Function = *Text++;
  SkipSpace (&Text);
  Size = (UINTN)DecodeNumber (&Text, 10);
  SkipSpace (&Text);
  NullBuffer = (BOOLEAN)(Text[0] == 'n');
  while ((*Text != ' ') && (*Text != 0)) {
    Text++;
  }

  SkipSpace (&Text);
  NullFormat = (BOOLEAN)(Text[0] == '-');
  if (NullFormat) {
    Text++;
  } else {
    DecodeHex (&Text, mFormat, sizeof (mFormat));
  }

  for (Index = 0; Index < MAX_ARGUMENTS; Index++) {
    Slots[Index] = 0;
  }

  for (Count = 0; ; Count++) {
    SkipSpace (&Text);
    if ((*Text == 0) || (*Text == '\n')) {
      break;
    }

    if (Count == MAX_ARGUMENTS) {
      RecorderFail ("too many arguments");
    }

    if (Text[0] == 'i') {
      Text        += 2;
      Slots[Count] = DecodeNumber (&Text, 16);
    } else if (Text[0] == 'n') {
      Text        += 2;
      Slots[Count] = 0;
    } else if (Text[0] == 'p') {
      Text  += 2;
      Offset = (UINTN)DecodeNumber (&Text, 10);
      Text++;
      if (Offset > 7) {
        RecorderFail ("offset beyond 7");
      }

      DecodeHex (&Text, &mArguments[Count][Offset], ARGUMENT_BYTES);
      Slots[Count] = (UINT64)(UINTN)&mArguments[Count][Offset];
    } else {
      RecorderFail ("unknown argument kind");
    }
  }

  for (Index = 0; Index < sizeof (mBuffer); Index++) {
    mBuffer[Index] = 0xA5;
  }

  Buffer              = NullBuffer ? NULL : mBuffer;
  Format              = NullFormat ? NULL : mFormat;
  gRecorderAssertions = 0;
  if (Function == 'A') {
    Returned = AsciiSPrint (
                 (CHAR8 *)Buffer, Size, (CONST CHAR8 *)Format,
                 Slots[0], Slots[1], Slots[2], Slots[3], Slots[4], Slots[5],
                 Slots[6], Slots[7], Slots[8], Slots[9], Slots[10], Slots[11]
                 );
  } else if (Function == 'U') {
    Returned = UnicodeSPrint (
                 (CHAR16 *)Buffer, Size, (CONST CHAR16 *)Format,
                 Slots[0], Slots[1], Slots[2], Slots[3], Slots[4], Slots[5],
                 Slots[6], Slots[7], Slots[8], Slots[9], Slots[10], Slots[11]
                 );
  } else {
    RecorderFail ("unknown function");
    return;
  }

  Shown = ((Size < MAX_BUFFER_BYTES) ? Size : MAX_BUFFER_BYTES) + GUARD_BYTES;
  RecorderWriteResult (Returned, gRecorderAssertions, mBuffer, Shown);
}

int
main (
  void
  )
{
  while (RecorderReadLine (mLine, sizeof (mLine))) {
    RunCase (mLine);
  }

  return 0;
}
