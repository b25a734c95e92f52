// Events and task priority levels of the boot-services fake.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeEvents.h"

#include "FakeTokens.h"
#include "GuidOps.h"

#include <algorithm>
#include <cstdio>

namespace zelk::host::fake {
namespace {

bool IsNotifyType(UINT32 type) { return (type & (EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL)) != 0; }

// The two EVT_SIGNAL values are compared whole because they carry bits outside the combinable
// flags; 0x201, for instance, would leave 1 behind the mask. Other types may mix the flags freely,
// except that both notify kinds together (0x300) are refused. Zero is accepted as a plain event.
bool IsKnownType(UINT32 type) {
  if (type == EVT_SIGNAL_EXIT_BOOT_SERVICES || type == EVT_SIGNAL_VIRTUAL_ADDRESS_CHANGE) {
    return true;
  }
  const UINT32 combinable = EVT_TIMER | EVT_RUNTIME | EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL;
  const UINT32 bothNotifyKinds = EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL;
  return (type & ~combinable) == 0 && (type & bothNotifyKinds) != bothNotifyKinds;
}

const char *FaultText(TplFault::Kind kind) {
  switch (kind) {
    case TplFault::Kind::RestoreAboveCurrent: return "RestoreTPL to a TPL above the current one";
    case TplFault::Kind::RaiseBelowCurrent: return "RaiseTPL to a TPL below the current one";
    case TplFault::Kind::RaiseAboveHighLevel: return "RaiseTPL above TPL_HIGH_LEVEL";
  }
  return "?";
}

}  // namespace

// Checks everything before making a token, so a refused call leaves *event and the tables alone.
// For notify types the TPL is limited to two values, which also keeps it within the range of
// queues_.
EFI_STATUS EventDispatcher::Create(UINT32 type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notify, const void *context,
                                   const EFI_GUID *group, EFI_EVENT *event) {
  if (event == nullptr || !IsKnownType(type)) {
    return EFI_INVALID_PARAMETER;
  }
  if (IsNotifyType(type) && (notify == nullptr || (notifyTpl != TPL_CALLBACK && notifyTpl != TPL_NOTIFY))) {
    return EFI_INVALID_PARAMETER;
  }
  // These two types stand for groups of their own.
  if (group != nullptr && (type == EVT_SIGNAL_EXIT_BOOT_SERVICES || type == EVT_SIGNAL_VIRTUAL_ADDRESS_CHANGE)) {
    return EFI_INVALID_PARAMETER;
  }

  EFI_EVENT handle = NewToken(TokenKind::Event);
  std::optional<EFI_GUID> groupCopy;
  if (group != nullptr) {
    groupCopy = *group;
  }
  // The group GUID is stored by value, so the caller's copy need not outlive the call.
  events_[handle] = {type, notifyTpl, notify, const_cast<void *>(context), groupCopy, false};
  *event = handle;
  return EFI_SUCCESS;
}

// Does nothing for events without EVT_NOTIFY_SIGNAL. The queued flag must mirror presence in
// queues_, because Close relies on it.
void EventDispatcher::Queue(EFI_EVENT handle, Event &event) {
  // A signal of a pending event merges with the one already queued.
  if ((event.type & EVT_NOTIFY_SIGNAL) == 0 || event.queued) {
    return;
  }
  event.queued = true;
  queues_[event.notifyTpl].push_back(handle);
}

EFI_STATUS EventDispatcher::Signal(EFI_EVENT handle) {
  auto it = events_.find(handle);
  if (it == events_.end()) {
    return EFI_INVALID_PARAMETER;
  }
  if (it->second.group.has_value()) {
    // Signalling one member queues the whole group, the signalled event included. Nothing is
    // dispatched during the loop, so no notify function can change events_ while it is being
    // walked.
    const EFI_GUID group = *it->second.group;
    for (auto &[memberHandle, member] : events_) {
      if (member.group.has_value() && *member.group == group) {
        Queue(memberHandle, member);
      }
    }
  } else {
    Queue(handle, it->second);
  }
  DispatchAbove(current_);
  return EFI_SUCCESS;
}

EFI_STATUS EventDispatcher::Close(EFI_EVENT handle) {
  auto it = events_.find(handle);
  if (it == events_.end()) {
    return EFI_INVALID_PARAMETER;
  }
  if (it->second.queued) {
    std::deque<EFI_EVENT> &queue = queues_[it->second.notifyTpl];
    // The find cannot miss, since queued is true only while the handle is in this queue. Leaving
    // it there would make DispatchAbove look up an event that is gone.
    queue.erase(std::find(queue.begin(), queue.end(), handle));
  }
  events_.erase(it);
  return EFI_SUCCESS;
}

void EventDispatcher::DispatchAbove(EFI_TPL floor) {
  for (;;) {
    EFI_TPL tpl = TPL_HIGH_LEVEL;
    // Starts from the top again after each notification, as the last one may have queued more.
    // With floor 4 and events waiting at 8 and 16, the one at 16 runs first, then the one at 8,
    // and the TPL ends at 4.
    while (tpl > floor && queues_[tpl].empty()) {
      --tpl;
    }
    if (tpl <= floor) {
      break;
    }
    // Off the queue before the call, so that the notify function may close
    // its own event or have it signalled again.
    EFI_EVENT handle = queues_[tpl].front();
    queues_[tpl].pop_front();
    Event &event = events_.at(handle);
    event.queued = false;
    // Copied out because the notify function may close its event, which destroys the entry that
    // event refers to.
    EFI_EVENT_NOTIFY notify = event.notify;
    void *context = event.context;
    // The notification runs at its own TPL, so a signal it makes dispatches only what lies above
    // that level; events at the same level wait for this loop.
    current_ = tpl;
    notify(handle, context);
  }
  current_ = floor;
}

// Returns the old TPL even when the request is refused. Raising to the current level is allowed,
// and nothing is dispatched since no notification becomes due.
EFI_TPL EventDispatcher::Raise(EFI_TPL newTpl) {
  EFI_TPL old = current_;
  if (newTpl < current_) {
    RecordFault(TplFault::Kind::RaiseBelowCurrent, newTpl);
  } else if (newTpl > TPL_HIGH_LEVEL) {
    RecordFault(TplFault::Kind::RaiseAboveHighLevel, newTpl);
  } else {
    current_ = newTpl;
  }
  return old;
}

// A refused request dispatches nothing. Restoring to the current level is accepted.
void EventDispatcher::Restore(EFI_TPL oldTpl) {
  if (oldTpl > current_) {
    RecordFault(TplFault::Kind::RestoreAboveCurrent, oldTpl);
    return;
  }
  DispatchAbove(oldTpl);
}

void EventDispatcher::RecordFault(TplFault::Kind kind, EFI_TPL requested) {
  std::fprintf(stderr, "FakeBootServices: caller fault: %s (current %llu, requested %llu); the TPL stays %llu\n",
               FaultText(kind), static_cast<unsigned long long>(current_), static_cast<unsigned long long>(requested),
               static_cast<unsigned long long>(current_));
  faults_.push_back({kind, current_, requested});
}

// Counts members that have a notification to run; a group member without EVT_NOTIFY_SIGNAL is left
// out.
size_t EventDispatcher::NotifySignalMembersOf(const EFI_GUID &group) const {
  return static_cast<size_t>(std::count_if(events_.begin(), events_.end(), [&](const auto &entry) {
    const Event &event = entry.second;
    return (event.type & EVT_NOTIFY_SIGNAL) != 0 && event.group.has_value() && *event.group == group;
  }));
}

void EventDispatcher::Clear() {
  events_.clear();
  for (std::deque<EFI_EVENT> &queue : queues_) {
    queue.clear();
  }
  current_ = TPL_APPLICATION;
  faults_.clear();
}

}  // namespace zelk::host::fake
