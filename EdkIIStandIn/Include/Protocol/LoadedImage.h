/** @file
  The loaded image protocol: where an image came from, where it lies in memory
  and the load options it was started with. Firmware installs it on every
  image handle.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

#define EFI_LOADED_IMAGE_PROTOCOL_GUID \
  { 0x5b1b31a1, 0x9562, 0x11d2, { 0x8e, 0x3f, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b } }

#define EFI_LOADED_IMAGE_PROTOCOL_REVISION  0x1000

typedef struct {
  ///
  /// EFI_LOADED_IMAGE_PROTOCOL_REVISION.
  ///
  UINT32                      Revision;
  ///
  /// The image that loaded this one, or NULL.
  ///
  EFI_HANDLE                  ParentHandle;
  ///
  /// The image's system table.
  ///
  EFI_SYSTEM_TABLE            *SystemTable;
  ///
  /// The device that the image was loaded from.
  ///
  EFI_HANDLE                  DeviceHandle;
  ///
  /// The image's file path on DeviceHandle.
  ///
  EFI_DEVICE_PATH_PROTOCOL    *FilePath;
  VOID                        *Reserved;
  ///
  /// Size of LoadOptions in bytes.
  ///
  UINT32                      LoadOptionsSize;
  ///
  /// The options the image was started with, e.g. its command line.
  ///
  VOID                        *LoadOptions;
  ///
  /// Where the firmware placed the image.
  ///
  VOID                        *ImageBase;
  ///
  /// Size of the image in memory.
  ///
  UINT64                      ImageSize;
  ///
  /// Memory type of the image's code and data sections.
  ///
  EFI_MEMORY_TYPE             ImageCodeType;
  EFI_MEMORY_TYPE             ImageDataType;
  ///
  /// The image's unload routine, or NULL.
  ///
  EFI_IMAGE_UNLOAD            Unload;
} EFI_LOADED_IMAGE_PROTOCOL;

STATIC_ASSERT (OFFSET_OF (EFI_LOADED_IMAGE_PROTOCOL, DeviceHandle) == 24, "DeviceHandle at 24");
STATIC_ASSERT (OFFSET_OF (EFI_LOADED_IMAGE_PROTOCOL, LoadOptionsSize) == 48, "LoadOptionsSize at 48");
STATIC_ASSERT (OFFSET_OF (EFI_LOADED_IMAGE_PROTOCOL, ImageBase) == 64, "ImageBase at 64");
STATIC_ASSERT (OFFSET_OF (EFI_LOADED_IMAGE_PROTOCOL, ImageCodeType) == 80, "ImageCodeType at 80");
STATIC_ASSERT (sizeof (EFI_LOADED_IMAGE_PROTOCOL) == 96, "EFI_LOADED_IMAGE_PROTOCOL is 96 bytes");

extern EFI_GUID  gEfiLoadedImageProtocolGuid;
