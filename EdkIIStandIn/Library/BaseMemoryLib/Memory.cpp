/** @file
  Byte copy, fill and compare functions of the base memory library.

  Plain loops, for a freestanding firmware image, where no C library exists.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Base.h>
#include <Library/BaseMemoryLib.h>
}

VOID *
EFIAPI
CopyMem (
  OUT VOID       *DestinationBuffer,
  IN CONST VOID  *SourceBuffer,
  IN UINTN       Length
  )
{
  UINT8        *Destination;
  CONST UINT8  *Source;

  Destination = (UINT8 *)DestinationBuffer;
  Source      = (CONST UINT8 *)SourceBuffer;
  if ((Destination == Source) || (Length == 0)) {
    return DestinationBuffer;
  }

  //
  // Copy backwards when the destination overlaps the end of the source.
  //
  if ((Destination > Source) && (Destination < Source + Length)) {
    while (Length-- != 0) {
      Destination[Length] = Source[Length];
    }
  } else {
    for (UINTN Index = 0; Index < Length; Index++) {
      Destination[Index] = Source[Index];
    }
  }

  return DestinationBuffer;
}

VOID *
EFIAPI
SetMem (
  OUT VOID  *Buffer,
  IN UINTN  Length,
  IN UINT8  Value
  )
{
  volatile UINT8  *Bytes;

  //
  // volatile keeps the compiler from turning the loop back into a memset call.
  //
  Bytes = (volatile UINT8 *)Buffer;
  for (UINTN Index = 0; Index < Length; Index++) {
    Bytes[Index] = Value;
  }

  return Buffer;
}

VOID *
EFIAPI
ZeroMem (
  OUT VOID  *Buffer,
  IN UINTN  Length
  )
{
  return SetMem (Buffer, Length, 0);
}

INTN
EFIAPI
CompareMem (
  IN CONST VOID  *DestinationBuffer,
  IN CONST VOID  *SourceBuffer,
  IN UINTN       Length
  )
{
  CONST UINT8  *First;
  CONST UINT8  *Second;

  First  = (CONST UINT8 *)DestinationBuffer;
  Second = (CONST UINT8 *)SourceBuffer;
  for (UINTN Index = 0; Index < Length; Index++) {
    if (First[Index] != Second[Index]) {
      return (INTN)First[Index] - (INTN)Second[Index];
    }
  }

  return 0;
}

BOOLEAN
EFIAPI
CompareGuid (
  IN CONST GUID  *Guid1,
  IN CONST GUID  *Guid2
  )
{
  UINT64  First[2];
  UINT64  Second[2];

  //
  // Two 64-bit compares instead of a 16-step byte loop; the copies make no
  // alignment or aliasing assumption and compile to plain loads.
  //
  __builtin_memcpy (First, Guid1, sizeof (First));
  __builtin_memcpy (Second, Guid2, sizeof (Second));
  return (BOOLEAN)((First[0] == Second[0]) && (First[1] == Second[1]));
}
