/** @file
  String functions of the base library that our modules use.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Base.h>

/**
  Compare two NUL-terminated UTF-16 strings.

  @param[in] FirstString   First string.
  @param[in] SecondString  Second string.

  @return 0 when the strings are equal; otherwise the difference of the first
          pair of characters that differ.
**/
INTN
EFIAPI
StrCmp (
  IN CONST CHAR16  *FirstString,
  IN CONST CHAR16  *SecondString
  );

/**
  Compare at most Length characters of two NUL-terminated UTF-16 strings.

  @param[in] FirstString   First string.
  @param[in] SecondString  Second string.
  @param[in] Length        Most characters to compare.

  @return 0 when the strings are equal over Length characters (or Length is 0);
          otherwise the difference of the first pair that differs.
**/
INTN
EFIAPI
StrnCmp (
  IN CONST CHAR16  *FirstString,
  IN CONST CHAR16  *SecondString,
  IN UINTN         Length
  );

/**
  Count the characters of a UTF-16 string, reading at most MaxSize of them.

  @param[in] String   String to measure; NULL counts as empty.
  @param[in] MaxSize  Most characters to read.

  @return The number of characters before the terminator, or MaxSize when no
          terminator lies within the first MaxSize characters.
**/
UINTN
EFIAPI
StrnLenS (
  IN CONST CHAR16  *String,
  IN UINTN         MaxSize
  );

/**
  Count the characters of a NUL-terminated UTF-16 string.

  @param[in] String  String to measure.

  @return The number of characters before the terminator.
**/
UINTN
EFIAPI
StrLen (
  IN CONST CHAR16  *String
  );

/**
  Count the characters of a NUL-terminated ASCII string.

  @param[in] String  String to measure.

  @return The number of characters before the terminator.
**/
UINTN
EFIAPI
AsciiStrLen (
  IN CONST CHAR8  *String
  );
