/** @file
  Pool allocation through boot services.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

/**
  Allocate AllocationSize bytes of boot-services data pool.

  @param[in] AllocationSize  Number of bytes; 0 is allowed.

  @return The buffer, or NULL when the pool could not supply it.
**/
VOID *
EFIAPI
AllocatePool (
  IN UINTN  AllocationSize
  );

/**
  Allocate AllocationSize bytes of boot-services data pool, cleared to zero.

  @param[in] AllocationSize  Number of bytes; 0 is allowed.

  @return The buffer, or NULL when the pool could not supply it.
**/
VOID *
EFIAPI
AllocateZeroPool (
  IN UINTN  AllocationSize
  );

/**
  Return a pool buffer to boot services.

  @param[in] Buffer  A buffer that the pool gave out.
**/
VOID
EFIAPI
FreePool (
  IN VOID  *Buffer
  );
