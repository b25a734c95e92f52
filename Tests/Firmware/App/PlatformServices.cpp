/** @file
  The platform around the driver under test, played through the firmware's
  own boot services: the image loader, the protocol database, the publish
  event group and a substitute platform information provider.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/MemoryAllocationLib.h>
#include <Library/PcdLib.h>
#include <Library/PrintLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Guid/DebugMask.h>
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Protocol/LoadedImage.h>
#include <Protocol/ZelkPlatformInfo.h>
#include "ZelkFirmwareTestApp.h"
}

STATIC PLATFORM_INFO  mPlatformInfo;

/**
  GetPlatformInfo of the substitute provider: hand out its one record.

  @param[out] PlatformInfo  Receives the record.

  @retval EFI_SUCCESS  Always.
**/
STATIC
EFI_STATUS
EFIAPI
GetSubstitutePlatformInfo (
  OUT PLATFORM_INFO  **PlatformInfo
  )
{
  *PlatformInfo = &mPlatformInfo;
  return EFI_SUCCESS;
}

STATIC PLATFORM_INFO_PROTOCOL  mPlatformInfoProtocol = {
  1,
  GetSubstitutePlatformInfo
};

/**
  GetPlatformInfo of a provider that has no record to hand out: it leaves
  the caller's pointer alone, and its status is not what counts.

  @param[out] PlatformInfo  Left as it is.

  @retval EFI_NOT_READY  Always.
**/
STATIC
EFI_STATUS
EFIAPI
GetNoPlatformInfo (
  OUT PLATFORM_INFO  **PlatformInfo
  )
{
  (VOID)PlatformInfo;
  return EFI_NOT_READY;
}

STATIC PLATFORM_INFO_PROTOCOL  mPlatformInfoWithoutGetPlatformInfo = {
  1,
  NULL
};

STATIC PLATFORM_INFO_PROTOCOL  mPlatformInfoWithoutRecord = {
  1,
  GetNoPlatformInfo
};

/**
  The interface that a protocol without a usable record is installed with.

  @param[in] Kind  What the protocol lacks.

  @return The interface, NULL for UnusablePlatformInfoWithoutInterface.
**/
STATIC
PLATFORM_INFO_PROTOCOL *
UnusablePlatformInfoInterface (
  IN UNUSABLE_PLATFORM_INFO  Kind
  )
{
  switch (Kind) {
    case UnusablePlatformInfoWithoutGetPlatformInfo:
      return &mPlatformInfoWithoutGetPlatformInfo;
    case UnusablePlatformInfoWithoutRecord:
      return &mPlatformInfoWithoutRecord;
    default:
      return NULL;
  }
}

/**
  Tell whether the driver image under test is expected to carry the debug
  mask protocol.

  @retval TRUE   It is (also when the host did not say).
  @retval FALSE  The host said that the driver's DebugLib installs none.
**/
STATIC
BOOLEAN
DebugMaskProtocolExpected (
  VOID
  )
{
  CHAR8  Expectation[16];

  if (EFI_ERROR (ReadTextFileFromOwnVolume (TEST_DEBUG_MASK_PATH, Expectation, sizeof (Expectation)))) {
    return TRUE;
  }

  return (BOOLEAN)!AsciiEqual (Expectation, "absent");
}

/**
  Check what the firmware made of the started driver image.

  @param[in] DriverImage  The driver's image handle.
**/
STATIC
VOID
CheckResidentDriverImage (
  IN EFI_HANDLE  DriverImage
  )
{
  EFI_STATUS                 Status;
  EFI_LOADED_IMAGE_PROTOCOL  *LoadedImage;
  EFI_DEBUG_MASK_PROTOCOL    *DebugMask;
  UINTN                      Mask;

  //
  // The firmware unloads an image whose entry failed, and its handle goes.
  //
  Status = gBS->HandleProtocol (DriverImage, &gEfiLoadedImageProtocolGuid, (VOID **)&LoadedImage);
  if (!CheckStatus ("driver-stays-resident", Status, EFI_SUCCESS)) {
    return;
  }

  ReportInfo ("driver image at %p, %ld bytes", LoadedImage->ImageBase, LoadedImage->ImageSize);
  //
  // The image is linked for address 0: a non-zero base means the firmware
  // applied its relocations.
  //
  Check (LoadedImage->ImageBase != NULL, "driver-image-relocated", "image base %p", LoadedImage->ImageBase);
  Check (
    LoadedImage->ImageCodeType == EfiBootServicesCode,
    "driver-image-is-boot-service-driver",
    "code memory type %d",
    (INT32)LoadedImage->ImageCodeType
    );

  Status = gBS->HandleProtocol (DriverImage, &gEfiDebugMaskProtocolGuid, (VOID **)&DebugMask);
  if (!DebugMaskProtocolExpected ()) {
    CheckStatus ("driver-debug-mask-protocol-absent", Status, EFI_UNSUPPORTED);
    return;
  }

  if (!CheckStatus ("driver-debug-mask-protocol", Status, EFI_SUCCESS)) {
    return;
  }

  Mask   = 0;
  Status = DebugMask->GetDebugMask (DebugMask, &Mask);
  Check (
    !EFI_ERROR (Status) && (Mask == FixedPcdGet32 (PcdDebugPrintErrorLevel)),
    "driver-debug-mask-value",
    "status %r, mask 0x%lx",
    Status,
    (UINT64)Mask
    );
}

