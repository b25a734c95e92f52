// The one place that loads the driver on the host: as firmware loads a fresh
// image, the image's globals start as built (its instance record all zero),
// then the standard entry runs the library constructors and the module's
// entry point. Host tests, the fuzzer, the benchmarks and zelk-defaults load
// the driver through it, and read what they check of the driver's state
// through the views below, so that only the module's own sources, its tests
// and this loader see the driver's private header.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
#include <ZelkPlatformDefaultTable.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>
}

namespace zelk::host {

class FakeBootServices;

// Loads the driver image onto fake: a new image handle, the image's globals
// reset, then _ModuleEntryPoint. Returns the entry's status; *imageHandle
// (when given) receives the new image handle.
EFI_STATUS LoadDriverImage(FakeBootServices &fake, EFI_HANDLE *imageHandle = nullptr);

// The driver's state since the last load.
UINT16 DriverSkuId();
EFI_HANDLE DriverProtocolHandle();
PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *DriverLookupInterface();
PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *DriverRegistrationInterface();
const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *DriverRegisteredTable();

// The products whose "CECriticalSEL" default the driver overrides, ended by
// an empty name.
const CHAR16 *const *DriverProductOverrideList();

// The driver's table lookup itself, called directly as its request path does.
EFI_STATUS DriverTableLookup(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table, const EFI_GUID *nameSpace, UINT16 skuId,
                             const CHAR16 *name, UINT16 *size, VOID **value);

}  // namespace zelk::host
