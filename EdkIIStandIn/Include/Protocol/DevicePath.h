/** @file
  The device path protocol: a packed list of nodes that names a device, or a
  file on a device, ended by an end node.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

#define EFI_DEVICE_PATH_PROTOCOL_GUID \
  { 0x09576e91, 0x6d3f, 0x11d2, { 0x8e, 0x39, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b } }

///
/// The header of every node; the node's data follows it, unaligned.
///
struct _EFI_DEVICE_PATH_PROTOCOL {
  ///
  /// Node type, e.g. MEDIA_DEVICE_PATH.
  ///
  UINT8    Type;
  ///
  /// Kind of node within its type.
  ///
  UINT8    SubType;
  ///
  /// Length of the node in bytes, header included, little-endian.
  ///
  UINT8    Length[2];
};

STATIC_ASSERT (sizeof (EFI_DEVICE_PATH_PROTOCOL) == 4, "a device path node header is 4 bytes");

#define MEDIA_DEVICE_PATH  0x04
#define MEDIA_FILEPATH_DP  0x04

#define END_DEVICE_PATH_TYPE            0x7F
#define END_ENTIRE_DEVICE_PATH_SUBTYPE  0xFF

///
/// A file path node: a NUL-terminated UTF-16 path relative to the device.
///
typedef struct {
  EFI_DEVICE_PATH_PROTOCOL    Header;
  ///
  /// The path, as long as the node's length says.
  ///
  CHAR16                      PathName[1];
} FILEPATH_DEVICE_PATH;

STATIC_ASSERT (OFFSET_OF (FILEPATH_DEVICE_PATH, PathName) == 4, "the path follows the node header");

extern EFI_GUID  gEfiDevicePathProtocolGuid;
