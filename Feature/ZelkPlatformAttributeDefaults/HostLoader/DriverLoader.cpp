// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverLoader.h"

#include <cstring>

extern "C" {
#include <Library/UefiDriverEntryPoint.h>
#include "../ZelkPlatformAttributeDefaultsDxe.h"
}

#include "FakeBootServices.h"

namespace zelk::host {

EFI_STATUS LoadDriverImage(FakeBootServices &fake, EFI_HANDLE *imageHandle) {
  // The image's writable globals are its instance record and the built-in
  // table it was given, all zero in the image file; the library instances set
  // theirs in their constructors.
  std::memset(&mPlatformAttributeDefaultsInstance, 0, sizeof(mPlatformAttributeDefaultsInstance));
  mBuiltInTable = nullptr;
  EFI_HANDLE handle = fake.CreateImageHandle();
  if (imageHandle != nullptr) {
    *imageHandle = handle;
  }
  return _ModuleEntryPoint(handle, fake.SystemTable());
}

UINT16 DriverSkuId() { return mPlatformAttributeDefaultsInstance.SkuId; }

EFI_HANDLE DriverProtocolHandle() { return mPlatformAttributeDefaultsInstance.Handle; }

PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *DriverLookupInterface() {
  return &mPlatformAttributeDefaultsInstance.AttributeProtocol;
}

PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *DriverRegistrationInterface() {
  return &mPlatformAttributeDefaultsInstance.Registration;
}

const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *DriverRegisteredTable() { return mPlatformAttributeDefaultsInstance.Table; }

const CHAR16 *const *DriverProductOverrideList() { return mProductOverrideList; }

EFI_STATUS DriverTableLookup(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table, const EFI_GUID *nameSpace, UINT16 skuId,
                             const CHAR16 *name, UINT16 *size, VOID **value) {
  return PlatformAttributeDefaultLookup(table, nameSpace, skuId, name, size, value);
}

}  // namespace zelk::host
