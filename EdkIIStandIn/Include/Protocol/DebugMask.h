/** @file
  The debug-mask protocol: lets a tool read and change a module's debug level
  mask while the firmware runs. A DebugLib instance installs it on the module's
  image handle.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

#define EFI_DEBUG_MASK_PROTOCOL_GUID \
  { 0x4c8a2451, 0xc207, 0x405b, { 0x96, 0x94, 0x99, 0xea, 0x13, 0x25, 0x13, 0x41 } }

#define EFI_DEBUG_MASK_REVISION  0x00010000

typedef struct _EFI_DEBUG_MASK_PROTOCOL EFI_DEBUG_MASK_PROTOCOL;

/**
  Read the module's current debug level mask.

  @param[in]      This              This protocol.
  @param[in, out] CurrentDebugMask  Receives the mask.

  @retval EFI_SUCCESS            The mask was read.
  @retval EFI_INVALID_PARAMETER  CurrentDebugMask is NULL.
**/
typedef
EFI_STATUS
(EFIAPI *EFI_GET_DEBUG_MASK)(
  IN EFI_DEBUG_MASK_PROTOCOL  *This,
  IN OUT UINTN                *CurrentDebugMask
  );

/**
  Replace the module's debug level mask.

  @param[in] This          This protocol.
  @param[in] NewDebugMask  The new mask.

  @retval EFI_SUCCESS  The mask was set.
**/
typedef
EFI_STATUS
(EFIAPI *EFI_SET_DEBUG_MASK)(
  IN EFI_DEBUG_MASK_PROTOCOL  *This,
  IN UINTN                    NewDebugMask
  );

struct _EFI_DEBUG_MASK_PROTOCOL {
  INT64                 Revision;
  EFI_GET_DEBUG_MASK    GetDebugMask;
  EFI_SET_DEBUG_MASK    SetDebugMask;
};

STATIC_ASSERT (sizeof (EFI_DEBUG_MASK_PROTOCOL) == 24, "EFI_DEBUG_MASK_PROTOCOL is three 8-byte fields");

extern EFI_GUID  gEfiDebugMaskProtocolGuid;
