/** @file
  UTF-16 and ASCII string functions of the base library.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Base.h>
#include <Library/BaseLib.h>
}

// Compares and measures strings in place, without allocating or changing them. StrLen, AsciiStrLen
// and StrCmp rely on a terminating NUL, while StrnCmp and StrnLenS also stop at a given count of
// characters.
INTN
EFIAPI
StrCmp (
  IN CONST CHAR16  *FirstString,
  IN CONST CHAR16  *SecondString
  )
{
  while ((*FirstString != 0) && (*FirstString == *SecondString)) {
    FirstString++;
    SecondString++;
  }

  return (INTN)*FirstString - (INTN)*SecondString;
}

INTN
EFIAPI
StrnCmp (
  IN CONST CHAR16  *FirstString,
  IN CONST CHAR16  *SecondString,
  IN UINTN         Length
  )
{
  if (Length == 0) {
    return 0;
  }

  // Stops with one character left to compare, so the return below never reads past Length. For
  // "abc" and "abd" with Length 2 it compares 'b' with 'b' and gives 0.
  while ((Length > 1) && (*FirstString != 0) && (*FirstString == *SecondString)) {
    FirstString++;
    SecondString++;
    Length--;
  }

  return (INTN)*FirstString - (INTN)*SecondString;
}

UINTN
EFIAPI
StrnLenS (
  IN CONST CHAR16  *String,
  IN UINTN         MaxSize
  )
{
  UINTN  Length;

  if (String == NULL) {
    return 0;
  }

  // Tests the limit before reading, so String[MaxSize] is never touched.
  for (Length = 0; (Length < MaxSize) && (String[Length] != 0); Length++) {
  }

  return Length;
}

UINTN
EFIAPI
StrLen (
  IN CONST CHAR16  *String
  )
{
  UINTN  Length;

  for (Length = 0; String[Length] != 0; Length++) {
  }

  return Length;
}

UINTN
EFIAPI
AsciiStrLen (
  IN CONST CHAR8  *String
  )
{
  UINTN  Length;

  for (Length = 0; String[Length] != 0; Length++) {
  }

  return Length;
}
