/** @file
  The driver module's AutoGen.c as EDK II's build generates it from the
  module's .inf, for the host programs that load the driver: its name and
  GUID, the GUIDs it and its library instances use, its revisions, and the
  library constructor and module entry lists that _ModuleEntryPoint runs.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <Library/UefiDriverEntryPoint.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Library/DebugLib.h>
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Protocol/LoadedImage.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>
#include <Protocol/ZelkPlatformInfo.h>

GUID   gEfiCallerIdGuid    = { 0x8e3b7a52, 0x1c4d, 0x4f0e, { 0xb9, 0x6a, 0x2d, 0x5c, 0x7f, 0x1e, 0x3a, 0x90 } };
CHAR8  *gEfiCallerBaseName = "ZelkPlatformAttributeDefaultsDxe";

EFI_GUID  gZelkPlatformDefaultAttributeProtocolGuid         = ZELK_PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL_GUID;
EFI_GUID  gZelkPlatformDefaultTableRegistrationProtocolGuid = ZELK_PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL_GUID;
EFI_GUID  gZelkPlatformDefaultAttributePublishEventGuid     = ZELK_PLATFORM_DEFAULT_ATTRIBUTE_PUBLISH_EVENT_GUID;
EFI_GUID  gZelkPlatformInfoProtocolGuid                     = ZELK_PLATFORM_INFO_PROTOCOL_GUID;
EFI_GUID  gEfiLoadedImageProtocolGuid                       = EFI_LOADED_IMAGE_PROTOCOL_GUID;

CONST UINT32  _gUefiDriverRevision     = 0x00000000U;
CONST UINT32  _gDxeRevision            = 0x00000000U;
CONST UINT8   _gDriverUnloadImageCount = 0U;

EFI_STATUS
EFIAPI
UefiBootServicesTableLibConstructor (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

RETURN_STATUS
EFIAPI
BaseDebugLibSerialPortConstructor (
  VOID
  );

EFI_STATUS
EFIAPI
ZelkPlatformAttributeDefaultsEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

VOID
EFIAPI
ProcessLibraryConstructorList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  EFI_STATUS  Status;

  Status = BaseDebugLibSerialPortConstructor ();
  ASSERT_RETURN_ERROR (Status);

  Status = UefiBootServicesTableLibConstructor (ImageHandle, SystemTable);
  ASSERT_EFI_ERROR (Status);

  //
  // Release builds compile the assertions out, and the older MdePkg with them
  // every use of Status.
  //
  (VOID)Status;
}

VOID
EFIAPI
ProcessLibraryDestructorList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  (VOID)ImageHandle;
  (VOID)SystemTable;
}

EFI_STATUS
EFIAPI
ProcessModuleEntryPointList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  return ZelkPlatformAttributeDefaultsEntryPoint (ImageHandle, SystemTable);
}

VOID
EFIAPI
ExitDriver (
  IN EFI_STATUS  Status
  )
{
  if (EFI_ERROR (Status)) {
    ProcessLibraryDestructorList (gImageHandle, gST);
  }

  gBS->Exit (gImageHandle, Status, 0, NULL);
}

EFI_STATUS
EFIAPI
ProcessModuleUnloadList (
  IN EFI_HANDLE  ImageHandle
  )
{
  (VOID)ImageHandle;
  return EFI_SUCCESS;
}
