// The fake's events through gBS: creation checks, groups, merged signals,
// notification at the event's TPL, deferral and order, closing (also from a
// notify function), and the TPL services with their caller faults.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeFixture.h"

#include <cstring>

namespace zelk::host::fake_test {
namespace {

// Each test drives event and TPL services through gBS, then checks the outcome through NotifyProbe
// records and the fake's own queries. A probe is handed to an event as its context, so it sees how
// often, for which event and at which TPL the notify ran. Raising the TPL holds notifications
// back, and restoring it releases those above the new level, so many tests raise, signal, check
// that nothing ran, restore and check again. Tests about order share one string vector between
// several probes, which turns the sequence of notify calls into a value that can be compared.
class EventTest : public FakeBootServicesTest {};

// Returns the address of a static, so the value is non-null and the same on every call. It lies
// outside the tokens the fake hands out, so it serves both as an unknown event and as a marker for
// an output that must stay untouched.
EFI_EVENT BogusEvent() {
  static int somewhere;
  return &somewhere;
}

// ---- CreateEvent / CreateEventEx ----

TEST_F(EventTest, CreateRejectsBadArgumentsAndCreatesNothing) {
  NotifyProbe probe;
  EFI_EVENT event = BogusEvent();
  // Each row breaks one rule and keeps its other arguments acceptable, so a rejection can be tied
  // to that rule. The what text is printed when the row fails.
  struct Case {
    const char *what;
    UINT32 type;
    EFI_TPL tpl;
    EFI_EVENT_NOTIFY notify;
    const EFI_GUID *group;
    EFI_EVENT *out;
  } cases[] = {
      {"no place for the event", EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RecordNotify, nullptr, nullptr},
      {"a signal type without a notify function", EVT_NOTIFY_SIGNAL, TPL_CALLBACK, nullptr, nullptr, &event},
      {"a wait type without a notify function", EVT_NOTIFY_WAIT, TPL_NOTIFY, nullptr, nullptr, &event},
      {"a notify TPL of TPL_APPLICATION", EVT_NOTIFY_SIGNAL, TPL_APPLICATION, RecordNotify, nullptr, &event},
      {"a notify TPL of TPL_HIGH_LEVEL", EVT_NOTIFY_WAIT, TPL_HIGH_LEVEL, RecordNotify, nullptr, &event},
      {"a notify TPL between the levels", EVT_NOTIFY_SIGNAL, TPL_CALLBACK + 1, RecordNotify, nullptr, &event},
      {"both notify kinds", EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT, TPL_CALLBACK, RecordNotify, nullptr, &event},
      {"an unknown type bit", 0x00000400, TPL_CALLBACK, RecordNotify, nullptr, &event},
      {"a group for the exit-boot-services type", EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_CALLBACK, RecordNotify, &gGroupX,
       &event},
  };
  // CreateEvent has no group parameter, so the row with a group goes through CreateEventEx only:
  // nine rows make nine CreateEventEx calls and eight CreateEvent calls.
  for (const Case &c : cases) {
    EXPECT_EQ(gBS->CreateEventEx(c.type, c.tpl, c.notify, &probe, c.group, c.out), EFI_INVALID_PARAMETER) << c.what;
    if (c.group == nullptr) {
      EXPECT_EQ(gBS->CreateEvent(c.type, c.tpl, c.notify, &probe, c.out), EFI_INVALID_PARAMETER) << c.what;
    }
  }
  EXPECT_EQ(fake_.OpenEventCount(), 0U);
  // A rejected creation must not write the output either, so the marker set before the loop is
  // still there.
  EXPECT_EQ(event, BogusEvent());
}

// Type 0 has no notify kind, so the null function and TPL_APPLICATION are accepted here, although
// both are refused for the notify types above.
TEST_F(EventTest, ASignalOnlyEventNeedsNoNotifyFunction) {
  EFI_EVENT event = nullptr;
  ASSERT_EQ(gBS->CreateEvent(0, TPL_APPLICATION, nullptr, nullptr, &event), EFI_SUCCESS);
  EXPECT_NE(event, nullptr);
  EXPECT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  EXPECT_EQ(fake_.OpenEventCount(), 1U);
}

// The signal comes at TPL_APPLICATION, below the event's TPL_NOTIFY, so the notify runs inside
// SignalEvent and has finished when that call returns. The last check shows that the TPL raised
// for the notify is lowered again.
TEST_F(EventTest, SignalRunsTheNotifyAtOnceAtTheEventsTplWithItsContext) {
  NotifyProbe probe;
  EFI_EVENT event = nullptr;
  ASSERT_EQ(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, RecordNotify, &probe, &event), EFI_SUCCESS);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(probe.eventSeen, event);
  EXPECT_EQ(probe.tplSeen, static_cast<EFI_TPL>(TPL_NOTIFY));
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_APPLICATION));
}

