/** @file
  The GUIDs of the package and of the debug mask protocol, defined once, as the
  EDK II build defines them from the .dec files for each module.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Protocol/DebugMask.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>
#include <Protocol/ZelkPlatformInfo.h>
}

EFI_GUID  gZelkPlatformDefaultAttributeProtocolGuid         = ZELK_PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL_GUID;
EFI_GUID  gZelkPlatformDefaultTableRegistrationProtocolGuid = ZELK_PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL_GUID;
EFI_GUID  gZelkPlatformDefaultAttributePublishEventGuid     = ZELK_PLATFORM_DEFAULT_ATTRIBUTE_PUBLISH_EVENT_GUID;
EFI_GUID  gZelkPlatformInfoProtocolGuid                     = ZELK_PLATFORM_INFO_PROTOCOL_GUID;
EFI_GUID  gEfiDebugMaskProtocolGuid                         = EFI_DEBUG_MASK_PROTOCOL_GUID;
