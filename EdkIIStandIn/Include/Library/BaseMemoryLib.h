/** @file
  Memory copy, fill and compare functions of the base memory library.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Base.h>

/**
  Copy Length bytes from Source to Destination; the two may overlap.

  @param[out] DestinationBuffer  Where the bytes go.
  @param[in]  SourceBuffer       Where the bytes come from.
  @param[in]  Length             Number of bytes.

  @return DestinationBuffer.
**/
VOID *
EFIAPI
CopyMem (
  OUT VOID       *DestinationBuffer,
  IN CONST VOID  *SourceBuffer,
  IN UINTN       Length
  );

/**
  Fill Length bytes of Buffer with Value.

  @param[out] Buffer  Buffer to fill.
  @param[in]  Length  Number of bytes.
  @param[in]  Value   Byte to store.

  @return Buffer.
**/
VOID *
EFIAPI
SetMem (
  OUT VOID  *Buffer,
  IN UINTN  Length,
  IN UINT8  Value
  );

/**
  Fill Length bytes of Buffer with zeros.

  @param[out] Buffer  Buffer to clear.
  @param[in]  Length  Number of bytes.

  @return Buffer.
**/
VOID *
EFIAPI
ZeroMem (
  OUT VOID  *Buffer,
  IN UINTN  Length
  );

/**
  Compare Length bytes of two buffers.

  @param[in] DestinationBuffer  First buffer.
  @param[in] SourceBuffer       Second buffer.
  @param[in] Length             Number of bytes.

  @return 0 when equal; otherwise the difference of the first pair of bytes
          that differ.
**/
INTN
EFIAPI
CompareMem (
  IN CONST VOID  *DestinationBuffer,
  IN CONST VOID  *SourceBuffer,
  IN UINTN       Length
  );

/**
  Compare two GUIDs in all 16 bytes.

  @param[in] Guid1  First GUID.
  @param[in] Guid2  Second GUID.

  @retval TRUE   The GUIDs are equal.
  @retval FALSE  The GUIDs differ.
**/
BOOLEAN
EFIAPI
CompareGuid (
  IN CONST GUID  *Guid1,
  IN CONST GUID  *Guid2
  );
