/** @file
  Pool allocation through boot services.
**/

#ifndef MEMORY_ALLOCATION_LIB_H_
#define MEMORY_ALLOCATION_LIB_H_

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

#endif
