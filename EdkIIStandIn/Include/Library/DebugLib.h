/** @file
  Trace messages and assertions.

  DEBUG ((Level, Format, ...)) formats and writes a message only when the print
  switch is on and Level is in the module's level mask; the arguments are not
  even evaluated otherwise. ASSERT reports "ASSERT [Module] File(Line): Text"
  when assertion checks are on. With MDEPKG_NDEBUG defined both compile to
  nothing.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Base.h>

#define DEBUG_INIT     0x00000001
#define DEBUG_WARN     0x00000002
#define DEBUG_INFO     0x00000040
#define DEBUG_VERBOSE  0x00400000
#define DEBUG_ERROR    0x80000000

//
// Bits of the debug property mask.
//
#define DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED       0x01
#define DEBUG_PROPERTY_DEBUG_PRINT_ENABLED        0x02
#define DEBUG_PROPERTY_ASSERT_BREAKPOINT_ENABLED  0x10
#define DEBUG_PROPERTY_ASSERT_DEADLOOP_ENABLED    0x20

/**
  Format a message and write it to the debug output, if ErrorLevel is enabled.

  @param[in] ErrorLevel  Level of the message, one DEBUG_* bit.
  @param[in] Format      ASCII format in the print library's conventions.
  @param[in] ...         Arguments of the format.
**/
VOID
EFIAPI
DebugPrint (
  IN UINTN        ErrorLevel,
  IN CONST CHAR8  *Format,
  ...
  );

/**
  Report a failed assertion, then do what the platform configures.

  @param[in] FileName     Source file of the assertion.
  @param[in] LineNumber   Line of the assertion.
  @param[in] Description  Text of the failed assertion.
**/
VOID
EFIAPI
DebugAssert (
  IN CONST CHAR8  *FileName,
  IN UINTN        LineNumber,
  IN CONST CHAR8  *Description
  );

/**
  @retval TRUE   The print switch is on.
  @retval FALSE  The print switch is off.
**/
BOOLEAN
EFIAPI
DebugPrintEnabled (
  VOID
  );

/**
  @param[in] ErrorLevel  Level to test.

  @retval TRUE   ErrorLevel is in the module's level mask.
  @retval FALSE  Messages of ErrorLevel are dropped.
**/
BOOLEAN
EFIAPI
DebugPrintLevelEnabled (
  IN CONST UINTN  ErrorLevel
  );

/**
  @retval TRUE   Assertion checks are on.
  @retval FALSE  Assertion checks are off.
**/
BOOLEAN
EFIAPI
DebugAssertEnabled (
  VOID
  );

#if !defined (MDEPKG_NDEBUG)

#define _ASSERT(Expression)  DebugAssert (__FILE__, __LINE__, #Expression)

#define ASSERT(Expression)          \
  do {                              \
    if (DebugAssertEnabled ()) {    \
      if (!(Expression)) {          \
        _ASSERT (Expression);       \
      }                             \
    }                               \
  } while (FALSE)

#define _DEBUG_PRINT(PrintLevel, ...)              \
  do {                                             \
    if (DebugPrintLevelEnabled (PrintLevel)) {     \
      DebugPrint (PrintLevel, ##__VA_ARGS__);      \
    }                                              \
  } while (FALSE)

#define DEBUG(Expression)          \
  do {                             \
    if (DebugPrintEnabled ()) {    \
      _DEBUG_PRINT Expression;     \
    }                              \
  } while (FALSE)

//
// Asserts that Guid is installed nowhere (Handle NULL) or not on Handle. The
// user of this macro includes UefiBootServicesTableLib.h for gBS.
//
#define ASSERT_PROTOCOL_ALREADY_INSTALLED(Handle, Guid)                                        \
  do {                                                                                         \
    if (DebugAssertEnabled ()) {                                                               \
      VOID  *AssertInstance;                                                                   \
      if ((Handle) == NULL) {                                                                  \
        if (!EFI_ERROR (gBS->LocateProtocol ((EFI_GUID *)(Guid), NULL, &AssertInstance))) {    \
          DebugAssert (__FILE__, __LINE__, #Guid " already installed in database");            \
        }                                                                                      \
      } else if (!EFI_ERROR (gBS->HandleProtocol ((Handle), (EFI_GUID *)(Guid), &AssertInstance))) { \
        DebugAssert (__FILE__, __LINE__, #Guid " already installed on handle");                \
      }                                                                                        \
    }                                                                                          \
  } while (FALSE)

#else

//
// A release build keeps the arguments visible to the compiler, so that values
// computed only for a trace raise no unused-variable warning, and emits no code.
//
#define ASSERT(Expression)                               do { } while (FALSE)
#define DEBUG(Expression)                                do { if (FALSE) { DebugPrint Expression; } } while (FALSE)
#define ASSERT_PROTOCOL_ALREADY_INSTALLED(Handle, Guid)  do { } while (FALSE)

#endif
