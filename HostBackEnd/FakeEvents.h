// Private to the fake: events, event groups, the task priority level and the
// queues of notifications waiting for the TPL to drop.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include "FakeBootServices.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace zelk::host::fake {

// The services' semantics without call accounting; the table's trampolines
// add that. Notify functions are called from here and may call back into the
// fake, so no reference into the tables is held across a call.
class EventDispatcher {
 public:
  EFI_STATUS Create(UINT32 type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notify, const void *context, const EFI_GUID *group,
                    EFI_EVENT *event);
  EFI_STATUS Signal(EFI_EVENT event);
  EFI_STATUS Close(EFI_EVENT event);

  EFI_TPL Raise(EFI_TPL newTpl);
  void Restore(EFI_TPL oldTpl);
  EFI_TPL Current() const { return current_; }
  const std::vector<TplFault> &Faults() const { return faults_; }

  size_t OpenCount() const { return events_.size(); }
  bool Exists(EFI_EVENT event) const { return events_.count(event) != 0; }
  size_t NotifySignalMembersOf(const EFI_GUID &group) const;
  void Clear();

 private:
  struct Event {
    UINT32 type;
    EFI_TPL notifyTpl;
    EFI_EVENT_NOTIFY notify;
    void *context;
    std::optional<EFI_GUID> group;
    bool queued;
  };

  void Queue(EFI_EVENT handle, Event &event);
  // Runs the queued notifications above floor, highest TPL first, and leaves
  // the TPL at floor.
  void DispatchAbove(EFI_TPL floor);
  void RecordFault(TplFault::Kind kind, EFI_TPL requested);

  std::map<EFI_EVENT, Event> events_;
  std::array<std::deque<EFI_EVENT>, TPL_HIGH_LEVEL + 1> queues_;
  EFI_TPL current_ = TPL_APPLICATION;
  std::vector<TplFault> faults_;
};

}  // namespace zelk::host::fake
