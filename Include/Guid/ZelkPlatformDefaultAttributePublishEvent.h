/** @file
  The publish event group: a signal on it makes the platform attribute defaults
  driver install its lookup protocol, if it has not already.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

#define ZELK_PLATFORM_DEFAULT_ATTRIBUTE_PUBLISH_EVENT_GUID \
  { 0x6272382e, 0x0e89, 0x4cfc, { 0x89, 0x18, 0x18, 0x42, 0x5b, 0xf9, 0x25, 0x37 } }

extern EFI_GUID  gZelkPlatformDefaultAttributePublishEventGuid;
