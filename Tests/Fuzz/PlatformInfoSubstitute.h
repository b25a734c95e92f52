// A substitute for the platform-information protocol that another firmware
// module provides: the product name and SKU of a fuzz scenario, a protocol
// that supplies no record, a record without a product name, the GUID with a
// NULL interface, or an interface without GetPlatformInfo. The record and
// the name sit in exact-size heap allocations, so an over-read shows.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Protocol/ZelkPlatformInfo.h>
}

#include <memory>

#include "Scenario.h"

namespace zelk::fuzz {

class PlatformInfoSubstitute {
 public:
  // Forgets any earlier installation: the boot-services fake has been reset.
  PlatformInfoSubstitute();
  ~PlatformInfoSubstitute();
  PlatformInfoSubstitute(const PlatformInfoSubstitute &) = delete;
  PlatformInfoSubstitute &operator=(const PlatformInfoSubstitute &) = delete;

  // Removes the current protocol, if any, and installs what plan says
  // (nothing for PlatformInfoMode::Absent). Returns false when a boot service
  // refused, which no fault of the scenario causes.
  bool Apply(const PlatformInfoPlan &plan);
  bool Remove();

 private:
  static EFI_STATUS EFIAPI GetPlatformInfo(PLATFORM_INFO **PlatformInfo);

  PLATFORM_INFO_PROTOCOL protocol_{};
  PLATFORM_INFO_PROTOCOL protocolWithoutGetPlatformInfo_{};
  PLATFORM_INFO_PROTOCOL *installed_ = nullptr;  // the interface on handle_
  EFI_HANDLE handle_ = nullptr;
  bool supplyRecord_ = false;
  std::unique_ptr<CHAR16[]> product_;
  std::unique_ptr<PLATFORM_INFO> record_;
};

}  // namespace zelk::fuzz