TEST_F(EventTest, EventsWithoutAGroupAreSignalledAlone) {
  NotifyProbe first;
  NotifyProbe second;
  EFI_EVENT event = NewSignalEvent(TPL_CALLBACK, first);
  NewSignalEvent(TPL_CALLBACK, second);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
}

// ---- Groups ----

TEST_F(EventTest, ASignalOfAnyMemberNotifiesEverySignalMemberOfTheGroupOnly) {
  // Group X gets four events: two with a signal notify, one with a wait notify and one with no
  // notify at all. The outsider in group Y shows that a signal does not spill over into another
  // group.
  NotifyProbe memberA;
  NotifyProbe memberB;
  NotifyProbe outsider;
  NotifyProbe waiter;
  EFI_EVENT a = NewSignalEvent(TPL_CALLBACK, memberA, &gGroupX);
  NewSignalEvent(TPL_NOTIFY, memberB, &gGroupX);
  NewSignalEvent(TPL_CALLBACK, outsider, &gGroupY);
  EFI_EVENT waitEvent = nullptr;
  ASSERT_EQ(gBS->CreateEventEx(EVT_NOTIFY_WAIT, TPL_CALLBACK, RecordNotify, &waiter, &gGroupX, &waitEvent),
            EFI_SUCCESS);
  EFI_EVENT signalOnly = nullptr;
  ASSERT_EQ(gBS->CreateEventEx(0, TPL_APPLICATION, nullptr, nullptr, &gGroupX, &signalOnly), EFI_SUCCESS);
  // Only members with a signal notify are counted, so the wait event and the signal-only event
  // leave the count at 2 although four events carry the group.
  EXPECT_EQ(fake_.EventsInGroup(gGroupX), 2U);

  ASSERT_EQ(gBS->SignalEvent(a), EFI_SUCCESS);
  EXPECT_EQ(memberA.calls, 1);
  EXPECT_EQ(memberB.calls, 1);
  EXPECT_EQ(outsider.calls, 0);
  EXPECT_EQ(waiter.calls, 0);

  // The signalled event has no notify of its own, yet it still triggers the group, so both counts
  // go from 1 to 2.
  ASSERT_EQ(gBS->SignalEvent(signalOnly), EFI_SUCCESS);
  EXPECT_EQ(memberA.calls, 2);
  EXPECT_EQ(memberB.calls, 2);
  EXPECT_EQ(outsider.calls, 0);
}

TEST_F(EventTest, TheGroupGuidIsCopiedIntoTheEvent) {
  NotifyProbe probe;
  EFI_GUID *group = new EFI_GUID(gGroupX);
  NewSignalEvent(TPL_CALLBACK, probe, group);
  // The GUID is zeroed before it is freed, so an event that kept the pointer would fail to match
  // gGroupX even if the freed memory were still readable.
  std::memset(group, 0, sizeof(*group));
  delete group;
  ASSERT_EQ(fake_.SignalGroup(gGroupX), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 1);
}

