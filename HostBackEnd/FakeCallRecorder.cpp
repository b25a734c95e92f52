// Call history and fault injection of the boot-services fake.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeCallRecorder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zelk::host {

// Decides which services take part in fault injection: Record never fails the ones listed, and Arm
// refuses them. A new Service value counts as able to fail unless it is added here.
bool ServiceCanFail(Service service) {
  switch (service) {
    case Service::RaiseTPL:
    case Service::RestoreTPL:
    case Service::CopyMem:
    case Service::SetMem:
    case Service::Unsupported: return false;
    default: return true;
  }
}

namespace fake {

// Logs before deciding, so a call that is made to fail is still counted.
std::optional<EFI_STATUS> CallRecorder::Record(Service service) {
  log_.push_back(service);
  if (!ServiceCanFail(service)) {
    return std::nullopt;
  }

  std::optional<EFI_STATUS> failure;
  for (ArmedFault &fault : armed_) {
    if (fault.service.has_value() && *fault.service != service) {
      continue;
    }
    // Matching faults count down even when one has already fired. With n = 2 the first call leaves
    // 1 and the second reaches 0 and fires. If two come due together, the one armed first gives
    // the status and both are removed.
    if (--fault.remaining == 0 && !failure.has_value()) {
      failure = fault.status;
    }
  }
  armed_.erase(
      std::remove_if(armed_.begin(), armed_.end(), [](const ArmedFault &fault) { return fault.remaining == 0; }),
      armed_.end());
  return failure;
}

void CallRecorder::Arm(std::optional<Service> service, unsigned n, EFI_STATUS status) {
  // A fault that can never fire would make a test pass for the wrong reason.
  const char *problem = nullptr;
  if (n == 0) {
    problem = "calls are counted from 1";
  } else if (!EFI_ERROR(status)) {
    problem = "the status of an injected fault must be an error";
  } else if (service.has_value() && !ServiceCanFail(*service)) {
    problem = "this service returns no status and cannot fail";
  }
  if (problem != nullptr) {
    std::fprintf(stderr, "FakeBootServices: cannot arm a fault on call %u of %s: %s\n", n,
                 service.has_value() ? ServiceName(*service) : "any service", problem);
    // Aborts instead of returning an error, so the mistake cannot go unnoticed in a test.
    std::abort();
  }
  armed_.push_back({service, n, status});
}

// Unlike Disarm, this forgets the history too, so Count starts again from 0.
void CallRecorder::Clear() {
  armed_.clear();
  log_.clear();
}

unsigned CallRecorder::Count(Service service) const {
  return static_cast<unsigned>(std::count(log_.begin(), log_.end(), service));
}

}  // namespace fake
}  // namespace zelk::host
