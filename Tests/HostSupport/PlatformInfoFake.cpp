// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "PlatformInfoFake.h"

extern "C" {
#include <Library/UefiBootServicesTableLib.h>
}

namespace zelk::test {
namespace {

// Plays the platform information protocol for the tests. The install functions set up one shared
// State and publish an interface through gBS; the driver's calls then reach GetPlatformInfo, which
// answers from that State. Only the latest handle and interface are remembered, so Uninstall
// removes just the last installation.
struct State {
  bool supplyRecord = true;
  std::u16string product;
  PLATFORM_INFO record{};
  unsigned calls = 0;
  EFI_HANDLE handle = nullptr;
  PLATFORM_INFO_PROTOCOL *installed = nullptr;  // the interface on the handle, for Uninstall
};

// GetPlatformInfo receives no instance pointer, so it has to find its state through this one
// static object.
State &Current() {
  static State state;
  return state;
}

// The call's status is deliberately a failure when no record is supplied: the
// driver must judge by the record, not by the status.
EFI_STATUS EFIAPI GetPlatformInfo(PLATFORM_INFO **PlatformInfo) {
  State &state = Current();
  // Counted before the record check, so calls that fail are included.
  ++state.calls;
  if (!state.supplyRecord) {
    return EFI_NOT_READY;
  }
  *PlatformInfo = &state.record;
  return EFI_SUCCESS;
}

PLATFORM_INFO_PROTOCOL mProtocol = {0x10000, GetPlatformInfo};
PLATFORM_INFO_PROTOCOL mProtocolWithoutGetPlatformInfo = {0x10000, nullptr};

EFI_HANDLE InstallProtocol(PLATFORM_INFO_PROTOCOL *interface = &mProtocol) {
  State &state = Current();
  state.handle = nullptr;
  // A null handle asks for a new one. The closing nullptr stands where the next GUID would be and
  // ends the list, so a null interface is not taken for the end.
  EFI_STATUS status =
      gBS->InstallMultipleProtocolInterfaces(&state.handle, &gZelkPlatformInfoProtocolGuid, interface, nullptr);
  state.installed = interface;
  return EFI_ERROR(status) ? nullptr : state.handle;
}

}  // namespace

EFI_HANDLE PlatformInfoFake::Install(std::optional<std::u16string> product, UINT16 skuId) {
  State &state = Current();
  state.supplyRecord = true;
  state.record = PLATFORM_INFO{};
  state.product = product.value_or(u"");
  // Points into state.product, which must therefore be assigned first and stay unchanged while the
  // record is in use. Without a product the name is NULL, not an empty string.
  state.record.ProductName = product ? reinterpret_cast<const CHAR16 *>(state.product.c_str()) : nullptr;
  state.record.SkuId = skuId;
  return InstallProtocol();
}

EFI_HANDLE PlatformInfoFake::InstallWithoutRecord() {
  Current().supplyRecord = false;
  return InstallProtocol();
}

EFI_HANDLE PlatformInfoFake::InstallWithoutInterface() { return InstallProtocol(nullptr); }

EFI_HANDLE PlatformInfoFake::InstallWithoutGetPlatformInfo() {
  return InstallProtocol(&mProtocolWithoutGetPlatformInfo);
}

void PlatformInfoFake::Uninstall() {
  State &state = Current();
  // The service matches the interface pointer as well as the GUID, hence the remembered one.
  gBS->UninstallMultipleProtocolInterfaces(state.handle, &gZelkPlatformInfoProtocolGuid, state.installed, nullptr);
  state.handle = nullptr;
}

// Clears only this state and uninstalls nothing; DriverTest::SetUp resets the boot services
// separately.
void PlatformInfoFake::Reset() { Current() = State{}; }

unsigned PlatformInfoFake::GetPlatformInfoCalls() { return Current().calls; }

}  // namespace zelk::test