// The armed fault would hit the next countable service call. SignalGroup succeeding with the log
// unchanged shows that it bypasses the call accounting, and the one open event is the test's own.
TEST_F(EventTest, SignalGroupIsNeitherLoggedNorLeavesAnEventBehind) {
  NotifyProbe probe;
  NewSignalEvent(TPL_CALLBACK, probe, &gGroupX);
  size_t loggedBefore = fake_.CallLog().size();
  fake_.FailNthCallOfAny(1, EFI_DEVICE_ERROR);
  EXPECT_EQ(fake_.SignalGroup(gGroupX), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(fake_.CallLog().size(), loggedBefore);
  EXPECT_EQ(fake_.OpenEventCount(), 1U);
}

// SignalGroup skips the accounting but not the priority rules: at TPL_NOTIFY a TPL_CALLBACK
// notification stays queued until the restore.
TEST_F(EventTest, SignalGroupAtARaisedTplDefersTheNotifications) {
  NotifyProbe probe;
  NewSignalEvent(TPL_CALLBACK, probe, &gGroupX);
  EFI_TPL old = gBS->RaiseTPL(TPL_NOTIFY);
  ASSERT_EQ(fake_.SignalGroup(gGroupX), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 0);
  gBS->RestoreTPL(old);
  EXPECT_EQ(probe.calls, 1);
}

// ---- Deferral, merging and order ----

TEST_F(EventTest, ANotifyWaitsUntilTheTplDropsBelowItsOwn) {
  NotifyProbe probe;
  EFI_EVENT event = NewSignalEvent(TPL_CALLBACK, probe);
  // The TPL is raised to exactly the event's own level, which is the boundary case: an equal level
  // still blocks, and only a strictly lower one lets the notify run.
  EFI_TPL old = gBS->RaiseTPL(TPL_CALLBACK);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 0);
  gBS->RestoreTPL(old);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(probe.tplSeen, static_cast<EFI_TPL>(TPL_CALLBACK));
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_APPLICATION));
}

TEST_F(EventTest, ANotifyAboveARaisedTplRunsAtOnceAndTheTplComesBack) {
  NotifyProbe probe;
  EFI_EVENT event = NewSignalEvent(TPL_NOTIFY, probe);
  EFI_TPL old = gBS->RaiseTPL(TPL_CALLBACK);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(probe.tplSeen, static_cast<EFI_TPL>(TPL_NOTIFY));
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_CALLBACK));
  gBS->RestoreTPL(old);
  // The notification left the queue when it ran, so restoring the TPL must not run it a second
  // time.
  EXPECT_EQ(probe.calls, 1);
}

// Two direct signals and one through the group reach the event while it is pending and give a
// single call. Once that call has run the event is no longer pending, so the fourth signal brings
// the count to 2.
TEST_F(EventTest, SignalsOfAPendingEventMergeButALaterSignalRunsAgain) {
  NotifyProbe probe;
  EFI_EVENT event = NewSignalEvent(TPL_CALLBACK, probe, &gGroupX);
  EFI_TPL old = gBS->RaiseTPL(TPL_NOTIFY);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  ASSERT_EQ(fake_.SignalGroup(gGroupX), EFI_SUCCESS);
  gBS->RestoreTPL(old);
  EXPECT_EQ(probe.calls, 1);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 2);
}

TEST_F(EventTest, PendingNotificationsRunHighestTplFirstThenInSignalOrder) {
  std::vector<std::string> order;
  NotifyProbe callback1{"callback1", &order};
  NotifyProbe notify1{"notify1", &order};
  NotifyProbe callback2{"callback2", &order};
  NotifyProbe notify2{"notify2", &order};
  EFI_EVENT events[] = {NewSignalEvent(TPL_CALLBACK, callback1), NewSignalEvent(TPL_NOTIFY, notify1),
                        NewSignalEvent(TPL_CALLBACK, callback2), NewSignalEvent(TPL_NOTIFY, notify2)};
  // TPL_HIGH_LEVEL is above both notify levels, so all four signals queue up before anything runs.
  EFI_TPL old = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  for (EFI_EVENT event : events) {
    ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  }
  EXPECT_TRUE(order.empty());
  gBS->RestoreTPL(old);
  // The signal order was callback1, notify1, callback2, notify2. Sorting by TPL moves both notify
  // probes to the front, and within one level the earlier signal stays first.
  EXPECT_EQ(order, (std::vector<std::string>{"notify1", "notify2", "callback1", "callback2"}));
  EXPECT_EQ(notify1.tplSeen, static_cast<EFI_TPL>(TPL_NOTIFY));
  EXPECT_EQ(callback1.tplSeen, static_cast<EFI_TPL>(TPL_CALLBACK));
}

TEST_F(EventTest, RestoringToTplCallbackRunsOnlyTheNotificationsAboveIt) {
  std::vector<std::string> order;
  NotifyProbe callback{"callback", &order};
  NotifyProbe notify{"notify", &order};
  EFI_EVENT events[] = {NewSignalEvent(TPL_CALLBACK, callback), NewSignalEvent(TPL_NOTIFY, notify)};
  EFI_TPL old = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  for (EFI_EVENT event : events) {
    ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  }
  // The drop to TPL_CALLBACK releases only what lies strictly above that level. The callback
  // notification stays queued until the second restore goes down to TPL_APPLICATION.
  gBS->RestoreTPL(TPL_CALLBACK);
  EXPECT_EQ(order, std::vector<std::string>{"notify"});
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_CALLBACK));
  gBS->RestoreTPL(old);
  EXPECT_EQ(order, (std::vector<std::string>{"notify", "callback"}));
}

