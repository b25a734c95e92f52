/** @file
  The board identity protocol of the adapter sample: a stand-in for the
  protocol of another layout through which a real board's own module already
  reports its identity (an ASCII model name, the SKU straps it read). The
  adapter sample turns it into the platform information protocol.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

#define ZELK_SAMPLE_BOARD_IDENTITY_PROTOCOL_GUID \
  { 0x1ef39b39, 0x5491, 0x46d5, { 0xa2, 0x8a, 0x96, 0x4d, 0x4f, 0x19, 0xee, 0x39 } }

#define SAMPLE_BOARD_IDENTITY_REVISION  0x10000

///
/// The board's identity, as its module fills it once the straps are read.
///
typedef struct {
  ///
  /// SAMPLE_BOARD_IDENTITY_REVISION.
  ///
  UINT32         Revision;
  ///
  /// The SKU straps: the board's SKU number.
  ///
  UINT8          SkuStraps;
  ///
  /// The model name, ASCII, NUL-terminated.
  ///
  CONST CHAR8    *ModelName;
} SAMPLE_BOARD_IDENTITY_PROTOCOL;

extern EFI_GUID  gZelkSampleBoardIdentityProtocolGuid;
