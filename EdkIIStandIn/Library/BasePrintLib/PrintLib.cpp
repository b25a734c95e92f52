/** @file
  Formatted output into bounded buffers: AsciiSPrint, AsciiVSPrint,
  UnicodeSPrint and UnicodeVSPrint, following the EDK II print library's
  format conventions.

  One engine, a template over the output and the format character types,
  serves all four functions. It uses no C or C++ library, so the same code
  builds for the host and for a freestanding firmware image.

  A conversion is %[flags][width][.precision][l|L]type:
    flags      '-' left-justifies in the width, '0' pads numbers with zeros
               to the width ('0' is ignored with '-' or with a precision).
    width      decimal digits or '*' (a UINTN argument): the minimum field
               width, padded with spaces.
    precision  '.' then decimal digits or '*' (a UINTN argument): for %d, %u,
               %x and %X the minimum number of digits (".0" prints nothing
               for the value 0); for %a and %s the maximum number of
               characters read from the string: the character at index
               precision is never read. Ignored by the other types.
    l, L       %d, %u, %x, %X read a 64-bit argument; without it an int.
               Accepted (and ignored) before any other type.
  Types:
    %a  CHAR8 string; %s CHAR16 string (in both the ASCII and UTF-16
        functions). NULL prints "<null string>" whole, whatever the
        precision.
    %c  a CHAR16 character (passed as an int); the character 0 prints
        nothing.
    %d  signed decimal; %u unsigned decimal.
    %x  upper-case hexadecimal; %X the same with the '0' flag implied, so
        "%8X" gives "0000001F" and "%X" alone gives "1F".
    %p  a pointer as 16 upper-case hexadecimal digits, no "0x"; width and
        '-' pad the field with spaces.
    %g  a pointer to a GUID as 8-4-4-4-12 upper-case hexadecimal, the first
        three fields as little-endian numbers; NULL prints "<null guid>".
    %r  an EFI_STATUS as its text (the table below); a code with no text
        prints as its full 64-bit value in upper-case hexadecimal with at
        least 8 digits ("8000000000000064", "00000010").
    %%  a percent sign.
  Width and '-' apply to every type above. An unknown type character, or a format
  that ends inside a conversion, prints the conversion literally from its
  '%' (arguments already taken by '*' stay taken): "%q" gives "%q".

  A "\n" in the format is emitted as "\r\n"; "\r\n" and "\n\r" in the format
  both give "\r\n". Newlines inside string arguments are copied unchanged.

  A CHAR16 above 0x7F written to an ASCII buffer becomes '?'; a CHAR8 written
  to a UTF-16 buffer is widened as an unsigned byte (Latin-1); CHAR8 bytes go
  to an ASCII buffer unchanged.

  BufferSize is in bytes, terminator included; a UTF-16 buffer holds
  BufferSize / 2 characters. The output is cut where the buffer ends, between
  any two characters (also between the "\r" and "\n" of a newline), and is
  NUL-terminated whenever a terminator fits. A buffer with no room for a
  terminator (BufferSize 0, or 1 for UTF-16) and a NULL buffer are left
  untouched and give 0. A NULL format gives an empty string. The return value
  is the number of characters written, terminator excluded.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Base.h>
#include <Library/PrintLib.h>
}

namespace {

constexpr UINTN  kMaxUintn = ~(UINTN)0;

//
// Room for the digits of any 64-bit value in any radix we use.
//
constexpr UINTN  kMaxDigits = 20;

//
// 8-4-4-4-12 digits and four dashes.
//
constexpr UINTN  kGuidTextLength = 36;

constexpr CHAR8  kNullString[]   = "<null string>";
constexpr CHAR8  kNullGuid[]     = "<null guid>";
constexpr CHAR8  kHexDigits[]    = "0123456789ABCDEF";
constexpr CHAR8  kPercentSign[]  = "%";

struct STATUS_TEXT {
  RETURN_STATUS    Status;
  CONST CHAR8      *Text;
};

//
// The texts of EDK II's print library for the codes our Base.h defines.
//
CONST STATUS_TEXT  mStatusTexts[] = {
  { RETURN_SUCCESS,              "Success"              },
  { RETURN_LOAD_ERROR,           "Load Error"           },
  { RETURN_INVALID_PARAMETER,    "Invalid Parameter"    },
  { RETURN_UNSUPPORTED,          "Unsupported"          },
  { RETURN_BAD_BUFFER_SIZE,      "Bad Buffer Size"      },
  { RETURN_BUFFER_TOO_SMALL,     "Buffer Too Small"     },
  { RETURN_NOT_READY,            "Not Ready"            },
  { RETURN_DEVICE_ERROR,         "Device Error"         },
  { RETURN_WRITE_PROTECTED,      "Write Protected"      },
  { RETURN_OUT_OF_RESOURCES,     "Out of Resources"     },
  { RETURN_NOT_FOUND,            "Not Found"            },
  { RETURN_ACCESS_DENIED,        "Access Denied"        },
  { RETURN_ALREADY_STARTED,      "Already started"      },
  { RETURN_ABORTED,              "Aborted"              },
  { RETURN_INCOMPATIBLE_VERSION, "Incompatible Version" },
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
// Conversion of a source character (format, string argument or generated
// text) to the output character type.
//
template <typename OUT_CHAR>
struct CHAR_CONVERT;

template <>
struct CHAR_CONVERT<CHAR8> {
  static CHAR8
  From (
    CHAR8  Character
    )
  {
    return Character;
  }

  static CHAR8
  From (
    CHAR16  Character
    )
  {
    return (Character < 0x80) ? (CHAR8)Character : '?';
  }
};

template <>
struct CHAR_CONVERT<CHAR16> {
  static CHAR16
  From (
    CHAR8  Character
    )
  {
    return (CHAR16)(UINT8)Character;
  }

  static CHAR16
  From (
    CHAR16  Character
    )
  {
    return Character;
  }
};

inline UINTN
SaturatingAdd (
  UINTN  First,
  UINTN  Second
  )
{
  return (First > kMaxUintn - Second) ? kMaxUintn : First + Second;
}

//
// Character Index of String, read byte by byte: a value printed as text may
// be raw bytes at any address, so a UTF-16 string need not be 2-byte aligned.
//
template <typename SOURCE_CHAR>
SOURCE_CHAR
ReadCharacter (
  CONST SOURCE_CHAR  *String,
  UINTN              Index
  )
{
  CONST UINT8  *Bytes;

  Bytes = (CONST UINT8 *)String + Index * sizeof (SOURCE_CHAR);
  if (sizeof (SOURCE_CHAR) == 1) {
    return (SOURCE_CHAR)Bytes[0];
  }

  return (SOURCE_CHAR)(Bytes[0] | (Bytes[1] << 8));
}

//
// The length of String, reading at most MaxLength characters: the
// character at index MaxLength is never read.
//
template <typename SOURCE_CHAR>
UINTN
BoundedLength (
  CONST SOURCE_CHAR  *String,
  UINTN              MaxLength
  )
{
  UINTN  Length;

  for (Length = 0; (Length < MaxLength) && (ReadCharacter (String, Length) != 0); Length++) {
  }

  return Length;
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
// Writes the digits of Value at the end of Digits and returns the index of
// the first one.
//
UINTN
ValueToDigits (
  CHAR8   (&Digits)[kMaxDigits],
  UINT64  Value,
  UINT32  Radix
  )
{
  UINTN  Index;

  Index = kMaxDigits;
  do {
    Index--;
    Digits[Index] = kHexDigits[Value % Radix];
    Value        /= Radix;
  } while (Value != 0);

  return Index;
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

  template <typename SOURCE_CHAR>
  VOID
  Put (
    SOURCE_CHAR  Character
    )
  {
    if (Length < Limit) {
      Buffer[Length++] = CHAR_CONVERT<OUT_CHAR>::From (Character);
    }
  }

  VOID
  Repeat (
    CHAR8  Character,
    UINTN  Count
    )
  {
    //
    // Stops at the end of the buffer, so a huge width or precision costs
    // nothing.
    //
    while ((Count != 0) && (Length < Limit)) {
      Buffer[Length++] = CHAR_CONVERT<OUT_CHAR>::From (Character);
      Count--;
    }
  }

  //
  // One field: spaces to Width (before, or after when LeftJustify), then the
  // sign, Zeros zeros and the BodyLength characters of Body.
  //
  template <typename SOURCE_CHAR>
  VOID
  Field (
    CONST SOURCE_CHAR  *Body,
    UINTN              BodyLength,
    CHAR8              Sign,
    UINTN              Zeros,
    UINTN              Width,
    BOOLEAN            LeftJustify
    )
  {
    UINTN  Total;
    UINTN  Padding;

    Total   = SaturatingAdd (SaturatingAdd (Zeros, BodyLength), (Sign != 0) ? 1 : 0);
    Padding = (Width > Total) ? Width - Total : 0;

    if (!LeftJustify) {
      Repeat (' ', Padding);
    }

    if (Sign != 0) {
      Put (Sign);
    }

    Repeat ('0', Zeros);
    for (UINTN Index = 0; (Index < BodyLength) && !Full (); Index++) {
      Put (ReadCharacter (Body, Index));
    }

    if (LeftJustify) {
      Repeat (' ', Padding);
    }
  }
};

//
// Reads decimal digits at *Format into *Value, saturating.
//
template <typename FORMAT_CHAR>
VOID
ParseDecimal (
  CONST FORMAT_CHAR  **Format,
  UINTN              *Value
  )
{
  UINT32  Code;
  UINTN   Digit;

  for (Code = CodeOf (**Format); (Code >= '0') && (Code <= '9'); Code = CodeOf (**Format)) {
    Digit  = Code - '0';
    *Value = (*Value > (kMaxUintn - Digit) / 10) ? kMaxUintn : *Value * 10 + Digit;
    (*Format)++;
  }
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
  CONST FORMAT_CHAR       *Conversion;
  UINT32                  Code;
  BOOLEAN                 LeftJustify;
  BOOLEAN                 ZeroPad;
  BOOLEAN                 HasPrecision;
  BOOLEAN                 Long;
  UINTN                   Width;
  UINTN                   Precision;
  CHAR8                   Text[kGuidTextLength];
  CHAR8                   Digits[kMaxDigits];

  if ((StartOfBuffer == NULL) || (BufferSize < sizeof (OUT_CHAR))) {
    return 0;
  }

  Writer.Buffer = StartOfBuffer;
  Writer.Limit  = BufferSize / sizeof (OUT_CHAR) - 1;
  Writer.Length = 0;

  while ((Format != NULL) && !Writer.Full ()) {
    Code = CodeOf (*Format);
    if (Code == 0) {
      break;
    }

    if ((Code == '\n') || (Code == '\r')) {
      //
      // "\n", "\r\n" and "\n\r" all become "\r\n"; a lone "\r" stays.
      //
      Format++;
      if (CodeOf (*Format) == ((Code == '\n') ? '\r' : '\n')) {
        Format++;
        Code = '\n';
      }

      Writer.Put ('\r');
      if (Code == '\n') {
        Writer.Put ('\n');
      }

      continue;
    }

    if (Code != '%') {
      Writer.Put (*Format);
      Format++;
      continue;
    }

    Conversion   = Format;
    LeftJustify  = FALSE;
    ZeroPad      = FALSE;
    HasPrecision = FALSE;
    Long         = FALSE;
    Width        = 0;
    Precision    = 0;

    for (Format++; ; Format++) {
      Code = CodeOf (*Format);
      if (Code == '-') {
        LeftJustify = TRUE;
      } else if (Code == '0') {
        ZeroPad = TRUE;
      } else {
        break;
      }
    }

    if (Code == '*') {
      Width = VA_ARG (Marker, UINTN);
      Format++;
    } else {
      ParseDecimal (&Format, &Width);
    }

    if (CodeOf (*Format) == '.') {
      HasPrecision = TRUE;
      Format++;
      if (CodeOf (*Format) == '*') {
        Precision = VA_ARG (Marker, UINTN);
        Format++;
      } else {
        ParseDecimal (&Format, &Precision);
      }
    }

    for (Code = CodeOf (*Format); (Code == 'l') || (Code == 'L'); Code = CodeOf (*Format)) {
      Long = TRUE;
      Format++;
    }

    switch (Code) {
      case 'a':
      {
        CONST CHAR8  *String = VA_ARG (Marker, CONST CHAR8 *);

        if (String == NULL) {
          Writer.Field (kNullString, sizeof (kNullString) - 1, 0, 0, Width, LeftJustify);
        } else {
          Writer.Field (String, BoundedLength (String, HasPrecision ? Precision : kMaxUintn), 0, 0, Width, LeftJustify);
        }

        break;
      }

      case 's':
      {
        CONST CHAR16  *String = VA_ARG (Marker, CONST CHAR16 *);

        if (String == NULL) {
          Writer.Field (kNullString, sizeof (kNullString) - 1, 0, 0, Width, LeftJustify);
        } else {
          Writer.Field (String, BoundedLength (String, HasPrecision ? Precision : kMaxUintn), 0, 0, Width, LeftJustify);
        }

        break;
      }

      case 'c':
      {
        CHAR16  Character = (CHAR16)VA_ARG (Marker, int);

        Writer.Field (&Character, (Character != 0) ? 1 : 0, 0, 0, Width, LeftJustify);
        break;
      }

      case 'g':
      {
        CONST UINT8  *Guid = VA_ARG (Marker, CONST UINT8 *);

        if (Guid == NULL) {
          Writer.Field (kNullGuid, sizeof (kNullGuid) - 1, 0, 0, Width, LeftJustify);
          break;
        }

        //
        // Byte reads: the GUID may sit unaligned in a packed structure.
        //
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

        Writer.Field (Text, kGuidTextLength, 0, 0, Width, LeftJustify);
        break;
      }

      case 'p':
      {
        UINTN  Pointer = (UINTN)VA_ARG (Marker, VOID *);

        PutHex (Text, Pointer, 16);
        Writer.Field (Text, 16, 0, 0, Width, LeftJustify);
        break;
      }

      case 'r':
      {
        RETURN_STATUS  Status = VA_ARG (Marker, RETURN_STATUS);
        CONST CHAR8    *StatusText = NULL;
        UINTN          First;
        UINTN          Count;

        for (UINTN Index = 0; Index < ARRAY_SIZE (mStatusTexts); Index++) {
          if (mStatusTexts[Index].Status == Status) {
            StatusText = mStatusTexts[Index].Text;
            break;
          }
        }

        if (StatusText != NULL) {
          Writer.Field (StatusText, BoundedLength (StatusText, kMaxUintn), 0, 0, Width, LeftJustify);
          break;
        }

        First = ValueToDigits (Digits, Status, 16);
        Count = kMaxDigits - First;
        Writer.Field (&Digits[First], Count, 0, (Count < 8) ? 8 - Count : 0, Width, LeftJustify);
        break;
      }

      case '%':
        Writer.Field (kPercentSign, 1, 0, 0, Width, LeftJustify);
        break;

      case 'd':
      case 'u':
      case 'x':
      case 'X':
      {
        UINT64  Magnitude;
        CHAR8   Sign = 0;
        UINTN   First;
        UINTN   Count;
        UINTN   MinimumDigits;

        if (Code == 'd') {
          INT64  Value = Long ? VA_ARG (Marker, INT64) : (INT64)VA_ARG (Marker, int);

          Magnitude = (UINT64)Value;
          if (Value < 0) {
            Sign      = '-';
            Magnitude = 0 - Magnitude;
          }
        } else {
          Magnitude = Long ? VA_ARG (Marker, UINT64) : (UINT64)VA_ARG (Marker, unsigned int);
        }

        if (Code == 'X') {
          ZeroPad = TRUE;
        }

        First = ValueToDigits (Digits, Magnitude, ((Code == 'x') || (Code == 'X')) ? 16 : 10);
        Count = kMaxDigits - First;
        if (HasPrecision && (Precision == 0) && (Magnitude == 0)) {
          Count = 0;
        }

        if (HasPrecision) {
          MinimumDigits = Precision;
        } else if (ZeroPad && !LeftJustify) {
          //
          // The sign takes one place of the width.
          //
          MinimumDigits = (Sign != 0) ? ((Width != 0) ? Width - 1 : 0) : Width;
        } else {
          MinimumDigits = 1;
        }

        Writer.Field (&Digits[First], Count, Sign, (MinimumDigits > Count) ? MinimumDigits - Count : 0, Width, LeftJustify);
        break;
      }

      default:
        //
        // Not a conversion we know, or the format ended inside one: print it
        // as written up to here, and go on from the character that stopped
        // it.
        //
        for ( ; (Conversion < Format) && !Writer.Full (); Conversion++) {
          Writer.Put (*Conversion);
        }

        continue;
    }

    Format++;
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
  return FormatToBuffer (StartOfBuffer, BufferSize, FormatString, Marker);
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
