// Private to the fake: the call history and the armed faults.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include "FakeBootServices.h"

#include <optional>
#include <vector>

namespace zelk::host::fake {

class CallRecorder {
 public:
  // Logs one call of service and returns the status it must fail with when an
  // armed fault falls on it.
  std::optional<EFI_STATUS> Record(Service service);

  // service empty: count calls of every service that can fail.
  void Arm(std::optional<Service> service, unsigned n, EFI_STATUS status);
  void Disarm() { armed_.clear(); }
  void Clear();

  unsigned Count(Service service) const;
  const std::vector<Service> &Log() const { return log_; }

 private:
  struct ArmedFault {
    std::optional<Service> service;
    unsigned remaining;
    EFI_STATUS status;
  };

  std::vector<ArmedFault> armed_;
  std::vector<Service> log_;
};

}  // namespace zelk::host::fake