EFI_STATUS
LoadDriverUnderTest (
  OUT EFI_HANDLE  *DriverImage
  )
{
  EFI_STATUS                Status;
  EFI_DEVICE_PATH_PROTOCOL  *DriverPath;
  EFI_HANDLE                Image;

  Status = BuildFileDevicePathOnOwnVolume (TEST_DRIVER_PATH, &DriverPath);
  if (!CheckStatus ("driver-device-path", Status, EFI_SUCCESS)) {
    return Status;
  }

  MarkStep ("load");
  //
  // As the DXE dispatcher and the Shell's "load" do: the firmware reads the
  // file through the device path and relocates the image itself.
  //
  Image  = NULL;
  Status = gBS->LoadImage (FALSE, gImageHandle, DriverPath, NULL, 0, &Image);
  FreePool (DriverPath);
  if (!CheckStatus ("driver-load-image", Status, EFI_SUCCESS)) {
    return Status;
  }

  Status = gBS->StartImage (Image, NULL, NULL);
  MarkStep ("loaded");
  if (!CheckStatus ("driver-start-image", Status, EFI_SUCCESS)) {
    return Status;
  }

  CheckResidentDriverImage (Image);
  *DriverImage = Image;
  return EFI_SUCCESS;
}

UINTN
CountHandlesWithProtocol (
  IN  EFI_GUID    *Protocol,
  OUT EFI_HANDLE  *FirstHandle
  )
{
  EFI_STATUS  Status;
  UINTN       HandleCount;
  EFI_HANDLE  *Handles;

  *FirstHandle = NULL;
  HandleCount  = 0;
  Handles      = NULL;
  Status       = gBS->LocateHandleBuffer (ByProtocol, Protocol, NULL, &HandleCount, &Handles);
  if (EFI_ERROR (Status)) {
    return 0;
  }

  if (HandleCount > 0) {
    *FirstHandle = Handles[0];
  }

  gBS->FreePool (Handles);
  return HandleCount;
}

/**
  The notification of the application's own member of the publish group;
  the group's other members do the work.

  @param[in] Event    The event.
  @param[in] Context  Not used.
**/
STATIC
VOID
EFIAPI
PublishGroupMemberNotify (
  IN EFI_EVENT  Event,
  IN VOID       *Context
  )
{
  (VOID)Event;
  (VOID)Context;
}

EFI_STATUS
SignalPublishGroup (
  VOID
  )
{
  EFI_STATUS  Status;
  EFI_EVENT   Event;

  Status = gBS->CreateEventEx (
                  EVT_NOTIFY_SIGNAL,
                  TPL_CALLBACK,
                  PublishGroupMemberNotify,
                  NULL,
                  &gZelkPlatformDefaultAttributePublishEventGuid,
                  &Event
                  );
  if (EFI_ERROR (Status)) {
    return Status;
  }

  //
  // The application runs at TPL_APPLICATION, below the notifications'
  // TPL_CALLBACK: every member's notification has run when SignalEvent returns.
  //
  Status = gBS->SignalEvent (Event);
  gBS->CloseEvent (Event);
  return Status;
}

EFI_STATUS
InstallPlatformInfo (
  IN CONST CHAR16  *ProductName,
  IN UINT16        SkuId
  )
{
  EFI_HANDLE  Handle;

  mPlatformInfo.ProductName = ProductName;
  mPlatformInfo.SkuId       = SkuId;

  Handle = NULL;
  return gBS->InstallMultipleProtocolInterfaces (&Handle, &gZelkPlatformInfoProtocolGuid, &mPlatformInfoProtocol, NULL);
}

EFI_STATUS
InstallUnusablePlatformInfo (
  IN  UNUSABLE_PLATFORM_INFO  Kind,
  OUT EFI_HANDLE              *Handle
  )
{
  *Handle = NULL;
  return gBS->InstallMultipleProtocolInterfaces (
                Handle,
                &gZelkPlatformInfoProtocolGuid,
                UnusablePlatformInfoInterface (Kind),
                NULL
                );
}

EFI_STATUS
UninstallUnusablePlatformInfo (
  IN UNUSABLE_PLATFORM_INFO  Kind,
  IN EFI_HANDLE              Handle
  )
{
  return gBS->UninstallMultipleProtocolInterfaces (
                Handle,
                &gZelkPlatformInfoProtocolGuid,
                UnusablePlatformInfoInterface (Kind),
                NULL
                );
}

VOID
SetPlatformProductName (
  IN CONST CHAR16  *ProductName
  )
{
  mPlatformInfo.ProductName = ProductName;
}

PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *
LocateLookupProtocol (
  VOID
  )
{
  VOID  *Interface;

  if (EFI_ERROR (gBS->LocateProtocol (&gZelkPlatformDefaultAttributeProtocolGuid, NULL, &Interface))) {
    return NULL;
  }

  return (PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *)Interface;
}

PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *
LocateRegistrationProtocol (
  VOID
  )
{
  VOID  *Interface;

  if (EFI_ERROR (gBS->LocateProtocol (&gZelkPlatformDefaultTableRegistrationProtocolGuid, NULL, &Interface))) {
    return NULL;
  }

  return (PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *)Interface;
}

VOID
RegisterTableChecked (
  IN CONST CHAR8                             *Name,
  IN CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *Table OPTIONAL
  )
{
  PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL  *Registration;
  CHAR8                                         CheckName[CHECK_NAME_LENGTH];

  MarkStep (Name);
  Registration = LocateRegistrationProtocol ();
  AsciiSPrint (CheckName, sizeof (CheckName), "%a:registration-located", Name);
  if (!Check (Registration != NULL, CheckName, "registration protocol not installed")) {
    return;
  }

  AsciiSPrint (CheckName, sizeof (CheckName), "%a:status", Name);
  CheckStatus (CheckName, Registration->RegisterTable (Registration, Table), EFI_SUCCESS);
}
