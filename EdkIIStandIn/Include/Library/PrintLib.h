/** @file
  Formatted output into bounded buffers.

  Formats: %a ASCII string, %s UTF-16 string, %g pointer to a GUID, %r EFI_STATUS
  as text, %x and %X hexadecimal, %d signed and %u unsigned decimal, %c UTF-16
  character, %p pointer, %% a percent sign. Flags '-' and '0', a width, a
  '.'-precision, '*' for a width or precision taken from the arguments as UINTN,
  and 'l' or 'L' for 64-bit %x, %X, %d and %u arguments (otherwise they are int).
  A string's precision bounds how many characters are read from it. The output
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
