/** @file
  ZelkDefaultsQuery's private header: the module's one include list and the
  routines its sources share.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

extern "C" {
#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/PrintLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Library/UefiLib.h>
#include <Protocol/Shell.h>
#include <Protocol/ShellParameters.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <Protocol/ZelkPlatformInfo.h>
}

//
// u"" literals are char16_t in C++, while CHAR16 is a 16-bit integer type.
//
#define QUERY_UTF16(Literal)  ((CONST CHAR16 *)(u"" Literal))

///
/// How many characters a name takes at most in the answer file: each code
/// unit as \uXXXX.
///
#define QUERY_ESCAPED_UNIT_LENGTH  6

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
  );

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
  );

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
  );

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
  );
