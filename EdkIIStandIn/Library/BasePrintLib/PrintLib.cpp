/** @file
  Formatted output into bounded buffers: AsciiSPrint, AsciiVSPrint,
  UnicodeSPrint and UnicodeVSPrint, printing what MdePkg's BasePrintLib
  prints for the same format and arguments (the firmware scenarios compare
  the images' traces with those that MdePkg's own library prints in the host
  suites).

  One engine, a template over the output and the format character types,
  serves all four functions. It uses no C or C++ library: it builds for a
  freestanding firmware image.

  A conversion is '%', then any of these in any order, then its type:
    '-'          left-justify in the width;
    '+' and ' '  a '+' or a blank before a non-negative %d, %x, %X
                 (%u takes only the blank);
    ','          group the digits of %d and %u by three;
    '0'          before a width: pad numbers with zeros to it;
    digits, '*'  the width (a UINTN argument for '*'), or after '.' the
                 precision;
    'l', 'L'     %d, %u, %x and %X read a 64-bit argument (else an int).
  Every field is its text, at least precision characters long, then padded
  with blanks to the width. Without a precision a number has at least one
  digit and a string prints up to its NUL; the precision is the minimum
  number of digits of a number and, for every other type, both the most and
  the fewest characters: a shorter text is padded with blanks before it
  ("%.5s" of L"An2" gives "  An2"). A NULL string prints "<null string>" and
  is cut to the precision like any other.
  Types:
    %a  CHAR8 string; %s and %S CHAR16 string (in both kinds of function).
    %c  a CHAR16 character; the character 0 prints a blank.
    %d  signed, %u unsigned decimal.
    %x  upper-case hexadecimal; %X the same, padded with zeros to a width.
    %p  a pointer in upper-case hexadecimal, no leading zeros.
    %g  a GUID as 8-4-4-4-12 upper-case hexadecimal ("%.8g": Data1 only);
        NULL prints "<null guid>".
    %t  an EFI_TIME as "MM/DD/YYYY  HH:MM"; NULL prints "<null time>".
    %r  an EFI_STATUS as its text; a code without one prints its low 32
        bits as 8 hexadecimal digits.
  Any other character after the '%' (also '%' itself) prints as itself in
  the field; a format that ends inside a conversion prints only the field's
  blanks.

  "\n" and "\n\r" in the format print as "\r\n"; "\r\n" and a lone "\r" stay.
  A CHAR16 printed into an ASCII buffer keeps its low byte; a CHAR8 printed
  into a UTF-16 buffer is widened as an unsigned byte.

  BufferSize is in bytes, terminator included; a UTF-16 buffer holds
  BufferSize / 2 characters. The output is cut where the buffer ends and is
  always NUL-terminated; BufferSize 0 (or 1 for UTF-16) writes nothing. The
  return value is the number of characters written, terminator excluded.
  A NULL buffer or format with a nonzero size, a size or format longer than
  the library's maximum string length, or a UTF-16 buffer or format at an odd
  address is an assertion; the call then writes nothing and returns 0.

  Strings are read no further than their precision, and byte by byte: a
  value printed as text may be raw bytes at any address.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Base.h>
#include <Library/DebugLib.h>
#include <Library/PrintLib.h>
}

namespace {

//
// The longest string a print accepts, in characters: the default of the
// EDK II maximum string length settings, for both kinds of string.
//
constexpr UINTN  kMaxStringLength = 1000000;

//
// Room for 20 digits and their 6 group separators.
//
constexpr UINTN  kMaxNumberText = 27;

//
// The longest generated text: a GUID (36 characters) or a time of large
// fields.
//
constexpr UINTN  kMaxArgumentText = 40;

constexpr CHAR8  kHexDigits[] = "0123456789ABCDEF";

//
// The texts of %r, by code: warnings from 0 (success), errors from 1.
//
CONST CHAR8  *CONST  mWarningTexts[] = {
  "Success",
  "Warning Unknown Glyph",
  "Warning Delete Failure",
  "Warning Write Failure",
  "Warning Buffer Too Small",
  "Warning Stale Data",
  "Warning File System",
  "Warning Reset Required",
};

CONST CHAR8  *CONST  mErrorTexts[] = {
  "Load Error",
  "Invalid Parameter",
  "Unsupported",
  "Bad Buffer Size",
  "Buffer Too Small",
  "Not Ready",
  "Device Error",
  "Write Protected",
  "Out of Resources",
  "Volume Corrupt",
  "Volume Full",
  "No Media",
  "Media changed",
  "Not Found",
  "Access Denied",
  "No Response",
  "No mapping",
  "Time out",
  "Not started",
  "Already started",
  "Aborted",
  "ICMP Error",
  "TFTP Error",
  "Protocol Error",
  "Incompatible Version",
  "Security Violation",
  "CRC Error",
  "End of Media",
  "Reserved (29)",
  "Reserved (30)",
  "End of File",
  "Invalid Language",
  "Compromised Data",
  "IP Address Conflict",
  "HTTP Error",
};

//
// Code unit values of format characters, so that a signed CHAR8 compares
// like the unsigned CHAR16.
//
inline UINT32
CodeOf (
  CHAR8  Character
  )
{
  return (UINT8)Character;
}

inline UINT32
CodeOf (
  CHAR16  Character
  )
{
  return Character;
}

//
// A text to print: CHAR8 or CHAR16 characters, read byte by byte.
//
struct PRINT_TEXT {
  CONST UINT8    *Bytes;
  UINTN          CharSize;

  UINT32
  At (
    UINTN  Index
    ) const
  {
    CONST UINT8  *Character;

    Character = Bytes + Index * CharSize;
    return (CharSize == 1) ? Character[0] : (UINT32)(Character[0] | (Character[1] << 8));
  }

  //
  // The characters before the NUL, reading at most MaxLength of them: the
  // character at index MaxLength is never read.
  //
  UINTN
  Length (
    BOOLEAN  Bounded,
    UINTN    MaxLength
    ) const
  {
    UINTN  Count;

    for (Count = 0; (!Bounded || (Count < MaxLength)) && (At (Count) != 0); Count++) {
    }

    return Count;
  }
};

inline PRINT_TEXT
AsciiText (
  CONST CHAR8  *Text
  )
{
  return { (CONST UINT8 *)Text, 1 };
}

inline PRINT_TEXT
UnicodeText (
  CONST VOID  *Text
  )
{
  return { (CONST UINT8 *)Text, 2 };
}

//
// The output buffer, with room kept for the terminator.
//
template <typename OUT_CHAR>
struct PRINT_WRITER {
  OUT_CHAR    *Buffer;
  UINTN       Limit;      ///< Characters that may be written, terminator excluded.
  UINTN       Length;     ///< Characters written so far.

  BOOLEAN
  Full (
    ) const
  {
    return (BOOLEAN)(Length >= Limit);
  }

  //
  // A character code into the buffer: an ASCII buffer keeps its low byte.
  //
  VOID
  Put (
    UINT32  Code
    )
  {
    if (Length < Limit) {
      Buffer[Length++] = (OUT_CHAR)Code;
    }
  }

  //
  // Count copies of Character; a count that went below zero writes none.
  // Stops at the end of the buffer, so a huge width costs nothing.
  //
  VOID
  Repeat (
    CHAR8  Character,
    UINTN  Count
    )
  {
    for (INTN Index = 0; (Index < (INTN)Count) && (Length < Limit); Index++) {
      Buffer[Length++] = (OUT_CHAR)(UINT8)Character;
    }
  }
};

//
// What one conversion or literal prints, before padding.
//
struct PRINT_FIELD {
  BOOLEAN       LeftJustify;
  BOOLEAN       PadToWidth;
  BOOLEAN       HasPrecision;
  BOOLEAN       ZeroPad;       ///< A number: the precision pads with zeros, after the sign.
  CHAR8         Prefix;        ///< '-', '+', ' ' or none (0) before a number.
  UINTN         Width;
  UINTN         Precision;
  PRINT_TEXT    Text;
  UINTN         Count;         ///< Characters of Text to print (and the prefix, for a number).
};

template <typename OUT_CHAR>
VOID
PrintField (
  PRINT_WRITER<OUT_CHAR>  &Writer,
  PRINT_FIELD             &Field
  )
{
  UINTN  Index;

  if (Field.Precision < Field.Count) {
    Field.Precision = Field.Count;
  }

  if (Field.PadToWidth && !Field.LeftJustify) {
    Writer.Repeat (' ', Field.Width - Field.Precision);
  }

  if (Field.ZeroPad) {
    if (Field.Prefix != 0) {
      Writer.Put ((UINT8)Field.Prefix);
    }

    Writer.Repeat ('0', Field.Precision - Field.Count);
  } else {
    Writer.Repeat (' ', Field.Precision - Field.Count);
  }

  for (Index = (Field.Prefix != 0) ? 1 : 0; (Index < Field.Count) && !Writer.Full (); Index++) {
    Writer.Put (Field.Text.At ((Field.Prefix != 0) ? Index - 1 : Index));
  }

  if (Field.PadToWidth && Field.LeftJustify) {
    Writer.Repeat (' ', Field.Width - Field.Precision);
  }
}

//
// Appends Value in decimal, at least MinimumDigits digits, to Text at *Length.
//
VOID
AppendDecimal (
  CHAR8   *Text,
  UINTN   *Length,
  UINT32  Value,
  UINTN   MinimumDigits
  )
{
  CHAR8  Digits[10];
  UINTN  Count;

  Count = 0;
  do {
    Digits[Count++] = (CHAR8)('0' + Value % 10);
    Value          /= 10;
  } while (Value != 0);

  while (MinimumDigits > Count) {
    Text[(*Length)++] = '0';
    MinimumDigits--;
  }

  while (Count != 0) {
    Text[(*Length)++] = Digits[--Count];
  }
}

//
// Writes the Count lowest hexadecimal digits of Value to Text[0..Count).
//
VOID
PutHex (
  CHAR8   *Text,
  UINT64  Value,
  UINTN   Count
  )
{
  while (Count != 0) {
    Count--;
    Text[Count] = kHexDigits[Value & 0xF];
    Value     >>= 4;
  }
}

//
// The digits of Value in Radix into Text, most significant first, grouped by
// three with ',' when Grouped; returns their count.
//
UINTN
NumberToText (
  CHAR8   (&Text)[kMaxNumberText],
  UINT64  Value,
  UINT32  Radix,
  BOOLEAN Grouped
  )
{
  CHAR8  Reversed[kMaxNumberText];
  UINTN  Digits;
  UINTN  Length;

  Digits = 0;
  do {
    Reversed[Digits++] = kHexDigits[Value % Radix];
    Value             /= Radix;
  } while (Value != 0);

  Length = 0;
  while (Digits != 0) {
    Text[Length++] = Reversed[--Digits];
    if (Grouped && (Digits != 0) && (Digits % 3 == 0)) {
      Text[Length++] = ',';
    }
  }

  return Length;
}

//
// The 8-4-4-4-12 text of a GUID, read byte by byte: it may sit unaligned in
// a packed structure.
//
VOID
GuidToText (
  CHAR8        *Text,
  CONST UINT8  *Guid
  )
{
  PutHex (&Text[0], ((UINT32)Guid[3] << 24) | ((UINT32)Guid[2] << 16) | ((UINT32)Guid[1] << 8) | Guid[0], 8);
  Text[8] = '-';
  PutHex (&Text[9], ((UINT32)Guid[5] << 8) | Guid[4], 4);
  Text[13] = '-';
  PutHex (&Text[14], ((UINT32)Guid[7] << 8) | Guid[6], 4);
  Text[18] = '-';
  PutHex (&Text[19], ((UINT32)Guid[8] << 8) | Guid[9], 4);
  Text[23] = '-';
  for (UINTN Index = 0; Index < 6; Index++) {
    PutHex (&Text[24 + 2 * Index], Guid[10 + Index], 2);
  }

  Text[36] = 0;
}

//
// "MM/DD/YYYY  HH:MM" of an EFI_TIME (Year at byte 0, then one byte each for
// Month, Day, Hour and Minute).
//
VOID
TimeToText (
  CHAR8        *Text,
  CONST UINT8  *Time
  )
{
  UINTN  Length;

  Length = 0;
  AppendDecimal (Text, &Length, Time[2], 2);
  Text[Length++] = '/';
  AppendDecimal (Text, &Length, Time[3], 2);
  Text[Length++] = '/';
  AppendDecimal (Text, &Length, (UINT32)(Time[0] | (Time[1] << 8)), 4);
  Text[Length++] = ' ';
  Text[Length++] = ' ';
  AppendDecimal (Text, &Length, Time[4], 2);
  Text[Length++] = ':';
  AppendDecimal (Text, &Length, Time[5], 2);
  Text[Length] = 0;
}

//
// The text of %r, or NULL for a code without one.
//
CONST CHAR8 *
StatusToText (
  RETURN_STATUS  Status
  )
{
  if (RETURN_ERROR (Status)) {
    Status &= ~(RETURN_STATUS)MAX_BIT;
    return ((Status >= 1) && (Status <= ARRAY_SIZE (mErrorTexts))) ? mErrorTexts[Status - 1] : NULL;
  }

  return (Status < ARRAY_SIZE (mWarningTexts)) ? mWarningTexts[Status] : NULL;
}

//
// One pass over the format that handles each conversion where it is read: a
// single switch, long by nature, which handler tables would only scatter.
//
template <typename OUT_CHAR, typename FORMAT_CHAR>
UINTN
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
FormatToBuffer (
  OUT_CHAR           *StartOfBuffer,
  UINTN              BufferSize,
  CONST FORMAT_CHAR  *Format,
  // VA_ARG advances the list itself, so it cannot be a pointer to const.
  // NOLINTNEXTLINE(readability-non-const-parameter)
  VA_LIST            Marker
  )
{
  PRINT_WRITER<OUT_CHAR>  Writer;
  PRINT_FIELD             Field;
  PRINT_TEXT              FormatText;
  UINTN                   FormatLength;
  UINT32                  Code;
  UINT32                  Character;
  BOOLEAN                 Parsing;
  BOOLEAN                 Long;
  BOOLEAN                 Grouped;
  BOOLEAN                 PlusSign;
  BOOLEAN                 BlankSign;
  BOOLEAN                 ZeroFlag;
  UINTN                   Number;
  CHAR8                   Text[kMaxArgumentText];
  CHAR8                   Digits[kMaxNumberText];

  //
  // The characters of the argument of a one-character field: the code and a
  // NUL, as UTF-16.
  //
  UINT16                  Single[2];

  if (BufferSize != 0) {
    ASSERT (StartOfBuffer != NULL);
    if (StartOfBuffer == NULL) {
      return 0;
    }

    ASSERT (Format != NULL);
    if (Format == NULL) {
      return 0;
    }
  }

  ASSERT (BufferSize <= kMaxStringLength);
  if (BufferSize > kMaxStringLength) {
    return 0;
  }

  if (Format != NULL) {
    FormatText   = (sizeof (FORMAT_CHAR) == 1) ? AsciiText ((CONST CHAR8 *)Format) : UnicodeText (Format);
    FormatLength = FormatText.Length (TRUE, kMaxStringLength + 1);
    ASSERT (FormatLength <= kMaxStringLength);
    if (FormatLength > kMaxStringLength) {
      return 0;
    }
  }

  if (BufferSize == 0) {
    return 0;
  }

  Writer.Buffer = StartOfBuffer;
  Writer.Limit  = BufferSize - 1;
  Writer.Length = 0;

  for (Code = CodeOf (*Format); (Code != 0) && !Writer.Full (); Code = CodeOf (*++Format)) {
    if ((Code != '%') && (Code != '\r') && (Code != '\n')) {
      Writer.Put (Code);
      continue;
    }

    Field              = {};
    Field.Precision    = 1;
    Field.Text         = UnicodeText (Single);
    Long               = FALSE;
    Grouped            = FALSE;
    PlusSign           = FALSE;
    BlankSign          = FALSE;
    ZeroFlag           = FALSE;
    Character          = Code;

    if (Code == '%') {
      for (Parsing = TRUE; Parsing; ) {
        Code = CodeOf (*++Format);
        switch (Code) {
          case '.': Field.HasPrecision = TRUE;
            break;
          case '-': Field.LeftJustify = TRUE;
            break;
          case '+': PlusSign = TRUE;
            break;
          case ' ': BlankSign = TRUE;
            break;
          case ',': Grouped = TRUE;
            break;
          case 'l':
          case 'L': Long = TRUE;
            break;
          case '*':
            if (Field.HasPrecision) {
              Field.Precision = VA_ARG (Marker, UINTN);
            } else {
              Field.PadToWidth = TRUE;
              Field.Width      = VA_ARG (Marker, UINTN);
            }

            break;
          case '0':
          case '1':
          case '2':
          case '3':
          case '4':
          case '5':
          case '6':
          case '7':
          case '8':
          case '9':
            if ((Code == '0') && !Field.HasPrecision) {
              ZeroFlag = TRUE;
            }

            //
            // Digits accumulate modulo 2^64, as in EDK II.
            //
            for (Number = 0; (Code >= '0') && (Code <= '9'); Code = CodeOf (*++Format)) {
              Number = Number * 10 + (Code - '0');
            }

            Format--;
            if (Field.HasPrecision) {
              Field.Precision = Number;
            } else {
              Field.PadToWidth = TRUE;
              Field.Width      = Number;
            }

            break;
          case 0:
            //
            // The format ended inside the conversion: the NUL is read
            // again next, and the field prints nothing but its padding.
            //
            Format--;
            Field.Precision = 0;
            Parsing         = FALSE;
            break;
          default:
            Parsing = FALSE;
            break;
        }
      }

      Character = Code;
      switch (Code) {
        case 'p':
        case 'X':
        case 'x':
        case 'u':
        case 'd':
        {
          INT64    Value;
          UINT64   Magnitude;
          BOOLEAN  Hex = (BOOLEAN)((Code == 'p') || (Code == 'X') || (Code == 'x'));

          if (Code == 'p') {
            PlusSign  = FALSE;
            BlankSign = FALSE;
            Long      = TRUE;
          }

          if ((Code == 'p') || (Code == 'X')) {
            ZeroFlag = TRUE;
          }

          if (Code == 'u') {
            PlusSign = FALSE;
          }

          Value = Long ? VA_ARG (Marker, INT64) : (INT64)VA_ARG (Marker, int);
          Field.Prefix = PlusSign ? '+' : (BlankSign ? ' ' : '\0');
          if (Hex) {
            Grouped   = FALSE;
            Magnitude = (!Long && (Value < 0)) ? (UINT32)Value : (UINT64)Value;
          } else {
            if (Grouped) {
              ZeroFlag        = FALSE;
              Field.Precision = 1;
            }

            Magnitude = (UINT64)Value;
            if ((Code == 'd') && (Value < 0)) {
              Field.Prefix = '-';
              Magnitude    = 0 - Magnitude;
            } else if ((Code == 'u') && !Long) {
              Magnitude = (UINT32)Value;
            }
          }

          Field.Count = NumberToText (Digits, Magnitude, Hex ? 16 : 10, Grouped);
          if ((Magnitude == 0) && (Field.Precision == 0)) {
            Field.Count = 0;
          }

          Field.Text = AsciiText (Digits);
          if (Field.Prefix != 0) {
            Field.Count++;
            Field.Precision++;
          }

          Field.ZeroPad = TRUE;
          if (ZeroFlag && !Field.LeftJustify && Field.PadToWidth && !Field.HasPrecision) {
            Field.Precision = Field.Width;
          }

          PrintField (Writer, Field);
          continue;
        }

        case 's':
        case 'S':
        case 'a':
        {
          CONST VOID  *String = VA_ARG (Marker, CONST VOID *);

          if (String == NULL) {
            Field.Text = AsciiText ("<null string>");
          } else {
            Field.Text = (Code == 'a') ? AsciiText ((CONST CHAR8 *)String) : UnicodeText (String);
          }

          if (!Field.HasPrecision) {
            Field.Precision = 0;
          }

          break;
        }

        case 'c':
          Character = (UINT32)(VA_ARG (Marker, UINTN) & 0xFFFF);
          break;

        case 'g':
        {
          CONST UINT8  *Guid = VA_ARG (Marker, CONST UINT8 *);

          if (Guid == NULL) {
            Field.Text = AsciiText ("<null guid>");
          } else {
            GuidToText (Text, Guid);
            Field.Text = AsciiText (Text);
          }

          break;
        }

        case 't':
        {
          CONST UINT8  *Time = VA_ARG (Marker, CONST UINT8 *);

          if (Time == NULL) {
            Field.Text = AsciiText ("<null time>");
          } else {
            TimeToText (Text, Time);
            Field.Text = AsciiText (Text);
          }

          break;
        }

        case 'r':
        {
          RETURN_STATUS  Status = VA_ARG (Marker, RETURN_STATUS);
          CONST CHAR8    *StatusText = StatusToText (Status);

          if (StatusText == NULL) {
            PutHex (Text, (UINT32)Status, 8);
            Text[8]    = 0;
            StatusText = Text;
          }

          Field.Text = AsciiText (StatusText);
          break;
        }

        default:
          break;
      }
    }

    if ((Code == '\r') || (Code == '\n')) {
      //
      // "\n" and "\n\r" become "\r\n"; "\r\n" and a lone "\r" stay.
      //
      if (CodeOf (Format[1]) == ((Code == '\n') ? '\r' : '\n')) {
        Format++;
        Field.Text = AsciiText ("\r\n");
      } else {
        Field.Text = AsciiText ((Code == '\n') ? "\r\n" : "\r");
      }
    } else if (Field.Text.Bytes == (CONST UINT8 *)Single) {
      Single[0] = (UINT16)Character;
      Single[1] = 0;
    }

    Field.Count = Field.Text.Length (Field.HasPrecision, Field.Precision);
    PrintField (Writer, Field);
  }

  StartOfBuffer[Writer.Length] = 0;
  return Writer.Length;
}

}  // namespace

UINTN
EFIAPI
AsciiVSPrint (
  OUT CHAR8        *StartOfBuffer,
  IN  UINTN        BufferSize,
  IN  CONST CHAR8  *FormatString,
  IN  VA_LIST      Marker
  )
{
  return FormatToBuffer (StartOfBuffer, BufferSize, FormatString, Marker);
}

UINTN
EFIAPI
AsciiSPrint (
  OUT CHAR8        *StartOfBuffer,
  IN  UINTN        BufferSize,
  IN  CONST CHAR8  *FormatString,
  ...
  )
{
  VA_LIST  Marker;
  UINTN    Length;

  VA_START (Marker, FormatString);
  Length = AsciiVSPrint (StartOfBuffer, BufferSize, FormatString, Marker);
  VA_END (Marker);
  return Length;
}

UINTN
EFIAPI
UnicodeVSPrint (
  OUT CHAR16        *StartOfBuffer,
  IN  UINTN         BufferSize,
  IN  CONST CHAR16  *FormatString,
  IN  VA_LIST       Marker
  )
{
  ASSERT (((UINTN)StartOfBuffer & 1) == 0);
  ASSERT (((UINTN)FormatString & 1) == 0);
  return FormatToBuffer (StartOfBuffer, BufferSize / sizeof (CHAR16), FormatString, Marker);
}

UINTN
EFIAPI
UnicodeSPrint (
  OUT CHAR16        *StartOfBuffer,
  IN  UINTN         BufferSize,
  IN  CONST CHAR16  *FormatString,
  ...
  )
{
  VA_LIST  Marker;
  UINTN    Length;

  VA_START (Marker, FormatString);
  Length = UnicodeVSPrint (StartOfBuffer, BufferSize, FormatString, Marker);
  VA_END (Marker);
  return Length;
}
