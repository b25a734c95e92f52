/** @file
  The output half of the debug library: the firmware back end writes the
  messages to the serial port.

  The formatting half (DebugLib) owns the live settings below; the debug-mask
  protocol changes the level mask while the firmware runs.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Base.h>

///
/// DEBUG_PROPERTY_* bits: print switch, assertion checks, what follows an assertion.
///
extern UINT8  gDebugLibPropertyMask;

///
/// DEBUG_* levels that print.
///
extern UINTN  gDebugLibPrintErrorLevel;

/**
  Write one formatted message.

  @param[in] ErrorLevel  The message's level.
  @param[in] Message     The text, NUL-terminated, at most 255 characters.
  @param[in] Length      Characters in Message.
**/
VOID
EFIAPI
DebugBackEndWrite (
  IN UINTN        ErrorLevel,
  IN CONST CHAR8  *Message,
  IN UINTN        Length
  );

/**
  Write the report of a failed assertion, then break, loop forever or return,
  as PropertyMask says.

  @param[in] Report        "ASSERT [Module] File(Line): Text\r\n", NUL-terminated.
  @param[in] Length        Characters in Report.
  @param[in] PropertyMask  The property mask at the time of the assertion.
**/
VOID
EFIAPI
DebugBackEndAssert (
  IN CONST CHAR8  *Report,
  IN UINTN        Length,
  IN UINT8        PropertyMask
  );
