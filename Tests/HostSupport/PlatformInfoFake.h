// A substitute for the platform's information protocol: a product name and a
// SKU that a test chooses, or a protocol that supplies no usable record (no
// interface, no GetPlatformInfo, or no record at all).
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Protocol/ZelkPlatformInfo.h>
}

#include <optional>
#include <string>

namespace zelk::test {

class PlatformInfoFake {
 public:
  // Installs the protocol on a new handle. A product of nullopt gives a record
  // whose ProductName is NULL.
  static EFI_HANDLE Install(std::optional<std::u16string> product, UINT16 skuId);
  // Installs a protocol whose GetPlatformInfo supplies no record.
  static EFI_HANDLE InstallWithoutRecord();
  // Installs the protocol's GUID with a NULL interface.
  static EFI_HANDLE InstallWithoutInterface();
  // Installs an interface whose GetPlatformInfo member is NULL.
  static EFI_HANDLE InstallWithoutGetPlatformInfo();
  static void Uninstall();
  // Forgets everything; the fake's database is reset separately.
  static void Reset();
  static unsigned GetPlatformInfoCalls();
};

}  // namespace zelk::test
