/** @file
  The recorder's input and output, kept apart from the EDK II headers: the
  host C library and MdePkg's Base.h are never included together.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

/**
  Read one input line (its newline removed).

  @return 1 when a line was read, 0 at the end of the input.
**/
int
RecorderReadLine (
  char           *Line,
  unsigned long  Capacity
  );

/**
  Write one result line: the return value, the number of assertions and the
  bytes shown, in hexadecimal.
**/
void
RecorderWriteResult (
  unsigned long long   Returned,
  unsigned long long   Assertions,
  const unsigned char  *Bytes,
  unsigned long long   Count
  );

/**
  Report a malformed case and stop.
**/
void
RecorderFail (
  const char  *Reason
  );
