/** @file
  The recorder's input and output over the host C library.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "RecorderHost.h"

int
RecorderReadLine (
  char           *Line,
  unsigned long  Capacity
  )
{
  size_t  Length;

  if (fgets (Line, (int)Capacity, stdin) == NULL) {
    return 0;
  }

  Length = strlen (Line);
  if ((Length == 0) || (Line[Length - 1] != '\n')) {
    RecorderFail ("line too long or not terminated");
  }

  Line[Length - 1] = 0;
  return 1;
}

void
RecorderWriteResult (
  unsigned long long   Returned,
  unsigned long long   Assertions,
  const unsigned char  *Bytes,
  unsigned long long   Count
  )
{
  unsigned long long  Index;

  printf ("%llu %llu ", Returned, Assertions);
  for (Index = 0; Index < Count; Index++) {
    printf ("%02x", Bytes[Index]);
  }

  printf ("\n");
  fflush (stdout);
}

void
RecorderFail (
  const char  *Reason
  )
{
  fprintf (stderr, "PrintRecorder: %s\n", Reason);
  exit (2);
}