TEST_F(EventTest, ASignalFromANotifyRunsAHigherNotifyAtOnceAndAnEqualOneAfter) {
  std::vector<std::string> order;
  NotifyProbe higher{"higher", &order};
  NotifyProbe equal{"equal", &order};
  NotifyProbe outer{"outer", &order};
  EFI_EVENT higherEvent = NewSignalEvent(TPL_NOTIFY, higher);
  EFI_EVENT equalEvent = NewSignalEvent(TPL_CALLBACK, equal);
  // This action runs at TPL_CALLBACK. The equal event is signalled first but has to wait for this
  // notify to end, while the higher one interrupts it inside SignalEvent, hence "outer", "higher",
  // "outer returns", "equal".
  outer.action = [&](EFI_EVENT) {
    gBS->SignalEvent(equalEvent);
    gBS->SignalEvent(higherEvent);
    order.push_back("outer returns");
  };
  ASSERT_EQ(gBS->SignalEvent(NewSignalEvent(TPL_CALLBACK, outer)), EFI_SUCCESS);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "higher", "outer returns", "equal"}));
  EXPECT_EQ(higher.tplSeen, static_cast<EFI_TPL>(TPL_NOTIFY));
  EXPECT_EQ(equal.tplSeen, static_cast<EFI_TPL>(TPL_CALLBACK));
}

// ---- Closing ----

TEST_F(EventTest, ANotifyMayCloseItsOwnEvent) {
  NotifyProbe probe;
  // The event disappears while its own notify is still running, so the dispatcher must not depend
  // on it once the notify returns.
  probe.action = [](EFI_EVENT self) { EXPECT_EQ(gBS->CloseEvent(self), EFI_SUCCESS); };
  EFI_EVENT event = NewSignalEvent(TPL_CALLBACK, probe, &gGroupX);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(fake_.OpenEventCount(), 0U);
  // Signalling a group whose last member is closed still succeeds and simply notifies nobody.
  ASSERT_EQ(fake_.SignalGroup(gGroupX), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 1);
}

TEST_F(EventTest, ANotifyMaySignalItsOwnEventAgain) {
  NotifyProbe probe;
  // The pending state has to be cleared before the notify is called, otherwise this signal would
  // merge into the run in progress and be lost. The check for the first call stops the event from
  // signalling itself forever, so the total is 2.
  probe.action = [&](EFI_EVENT self) {
    if (probe.calls == 1) {
      gBS->SignalEvent(self);
    }
  };
  ASSERT_EQ(gBS->SignalEvent(NewSignalEvent(TPL_CALLBACK, probe)), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 2);
}

// The closer is signalled last but runs first because of its higher TPL, and it closes an event
// that is still queued. The kept event was queued behind the closed one and must still run, so
// removal may not disturb the rest of the queue.
TEST_F(EventTest, ClosingAPendingEventTakesItOffTheQueue) {
  NotifyProbe closed;
  NotifyProbe closer;
  NotifyProbe kept;
  EFI_EVENT closedEvent = NewSignalEvent(TPL_CALLBACK, closed);
  closer.action = [&](EFI_EVENT) { EXPECT_EQ(gBS->CloseEvent(closedEvent), EFI_SUCCESS); };
  EFI_EVENT closerEvent = NewSignalEvent(TPL_NOTIFY, closer);
  EFI_EVENT keptEvent = NewSignalEvent(TPL_CALLBACK, kept);

  EFI_TPL old = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->SignalEvent(closedEvent);
  gBS->SignalEvent(keptEvent);
  gBS->SignalEvent(closerEvent);
  gBS->RestoreTPL(old);
  EXPECT_EQ(closer.calls, 1);
  EXPECT_EQ(closed.calls, 0);
  EXPECT_EQ(kept.calls, 1);
}

