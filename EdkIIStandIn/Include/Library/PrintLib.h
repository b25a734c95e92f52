/** @file
  Formatted output into bounded buffers, printing what EDK II's BasePrintLib
  prints for the same format and arguments.

  Formats: %a ASCII string, %s and %S UTF-16 string, %c UTF-16 character,
  %d signed and %u unsigned decimal, %x and %X hexadecimal, %p pointer,
  %g pointer to a GUID, %t pointer to an EFI_TIME, %r EFI_STATUS as text,
  %% a percent sign. Flags '-', '+', ' ', ',' and '0', a width, a
  '.'-precision, '*' for a width or precision taken from the arguments as
  UINTN, and 'l' or 'L' for 64-bit %x, %X, %d and %u arguments (otherwise
  they are int). A string's precision is both its most and its fewest
  characters: a shorter string is padded with blanks before it. The output
  is always NUL-terminated and never longer than the buffer.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Base.h>

/**
  Format into an ASCII buffer.

  @param[out] StartOfBuffer  Output buffer.
  @param[in]  BufferSize     Size of the buffer in bytes, terminator included.
  @param[in]  FormatString   ASCII format.
  @param[in]  Marker         Arguments.

  @return The number of characters written, terminator excluded.
**/
UINTN
EFIAPI
AsciiVSPrint (
  OUT CHAR8        *StartOfBuffer,
  IN  UINTN        BufferSize,
  IN  CONST CHAR8  *FormatString,
  IN  VA_LIST      Marker
  );

/**
  Format into an ASCII buffer; variable-argument form of AsciiVSPrint.
**/
UINTN
EFIAPI
AsciiSPrint (
  OUT CHAR8        *StartOfBuffer,
  IN  UINTN        BufferSize,
  IN  CONST CHAR8  *FormatString,
  ...
  );

/**
  Format into a UTF-16 buffer.

  @param[out] StartOfBuffer  Output buffer.
  @param[in]  BufferSize     Size of the buffer in bytes, terminator included.
  @param[in]  FormatString   UTF-16 format.
  @param[in]  Marker         Arguments.

  @return The number of characters written, terminator excluded.
**/
UINTN
EFIAPI
UnicodeVSPrint (
  OUT CHAR16        *StartOfBuffer,
  IN  UINTN         BufferSize,
  IN  CONST CHAR16  *FormatString,
  IN  VA_LIST       Marker
  );

/**
  Format into a UTF-16 buffer; variable-argument form of UnicodeVSPrint.
**/
UINTN
EFIAPI
UnicodeSPrint (
  OUT CHAR16        *StartOfBuffer,
  IN  UINTN         BufferSize,
  IN  CONST CHAR16  *FormatString,
  ...
  );
