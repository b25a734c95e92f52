/** @file
  The firmware back end of the debug library: messages and assertion reports
  go to the platform's debug serial port, and a failed assertion then breaks
  into a debugger or stops the boot, as the property mask says.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Base.h>
#include <Library/DebugBackEndLib.h>
#include <Library/DebugLib.h>
#include <Library/SerialPortLib.h>
}

//
// Each image programs the UART once, on its first message; an image that
// prints nothing never touches the port.
//
STATIC BOOLEAN  mSerialPortReady = FALSE;

/**
  Send text to the serial port, programming the port first if needed.

  @param[in] Text    The characters.
  @param[in] Length  How many.
**/
STATIC
VOID
WriteToSerialPort (
  IN CONST CHAR8  *Text,
  IN UINTN        Length
  )
{
  if (!mSerialPortReady) {
    SerialPortInitialize ();
    mSerialPortReady = TRUE;
  }

  SerialPortWrite ((CONST UINT8 *)Text, Length);
}

/**
  Break into an attached debugger.
**/
STATIC
VOID
CpuBreakpoint (
  VOID
  )
{
  __asm__ __volatile__ ("int $3");
}

/**
  Stop here for good. A debugger can leave the loop by clearing Index.
**/
STATIC
VOID
CpuDeadLoop (
  VOID
  )
{
  volatile UINTN  Index;

  for (Index = 0; Index == 0;) {
  }
}

VOID
EFIAPI
DebugBackEndWrite (
  IN UINTN        ErrorLevel,
  IN CONST CHAR8  *Message,
  IN UINTN        Length
  )
{
  (VOID)ErrorLevel;

  WriteToSerialPort (Message, Length);
}

VOID
EFIAPI
DebugBackEndAssert (
  IN CONST CHAR8  *Report,
  IN UINTN        Length,
  IN UINT8        PropertyMask
  )
{
  WriteToSerialPort (Report, Length);

  if ((PropertyMask & DEBUG_PROPERTY_ASSERT_BREAKPOINT_ENABLED) != 0) {
    CpuBreakpoint ();
  } else if ((PropertyMask & DEBUG_PROPERTY_ASSERT_DEADLOOP_ENABLED) != 0) {
    CpuDeadLoop ();
  }
}
