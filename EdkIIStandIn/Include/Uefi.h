/** @file
  Everything a UEFI module needs to talk to firmware: base types, status codes,
  the system table and the boot and runtime services.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi/UefiBaseType.h>
#include <Uefi/UefiSpec.h>
