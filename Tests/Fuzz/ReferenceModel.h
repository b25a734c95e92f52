// The reference model: the driver's documented rules, restated independently
// of its code. Given the scenario and the operations so far it predicts each
// answer (status, what was written to *Size and *Value, the value's bytes)
// and the trace lines the debug log must show.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
}

#include <cstdint>
#include <optional>
#include <vector>

#include "ModelTraces.h"
#include "Scenario.h"

namespace zelk::fuzz {

// Whether this build traces and checks assertions at all (the release
// configuration compiles both out).
constexpr bool kDebugBuild =
#if defined(MDEPKG_NDEBUG)
    false;
#else
    true;
#endif

// What a request gave back, as the caller sees it.
struct Answer {
  EFI_STATUS status = EFI_SUCCESS;
  bool sizeWritten = false;
  UINT16 size = 0;
  bool valueWritten = false;
  bool valueNull = false;
  std::vector<uint8_t> bytes;  // the buffer's contents, when a buffer came back
};

struct Prediction {
  EFI_STATUS status = EFI_SUCCESS;
  std::vector<ExpectedTrace> traces;
};

struct RequestPrediction {
  Answer answer;
  std::vector<ExpectedTrace> traces;
};

class ReferenceModel {
 public:
  explicit ReferenceModel(const Scenario &scenario);

  Prediction Enter();
  Prediction Register(const RegisterOp &op);
  Prediction Signal(const SignalOp &op);
  void ChangePlatformInfo(const PlatformInfoOp &op);
  RequestPrediction Request(const RequestOp &op);

  bool Resident() const { return resident_; }  // the entry succeeded
  bool LookupPublished() const { return lookupPublished_; }
  bool PublishEventArmed() const { return publishEventArmed_; }
  UINT16 SkuId() const { return skuId_; }

 private:
  class Tracer;

  EFI_STATUS Lookup(const RequestOp &op, Answer &answer, Tracer &tracer) const;

  const Scenario &scenario_;
  PlatformInfoPlan platformInfo_;
  bool resident_ = false;
  bool lookupPublished_ = false;
  bool publishEventArmed_ = false;
  UINT16 skuId_ = 0;
  std::optional<size_t> table_;
  std::optional<size_t> builtInTable_;  // the hook's table, when the entry took it
};

}  // namespace zelk::fuzz
