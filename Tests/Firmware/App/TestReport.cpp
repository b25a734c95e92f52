/** @file
  The results channel and the step markers of the firmware test application.

  Results go to QEMU's debug console (I/O port 0x402), which the host captures
  into a file of its own, apart from the firmware's console. Step markers go
  to COM1, where the driver's traces go, so that the host can cut the trace log
  into the steps that caused each line.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/IoLib.h>
#include <Library/PrintLib.h>
#include <Library/SerialPortLib.h>
#include "ZelkFirmwareTestApp.h"
}

#define RESULTS_PORT  0x402

//
// One line of results or one marker, terminator included.
//
#define REPORT_LINE_LENGTH  256

STATIC UINTN    mChecksPassed     = 0;
STATIC UINTN    mChecksFailed     = 0;
STATIC BOOLEAN  mSerialPortReady  = FALSE;

/**
  Write an ASCII string to the results channel.

  @param[in] Text  The string.
**/
STATIC
VOID
WriteResults (
  IN CONST CHAR8  *Text
  )
{
  for ( ; *Text != '\0'; Text++) {
    IoWrite8 (RESULTS_PORT, (UINT8)*Text);
  }
}

BOOLEAN
EFIAPI
Check (
  IN BOOLEAN      Passed,
  IN CONST CHAR8  *Name,
  IN CONST CHAR8  *FailFormat,
  ...
  )
{
  CHAR8    Line[REPORT_LINE_LENGTH];
  CHAR8    Details[REPORT_LINE_LENGTH];
  VA_LIST  Marker;

  if (Passed) {
    mChecksPassed++;
    AsciiSPrint (Line, sizeof (Line), "PASS %a\n", Name);
  } else {
    mChecksFailed++;
    VA_START (Marker, FailFormat);
    AsciiVSPrint (Details, sizeof (Details), FailFormat, Marker);
    VA_END (Marker);
    AsciiSPrint (Line, sizeof (Line), "FAIL %a: %a\n", Name, Details);
  }

  WriteResults (Line);
  return Passed;
}

BOOLEAN
CheckStatus (
  IN CONST CHAR8  *Name,
  IN EFI_STATUS   Actual,
  IN EFI_STATUS   Expected
  )
{
  return Check (Actual == Expected, Name, "status %r, expected %r", Actual, Expected);
}

VOID
EFIAPI
ReportInfo (
  IN CONST CHAR8  *Format,
  ...
  )
{
  CHAR8    Text[REPORT_LINE_LENGTH];
  CHAR8    Line[REPORT_LINE_LENGTH];
  VA_LIST  Marker;

  VA_START (Marker, Format);
  AsciiVSPrint (Text, sizeof (Text), Format, Marker);
  VA_END (Marker);
  AsciiSPrint (Line, sizeof (Line), "INFO %a\n", Text);
  WriteResults (Line);
}

VOID
MarkStep (
  IN CONST CHAR8  *StepName
  )
{
  CHAR8  Line[REPORT_LINE_LENGTH];
  UINTN  Length;

  if (!mSerialPortReady) {
    SerialPortInitialize ();
    mSerialPortReady = TRUE;
  }

  //
  // The marker opens a line of its own even when the firmware's console left
  // its cursor mid-line.
  //
  Length = AsciiSPrint (Line, sizeof (Line), "\n@@ZELK-STEP %a\n", StepName);
  SerialPortWrite ((UINT8 *)Line, Length);
}

VOID
ReportSummary (
  VOID
  )
{
  CHAR8  Line[REPORT_LINE_LENGTH];

  AsciiSPrint (Line, sizeof (Line), "DONE passed=%d failed=%d\n", (INT32)mChecksPassed, (INT32)mChecksFailed);
  WriteResults (Line);
}
