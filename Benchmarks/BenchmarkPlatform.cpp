// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "BenchmarkPlatform.h"

#include <memory>

#include "DriverLoader.h"
#include "FakeBootServices.h"
#include "HostDebugLog.h"

extern "C" {
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Library/DebugLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>
}

namespace zelk::bench {
namespace {

// Keeps one boot-services fake in a function-local static and loads, unloads and recycles the
// driver on top of it. Loading, unloading and recycling each reset the fake first, so no driver or
// buffer carries over from an earlier case. The platform object remembers the table and whether
// the whole load succeeded, and recycling repeats the load from that state. The debug
// configuration is applied after loading, because the check for formatted messages covers what was
// recorded since then.
zelk::host::FakeBootServices &Fake() {
  static zelk::host::FakeBootServices fake;
  return fake;
}

}  // namespace

const char *DebugConfigName(DebugConfig config) {
  switch (config) {
    case DebugConfig::Release:
      return "Release";
    case DebugConfig::PrintOff:
      return "PrintOff";
    case DebugConfig::VerboseMasked:
      return "VerboseMasked";
  }
  return "?";
}

// MDEPKG_NDEBUG is fixed at compile time, so one binary never measures Release beside the two
// debug configurations.
std::vector<DebugConfig> DebugConfigsOfThisBuild() {
#if defined(MDEPKG_NDEBUG)
  return {DebugConfig::Release};
#else
  return {DebugConfig::PrintOff, DebugConfig::VerboseMasked};
#endif
}

void ApplyDebugConfig(DebugConfig config) {
  zelk::host::ResetDebugLog();
  switch (config) {
    case DebugConfig::Release:
      break;
    case DebugConfig::PrintOff:
      // Only the assert bit is set: the print bit stays clear, while assertions remain enabled and
      // NothingFormatted checks their reports too.
      zelk::host::SetDebugPropertyMask(DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED);
      break;
    case DebugConfig::VerboseMasked:
      zelk::host::SetDebugLevelMask(DEBUG_ERROR);
      break;
  }
}

bool NothingFormatted() { return zelk::host::DebugMessages().empty() && zelk::host::AssertionReports().empty(); }

BenchmarkPlatform &BenchmarkPlatform::Get() {
  static BenchmarkPlatform platform;
  return platform;
}

BenchmarkPlatform::BenchmarkPlatform() { Fake().Reset(); }

PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *BenchmarkPlatform::LoadDriverWithTable(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table) {
  zelk::host::FakeBootServices &fake = Fake();
  fake.Reset();
  // Stays false until the last step succeeds, so after a failed load RecycleFake only resets the
  // fake. The table is kept by pointer and must outlive every later recycle.
  driverLoaded_ = false;
  loadedTable_ = table;

  if (EFI_ERROR(zelk::host::LoadDriverImage(fake)) ||
      EFI_ERROR(fake.SignalGroup(gZelkPlatformDefaultAttributePublishEventGuid))) {
    return nullptr;
  }

  PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *registration = nullptr;
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *lookup = nullptr;
  // The chain runs left to right, so registration is used only once it has been located.
  if (EFI_ERROR(gBS->LocateProtocol(&gZelkPlatformDefaultTableRegistrationProtocolGuid, nullptr,
                                    reinterpret_cast<VOID **>(&registration))) ||
      EFI_ERROR(gBS->LocateProtocol(&gZelkPlatformDefaultAttributeProtocolGuid, nullptr,
                                    reinterpret_cast<VOID **>(&lookup))) ||
      EFI_ERROR(registration->RegisterTable(registration, table))) {
    return nullptr;
  }
  driverLoaded_ = true;
  return lookup;
}

void BenchmarkPlatform::UnloadDriver() {
  Fake().Reset();
  driverLoaded_ = false;
  loadedTable_ = nullptr;
}

void BenchmarkPlatform::RecycleFake() {
  if (driverLoaded_) {
    // The protocol interface lives in the driver's instance record, so the
    // caller's protocol pointer stays the same across the reload.
    LoadDriverWithTable(loadedTable_);
  } else {
    Fake().Reset();
  }
}

}  // namespace zelk::bench
