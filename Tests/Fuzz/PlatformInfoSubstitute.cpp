// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "PlatformInfoSubstitute.h"

#include <cstdlib>

extern "C" {
#include <Library/UefiBootServicesTableLib.h>
}

#include "TableMemory.h"

namespace zelk::fuzz {
namespace {

// GetPlatformInfo takes no This pointer, so the function finds its substitute here.
PlatformInfoSubstitute *liveSubstitute = nullptr;

}  // namespace

PlatformInfoSubstitute::PlatformInfoSubstitute() {
  protocol_.Revision = 0x10000;
  protocol_.GetPlatformInfo = GetPlatformInfo;
  protocolWithoutGetPlatformInfo_.Revision = 0x10000;
  liveSubstitute = this;
}

PlatformInfoSubstitute::~PlatformInfoSubstitute() { liveSubstitute = nullptr; }

// A protocol without a record answers with a failure, as a platform that has
// not gathered its data yet might; the status is not what decides.
EFI_STATUS EFIAPI PlatformInfoSubstitute::GetPlatformInfo(PLATFORM_INFO **PlatformInfo) {
  if (liveSubstitute == nullptr || PlatformInfo == nullptr) {
    std::abort();
  }
  if (!liveSubstitute->supplyRecord_) {
    return EFI_NOT_READY;
  }
  *PlatformInfo = liveSubstitute->record_.get();
  return EFI_SUCCESS;
}

bool PlatformInfoSubstitute::Remove() {
  if (handle_ == nullptr) {
    return true;
  }
  EFI_STATUS status = gBS->UninstallMultipleProtocolInterfaces(handle_, &gZelkPlatformInfoProtocolGuid, installed_, nullptr);
  handle_ = nullptr;
  return !EFI_ERROR(status);
}

bool PlatformInfoSubstitute::Apply(const PlatformInfoPlan &plan) {
  if (!Remove()) {
    return false;
  }
  if (plan.mode == PlatformInfoMode::Absent) {
    return true;
  }
  supplyRecord_ = plan.mode != PlatformInfoMode::NoRecord;
  product_ = HeapString(plan.product);
  record_ = std::make_unique<PLATFORM_INFO>();
  record_->ProductName = plan.mode == PlatformInfoMode::Product ? product_.get() : nullptr;
  record_->SkuId = plan.skuId;
  installed_ = plan.mode == PlatformInfoMode::NullInterface         ? nullptr
               : plan.mode == PlatformInfoMode::NullGetPlatformInfo ? &protocolWithoutGetPlatformInfo_
                                                                    : &protocol_;
  EFI_STATUS status = gBS->InstallMultipleProtocolInterfaces(&handle_, &gZelkPlatformInfoProtocolGuid, installed_, nullptr);
  return !EFI_ERROR(status);
}

}  // namespace zelk::fuzz