TEST_F(EventTest, AClosedEventLeavesItsGroup) {
  NotifyProbe gone;
  NotifyProbe stays;
  EFI_EVENT goneEvent = NewSignalEvent(TPL_CALLBACK, gone, &gGroupX);
  NewSignalEvent(TPL_CALLBACK, stays, &gGroupX);
  ASSERT_EQ(gBS->CloseEvent(goneEvent), EFI_SUCCESS);
  EXPECT_EQ(fake_.EventsInGroup(gGroupX), 1U);
  ASSERT_EQ(fake_.SignalGroup(gGroupX), EFI_SUCCESS);
  EXPECT_EQ(gone.calls, 0);
  EXPECT_EQ(stays.calls, 1);
}

TEST_F(EventTest, SignalAndCloseRejectNullClosedAndUnknownEvents) {
  NotifyProbe probe;
  EFI_EVENT closed = NewSignalEvent(TPL_CALLBACK, probe);
  ASSERT_EQ(gBS->CloseEvent(closed), EFI_SUCCESS);
  // The null needs the cast because all elements of the braced list must have the same type. The
  // closed event stays invalid because token serials are not reused.
  for (EFI_EVENT event : {static_cast<EFI_EVENT>(nullptr), closed, BogusEvent()}) {
    EXPECT_EQ(gBS->SignalEvent(event), EFI_INVALID_PARAMETER);
    EXPECT_EQ(gBS->CloseEvent(event), EFI_INVALID_PARAMETER);
  }
  EXPECT_EQ(probe.calls, 0);
}

// ---- Task priority services ----

TEST_F(EventTest, RaiseTplReturnsTheOldLevelAndRestoreTplGoesBack) {
  EXPECT_EQ(gBS->RaiseTPL(TPL_CALLBACK), static_cast<EFI_TPL>(TPL_APPLICATION));
  // Raising to the current level is allowed and returns that same level without recording a fault.
  EXPECT_EQ(gBS->RaiseTPL(TPL_CALLBACK), static_cast<EFI_TPL>(TPL_CALLBACK));
  EXPECT_EQ(gBS->RaiseTPL(TPL_HIGH_LEVEL), static_cast<EFI_TPL>(TPL_CALLBACK));
  // RestoreTPL sets a level rather than undoing one raise, so the later single restore to
  // TPL_APPLICATION covers both raises to TPL_CALLBACK.
  gBS->RestoreTPL(TPL_CALLBACK);
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_CALLBACK));
  gBS->RestoreTPL(TPL_APPLICATION);
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_APPLICATION));
  EXPECT_TRUE(fake_.TplFaults().empty());
}

TEST_F(EventTest, TplMisuseIsRecordedAndLeavesTheTplAlone) {
  struct Case {
    const char *what;
    bool raise;
    EFI_TPL requested;
    TplFault::Kind kind;
  } cases[] = {
      {"restore above the current TPL", false, TPL_HIGH_LEVEL, TplFault::Kind::RestoreAboveCurrent},
      {"raise below the current TPL", true, TPL_APPLICATION, TplFault::Kind::RaiseBelowCurrent},
      {"raise above TPL_HIGH_LEVEL", true, TPL_HIGH_LEVEL + 1, TplFault::Kind::RaiseAboveHighLevel},
  };
  for (const Case &c : cases) {
    // Reset clears the fault of the previous row and brings the TPL back to TPL_APPLICATION, so
    // each row starts its raise from the same level and must end with exactly one fault.
    fake_.Reset();
    gBS->RaiseTPL(TPL_CALLBACK);
    if (c.raise) {
      // A refused raise still returns the current level. RestoreTPL returns nothing, so its
      // refusal shows only in the checks after the branch.
      EXPECT_EQ(gBS->RaiseTPL(c.requested), static_cast<EFI_TPL>(TPL_CALLBACK)) << c.what;
    } else {
      gBS->RestoreTPL(c.requested);
    }
    EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_CALLBACK)) << c.what;
    ASSERT_EQ(fake_.TplFaults().size(), 1U) << c.what;
    EXPECT_EQ(fake_.TplFaults()[0].kind, c.kind) << c.what;
    EXPECT_EQ(fake_.TplFaults()[0].current, static_cast<EFI_TPL>(TPL_CALLBACK)) << c.what;
    EXPECT_EQ(fake_.TplFaults()[0].requested, c.requested) << c.what;
  }
}

}  // namespace
}  // namespace zelk::host::fake_test
