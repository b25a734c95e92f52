/** @file
  The results channel and the step markers of the firmware test application.

  Results and step markers go to the serial port, where the driver's traces
  go: every machine the package runs on has one (COM1 on x64, the PL011 on
  AArch64, the MMIO 16550 on RISC-V64), where I/O ports exist on x64 alone.
  Each result line carries a prefix of its own, so that the host tells it from
  a trace; the markers let the host cut the trace log into the steps that
  caused each line.

  C, not C++: MdePkg's VA_START for the MSVC ABI on AArch64 (CLANGPDB) passes
  the address of the last named parameter where clang's C++ front end takes
  no such pointer.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/PrintLib.h>
#include <Library/SerialPortLib.h>
#include "ZelkFirmwareTestApp.h"

#define RESULT_PREFIX  "@@ZELK-RESULT "

//
// One line of results or one marker, terminator included.
//
#define REPORT_LINE_LENGTH  256

STATIC UINTN    mChecksPassed     = 0;
STATIC UINTN    mChecksFailed     = 0;
STATIC BOOLEAN  mSerialPortReady  = FALSE;

/**
  Write text to the serial port, initializing the port the first time.

  @param[in] Text    The text.
  @param[in] Length  Its length in bytes.
**/
STATIC
VOID
WriteSerial (
  IN CONST CHAR8  *Text,
  IN UINTN        Length
  )
{
  if (!mSerialPortReady) {
    SerialPortInitialize ();
    mSerialPortReady = TRUE;
  }

  SerialPortWrite ((UINT8 *)Text, Length);
}

/**
  Write one result line (its line end included) to the results channel.

  The line opens a line of its own even when the firmware's console left its
  cursor mid-line.

  @param[in] Text  The line.
**/
STATIC
VOID
WriteResults (
  IN CONST CHAR8  *Text
  )
{
  CHAR8  Line[REPORT_LINE_LENGTH];
  UINTN  Length;

  Length = AsciiSPrint (Line, sizeof (Line), "\n" RESULT_PREFIX "%a", Text);
  WriteSerial (Line, Length);
}

/**
  Record a check on the results channel (see ZelkFirmwareTestApp.h).

  @param[in] Passed      Whether the check held.
  @param[in] Name        Name of the check.
  @param[in] FailFormat  ASCII format of the details printed on failure.
  @param[in] ...         Arguments of FailFormat.

  @return Passed.
**/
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

/**
  Record a check that a status is the expected one.

  @param[in] Name      Name of the check.
  @param[in] Actual    The status returned.
  @param[in] Expected  The status the check expects.

  @return Whether the two are equal.
**/
BOOLEAN
CheckStatus (
  IN CONST CHAR8  *Name,
  IN EFI_STATUS   Actual,
  IN EFI_STATUS   Expected
  )
{
  return Check (Actual == Expected, Name, "status %r, expected %r", Actual, Expected);
}

/**
  Write "INFO text" on the results channel.

  @param[in] Format  ASCII format.
  @param[in] ...     Arguments of Format.
**/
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

/**
  Write a step marker on the serial port.

  @param[in] StepName  Name of the step, without blanks.
**/
VOID
MarkStep (
  IN CONST CHAR8  *StepName
  )
{
  CHAR8  Line[REPORT_LINE_LENGTH];
  UINTN  Length;

  //
  // The marker opens a line of its own even when the firmware's console left
  // its cursor mid-line.
  //
  Length = AsciiSPrint (Line, sizeof (Line), "\n@@ZELK-STEP %a\n", StepName);
  WriteSerial (Line, Length);
}

/**
  Write the closing "DONE passed=N failed=M" line.
**/
VOID
ReportSummary (
  VOID
  )
{
  CHAR8  Line[REPORT_LINE_LENGTH];

  AsciiSPrint (Line, sizeof (Line), "DONE passed=%d failed=%d\n", (INT32)mChecksPassed, (INT32)mChecksFailed);
  WriteResults (Line);
}
