// Shared by the fake's tests: a fixture with a live fake, test GUIDs, and a
// notify function that records how and when it ran.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
#include <Library/UefiBootServicesTableLib.h>
}

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeBootServices.h"
#include "GuidOps.h"

namespace zelk::host::fake_test {

// Non-const, as the services take EFI_GUID * (firmware style).
inline EFI_GUID gProtocolA = {0x11111111, 0x1111, 0x4111, {0x81, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}};
inline EFI_GUID gProtocolB = {0x22222222, 0x2222, 0x4222, {0x82, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22}};
inline EFI_GUID gProtocolC = {0x33333333, 0x3333, 0x4333, {0x83, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33}};
inline EFI_GUID gGroupX = {0x44444444, 0x4444, 0x4444, {0x84, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
inline EFI_GUID gGroupY = {0x55555555, 0x5555, 0x4555, {0x85, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// Interfaces are only compared as pointers.
inline int gInterface1;
inline int gInterface2;
inline int gInterface3;

// The context of RecordNotify.
struct NotifyProbe {
  NotifyProbe() = default;
  NotifyProbe(std::string probeName, std::vector<std::string> *sharedOrder)
      : name(std::move(probeName)), order(sharedOrder) {}

  std::string name;
  std::vector<std::string> *order = nullptr;  // shared by probes whose order matters
  int calls = 0;
  EFI_TPL tplSeen = 0;
  EFI_EVENT eventSeen = nullptr;
  std::function<void(EFI_EVENT)> action;  // runs inside the notify function
};

inline VOID EFIAPI RecordNotify(IN EFI_EVENT Event, IN VOID *Context) {
  auto *probe = static_cast<NotifyProbe *>(Context);
  ++probe->calls;
  probe->eventSeen = Event;
  probe->tplSeen = FakeBootServices::Current().CurrentTpl();
  if (probe->order != nullptr) {
    probe->order->push_back(probe->name);
  }
  if (probe->action) {
    probe->action(Event);
  }
}

class FakeBootServicesTest : public ::testing::Test {
 protected:
  // An EVT_NOTIFY_SIGNAL event that reports to probe.
  EFI_EVENT NewSignalEvent(EFI_TPL tpl, NotifyProbe &probe, const EFI_GUID *group = nullptr) {
    EFI_EVENT event = nullptr;
    EXPECT_EQ(gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, tpl, RecordNotify, &probe, group, &event), EFI_SUCCESS);
    return event;
  }

  FakeBootServices fake_;
};

}  // namespace zelk::host::fake_test
