/** @file
  Files on the application's own volume (the ESP the host prepared): the
  scenario file, and the device path of the driver image to load.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/BaseMemoryLib.h>
#include <Library/MemoryAllocationLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/DevicePath.h>
#include <Protocol/LoadedImage.h>
#include <Protocol/SimpleFileSystem.h>
#include "ZelkFirmwareTestApp.h"
}

/**
  Find the device that the application was loaded from.

  @param[out] DeviceHandle  Receives the device's handle.

  @retval EFI_SUCCESS  *DeviceHandle is the device.
  @retval Others       The application's loaded image protocol is unavailable.
**/
STATIC
EFI_STATUS
GetOwnDevice (
  OUT EFI_HANDLE  *DeviceHandle
  )
{
  EFI_STATUS                 Status;
  EFI_LOADED_IMAGE_PROTOCOL  *LoadedImage;

  Status = gBS->HandleProtocol (gImageHandle, &gEfiLoadedImageProtocolGuid, (VOID **)&LoadedImage);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  *DeviceHandle = LoadedImage->DeviceHandle;
  return EFI_SUCCESS;
}

EFI_STATUS
ReadTextFileFromOwnVolume (
  IN  CONST CHAR16  *Path,
  OUT CHAR8         *Text,
  IN  UINTN         TextLength
  )
{
  EFI_STATUS                       Status;
  EFI_HANDLE                       DeviceHandle;
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL  *FileSystem;
  EFI_FILE_PROTOCOL                *Root;
  EFI_FILE_PROTOCOL                *File;
  UINTN                            Size;

  Status = GetOwnDevice (&DeviceHandle);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  Status = gBS->HandleProtocol (DeviceHandle, &gEfiSimpleFileSystemProtocolGuid, (VOID **)&FileSystem);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  Status = FileSystem->OpenVolume (FileSystem, &Root);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  Status = Root->Open (Root, &File, (CHAR16 *)Path, EFI_FILE_MODE_READ, 0);
  Root->Close (Root);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  Size   = TextLength - 1;
  Status = File->Read (File, &Size, Text);
  File->Close (File);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  while ((Size > 0) && ((Text[Size - 1] == '\n') || (Text[Size - 1] == '\r') || (Text[Size - 1] == ' '))) {
    Size--;
  }

  Text[Size] = '\0';
  return EFI_SUCCESS;
}

/**
  Measure a device path up to, not including, its end node.

  @param[in] DevicePath  The device path.

  @return Its size in bytes without the end node.
**/
STATIC
UINTN
DevicePathSizeWithoutEnd (
  IN CONST EFI_DEVICE_PATH_PROTOCOL  *DevicePath
  )
{
  CONST UINT8  *Node;
  UINTN        NodeLength;

  Node = (CONST UINT8 *)DevicePath;
  while (((CONST EFI_DEVICE_PATH_PROTOCOL *)Node)->Type != END_DEVICE_PATH_TYPE) {
    NodeLength = (UINTN)Node[2] | ((UINTN)Node[3] << 8);
    Node      += NodeLength;
  }

  return (UINTN)(Node - (CONST UINT8 *)DevicePath);
}

EFI_STATUS
BuildFileDevicePathOnOwnVolume (
  IN  CONST CHAR16              *Path,
  OUT EFI_DEVICE_PATH_PROTOCOL  **DevicePath
  )
{
  EFI_STATUS                Status;
  EFI_HANDLE                DeviceHandle;
  EFI_DEVICE_PATH_PROTOCOL  *VolumePath;
  UINTN                     VolumeSize;
  UINTN                     PathSize;
  UINTN                     FileNodeSize;
  UINT8                     *Buffer;
  EFI_DEVICE_PATH_PROTOCOL  *Node;

  Status = GetOwnDevice (&DeviceHandle);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  Status = gBS->HandleProtocol (DeviceHandle, &gEfiDevicePathProtocolGuid, (VOID **)&VolumePath);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  //
  // The volume's nodes, then one file path node, then the end node.
  //
  VolumeSize   = DevicePathSizeWithoutEnd (VolumePath);
  PathSize     = (StrLen (Path) + 1) * sizeof (CHAR16);
  FileNodeSize = OFFSET_OF (FILEPATH_DEVICE_PATH, PathName) + PathSize;
  Buffer       = (UINT8 *)AllocatePool (VolumeSize + FileNodeSize + sizeof (EFI_DEVICE_PATH_PROTOCOL));
  if (Buffer == NULL) {
    return EFI_OUT_OF_RESOURCES;
  }

  CopyMem (Buffer, VolumePath, VolumeSize);

  Node            = (EFI_DEVICE_PATH_PROTOCOL *)(Buffer + VolumeSize);
  Node->Type      = MEDIA_DEVICE_PATH;
  Node->SubType   = MEDIA_FILEPATH_DP;
  Node->Length[0] = (UINT8)(FileNodeSize & 0xFF);
  Node->Length[1] = (UINT8)(FileNodeSize >> 8);
  CopyMem ((UINT8 *)Node + OFFSET_OF (FILEPATH_DEVICE_PATH, PathName), Path, PathSize);

  Node            = (EFI_DEVICE_PATH_PROTOCOL *)(Buffer + VolumeSize + FileNodeSize);
  Node->Type      = END_DEVICE_PATH_TYPE;
  Node->SubType   = END_ENTIRE_DEVICE_PATH_SUBTYPE;
  Node->Length[0] = (UINT8)sizeof (EFI_DEVICE_PATH_PROTOCOL);
  Node->Length[1] = 0;

  *DevicePath = (EFI_DEVICE_PATH_PROTOCOL *)Buffer;
  return EFI_SUCCESS;
}
