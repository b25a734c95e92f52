/** @file
  The memory routines that the compiler itself calls in a freestanding image
  (block copies and fills of structures), as no C library is linked.

  The loops go through volatile pointers so that the compiler cannot turn them
  back into calls to these very functions.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Base.h>
}

typedef __SIZE_TYPE__ SIZE_T;

extern "C" void *
memcpy (
  void        *Destination,
  const void  *Source,
  SIZE_T      Count
  )
{
  volatile UINT8  *To;
  CONST UINT8     *From;

  To   = (volatile UINT8 *)Destination;
  From = (CONST UINT8 *)Source;
  while (Count-- != 0) {
    *To++ = *From++;
  }

  return Destination;
}

extern "C" void *
memset (
  void    *Destination,
  int     Value,
  SIZE_T  Count
  )
{
  volatile UINT8  *To;

  To = (volatile UINT8 *)Destination;
  while (Count-- != 0) {
    *To++ = (UINT8)Value;
  }

  return Destination;
}
