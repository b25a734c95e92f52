// Private to the fake: what one FakeBootServices is made of.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include "FakeBootServices.h"
#include "FakeCallRecorder.h"
#include "FakeEvents.h"
#include "FakePool.h"
#include "FakeProtocolDatabase.h"

namespace zelk::host {

struct FakeBootServices::State {
  EFI_BOOT_SERVICES bootServices{};
  EFI_RUNTIME_SERVICES runtimeServices{};
  EFI_SYSTEM_TABLE systemTable{};

  fake::CallRecorder calls;
  fake::ProtocolDatabase protocols;
  fake::EventDispatcher events;
  fake::PoolTracker pool;
};

// The state of the fake that is alive; aborts when none is. Code that is no
// friend of FakeBootServices holds it as `auto &`.
FakeBootServices::State &LiveFakeState();

namespace fake {
// Fills the tables with the trampolines into the live fake and links them.
void FillTables(EFI_BOOT_SERVICES &bootServices, EFI_RUNTIME_SERVICES &runtimeServices, EFI_SYSTEM_TABLE &systemTable);
}  // namespace fake

}  // namespace zelk::host
