// The fake's call history, fault injection and Reset: a failed call has the
// effects the real service has on failure, faults count from the moment they
// are armed, and Reset leaves nothing behind.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeFixture.h"

#include <functional>

namespace zelk::host::fake_test {
namespace {

// These tests arm faults on the fake, call services through gBS and compare the returned status
// and the remaining state with what should follow. An armed fault counts calls from that moment,
// replaces the result of one call and is then used up, so a repeated call shows normal behaviour
// again. Logging is separate from the outcome: calls that fail, by injection or by bad arguments,
// are still in the history. The final test fills the fake with state of many kinds and checks that
// Reset removes it. The injected status is one the calls made here do not return by themselves,
// which tells an injected failure from a natural one.
constexpr EFI_STATUS kInjected = EFI_DEVICE_ERROR;

class FaultInjectionTest : public FakeBootServicesTest {};

// Gives a non-null pointer to preset outputs with, so that a service clearing its output to null
// on failure can be told from one that leaves it alone.
void *Garbage() {
  static int somewhere;
  return &somewhere;
}

// Each case arms one fault on its service, makes the call and checks that
// nothing happened beyond what the real service does on failure.
struct FailureCase {
  // Names the service under test for the failure trace and for the call count checked after the
  // case.
  Service service;
  // Receives the fake as an argument, so cases that need nothing else from the test can be lambdas
  // without captures. An ASSERT inside ends only that lambda, and the loop goes on with the next
  // case.
  std::function<void(FakeBootServices &fake)> failOnce;
};

TEST_F(FaultInjectionTest, AFailedCallHasOnlyTheEffectsOfARealFailure) {
  // The event cases capture this one probe by reference, so its count is shared between them.
  NotifyProbe probe;
  const FailureCase cases[] = {
      {Service::AllocatePool,
       [](FakeBootServices &fake) {
         void *buffer = Garbage();
         fake.FailNthCall(Service::AllocatePool, 1, kInjected);
         EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 8, &buffer), kInjected);
         EXPECT_EQ(buffer, nullptr);
         EXPECT_EQ(fake.OutstandingPoolBuffers(), 0U);
       }},
      {Service::FreePool,
       [](FakeBootServices &fake) {
         void *buffer = nullptr;
         ASSERT_EQ(gBS->AllocatePool(EfiBootServicesData, 8, &buffer), EFI_SUCCESS);
         fake.FailNthCall(Service::FreePool, 1, kInjected);
         EXPECT_EQ(gBS->FreePool(buffer), kInjected);
         // The failed free leaves the buffer owned by the pool. The second free succeeds because
         // the fault has been used up, which also shows that the buffer is still intact.
         EXPECT_TRUE(fake.IsPoolBuffer(buffer));
         EXPECT_EQ(gBS->FreePool(buffer), EFI_SUCCESS);
       }},
      {Service::CreateEvent,
       [&](FakeBootServices &fake) {
         EFI_EVENT event = nullptr;
         fake.FailNthCall(Service::CreateEvent, 1, kInjected);
         EXPECT_EQ(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RecordNotify, &probe, &event), kInjected);
         EXPECT_EQ(fake.OpenEventCount(), 0U);
       }},
      {Service::CreateEventEx,
       [&](FakeBootServices &fake) {
         EFI_EVENT event = nullptr;
         fake.FailNthCall(Service::CreateEventEx, 1, kInjected);
         EXPECT_EQ(gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RecordNotify, &probe, &gGroupX, &event),
                   kInjected);
         EXPECT_EQ(fake.OpenEventCount(), 0U);
         // The open count alone would miss a half-created event that had already joined its group,
         // so the group is checked as well.
         EXPECT_EQ(fake.EventsInGroup(gGroupX), 0U);
       }},
      {Service::SignalEvent,
       [&](FakeBootServices &fake) {
         EFI_EVENT event = nullptr;
         ASSERT_EQ(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RecordNotify, &probe, &event), EFI_SUCCESS);
         // Zeroed so that the check below sees only this case's signal, whatever earlier cases did
         // with the shared probe.
         probe.calls = 0;
         fake.FailNthCall(Service::SignalEvent, 1, kInjected);
         EXPECT_EQ(gBS->SignalEvent(event), kInjected);
         EXPECT_EQ(probe.calls, 0);
       }},
      {Service::CloseEvent,
       [&](FakeBootServices &fake) {
         EFI_EVENT event = nullptr;
         ASSERT_EQ(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RecordNotify, &probe, &event), EFI_SUCCESS);
         fake.FailNthCall(Service::CloseEvent, 1, kInjected);
         EXPECT_EQ(gBS->CloseEvent(event), kInjected);
         EXPECT_EQ(fake.OpenEventCount(), 1U);
         // The event must remain usable after the failed close, not merely be counted as open.
         EXPECT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
       }},
      {Service::InstallProtocolInterface,
       [](FakeBootServices &fake) {
         EFI_HANDLE handle = nullptr;
         fake.FailNthCall(Service::InstallProtocolInterface, 1, kInjected);
         EXPECT_EQ(gBS->InstallProtocolInterface(&handle, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface1), kInjected);
         // The handle was null, which asks for a new one. A failure must neither write it nor
         // leave an empty handle in the database.
         EXPECT_EQ(handle, nullptr);
         EXPECT_TRUE(fake.Handles().empty());
       }},
      {Service::UninstallProtocolInterface,
       [](FakeBootServices &fake) {
         EFI_HANDLE handle = nullptr;
         ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface1),
                   EFI_SUCCESS);
         fake.FailNthCall(Service::UninstallProtocolInterface, 1, kInjected);
         EXPECT_EQ(gBS->UninstallProtocolInterface(handle, &gProtocolA, &gInterface1), kInjected);
         EXPECT_EQ(fake.InterfaceOn(handle, gProtocolA), &gInterface1);
       }},
      {Service::HandleProtocol,
       [](FakeBootServices &fake) {
         EFI_HANDLE handle = nullptr;
         ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface1),
                   EFI_SUCCESS);
         // The protocol is installed, so without the fault this lookup would succeed. Starting
         // from a non-null value proves that the failure clears the output.
         VOID *interface = Garbage();
         fake.FailNthCall(Service::HandleProtocol, 1, kInjected);
         EXPECT_EQ(gBS->HandleProtocol(handle, &gProtocolA, &interface), kInjected);
         EXPECT_EQ(interface, nullptr);
       }},
      {Service::LocateProtocol,
       [](FakeBootServices &fake) {
         EFI_HANDLE handle = nullptr;
         ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface1),
                   EFI_SUCCESS);
         VOID *interface = Garbage();
         fake.FailNthCall(Service::LocateProtocol, 1, kInjected);
         EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, nullptr, &interface), kInjected);
         EXPECT_EQ(interface, nullptr);
       }},
      {Service::InstallMultipleProtocolInterfaces,
       [](FakeBootServices &fake) {
         EFI_HANDLE handle = nullptr;
         ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface1),
                   EFI_SUCCESS);
         // A copy is passed, so a failed call that changed the caller's handle would show up as a
         // difference from the original.
         EFI_HANDLE same = handle;
         fake.FailNthCall(Service::InstallMultipleProtocolInterfaces, 1, kInjected);
         EXPECT_EQ(gBS->InstallMultipleProtocolInterfaces(&same, &gProtocolB, &gInterface2, nullptr), kInjected);
         EXPECT_EQ(same, handle);
         EXPECT_EQ(fake.ProtocolsOn(handle), std::vector<EFI_GUID>{gProtocolA});
         // The second half repeats the failure with a null handle, where the service would have to
         // create one. The first fault is spent, so another is armed, and the handle count of 1 is
         // the handle from the setup.
         EFI_HANDLE fresh = nullptr;
         fake.FailNthCall(Service::InstallMultipleProtocolInterfaces, 1, kInjected);
         EXPECT_EQ(gBS->InstallMultipleProtocolInterfaces(&fresh, &gProtocolB, &gInterface2, nullptr), kInjected);
         EXPECT_EQ(fresh, nullptr);
         EXPECT_EQ(fake.Handles().size(), 1U);
       }},
      {Service::UninstallMultipleProtocolInterfaces,
       [](FakeBootServices &fake) {
         EFI_HANDLE handle = nullptr;
         ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, nullptr), EFI_SUCCESS);
         fake.FailNthCall(Service::UninstallMultipleProtocolInterfaces, 1, kInjected);
         EXPECT_EQ(gBS->UninstallMultipleProtocolInterfaces(handle, &gProtocolA, &gInterface1, nullptr), kInjected);
         EXPECT_EQ(fake.ProtocolsOn(handle), std::vector<EFI_GUID>{gProtocolA});
       }},
  };
  for (const FailureCase &c : cases) {
    SCOPED_TRACE(ServiceName(c.service));
    // Reset drops whatever the previous case left, such as open events or installed protocols. The
    // counts expected inside the cases rely on this clean start.
    fake_.Reset();
    c.failOnce(fake_);
    // Guards against a row that names one service but calls another. It asks for at least one call
    // because some cases call their service twice, for example FreePool.
    EXPECT_GE(fake_.CallCount(c.service), 1U);
  }
}

// The allocation before arming does not count. With 2 armed, the next call passes, the one after
// it fails, and the third passes again because a fault fires once.
TEST_F(FaultInjectionTest, TheNthCallIsCountedFromArming) {
  void *buffer = nullptr;
  ASSERT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_SUCCESS);
  fake_.FailNthCall(Service::AllocatePool, 2, EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_SUCCESS);
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_SUCCESS);
}

// AllocatePool is call 1 and the first LocateProtocol is call 2, which gets the fault. RaiseTPL,
// RestoreTPL, SetMem and Stall in between do not advance the count. The final EFI_NOT_FOUND is the
// genuine answer, as nothing is installed.
TEST_F(FaultInjectionTest, OfAnyCountsOnlyServicesThatCanFail) {
  fake_.FailNthCallOfAny(2, kInjected);
  void *buffer = nullptr;
  EFI_TPL old = gBS->RaiseTPL(TPL_CALLBACK);
  ASSERT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_SUCCESS);
  gBS->RestoreTPL(old);
  gBS->SetMem(buffer, 1, 0);
  EXPECT_EQ(gBS->Stall(1), EFI_UNSUPPORTED);
  VOID *interface = nullptr;
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, nullptr, &interface), kInjected);
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, nullptr, &interface), EFI_NOT_FOUND);
}

// Each fault keeps its own count, and a call failed by one fault still counts for the others.
// AllocatePool, LocateProtocol and AllocatePool are calls 1 to 3 for the general fault, so it
// fires on FreePool as call 4, although two of those three calls met or completed another fault's
// count.
TEST_F(FaultInjectionTest, SeveralFaultsMayBeArmedAtOnce) {
  fake_.FailNthCall(Service::AllocatePool, 2, EFI_OUT_OF_RESOURCES);
  fake_.FailNthCall(Service::LocateProtocol, 1, EFI_DEVICE_ERROR);
  fake_.FailNthCallOfAny(4, EFI_ABORTED);
  void *buffer = nullptr;
  VOID *interface = nullptr;
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_SUCCESS);
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, nullptr, &interface), EFI_DEVICE_ERROR);
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(gBS->FreePool(buffer), EFI_ABORTED);
  EXPECT_EQ(gBS->FreePool(buffer), EFI_INVALID_PARAMETER);  // the buffer the failed allocation cleared
}

TEST_F(FaultInjectionTest, TwoFaultsOnOneCallGiveTheFirstArmedStatusAndAreBothUsedUp) {
  fake_.FailNthCall(Service::AllocatePool, 1, EFI_OUT_OF_RESOURCES);
  fake_.FailNthCallOfAny(1, EFI_DEVICE_ERROR);
  void *buffer = nullptr;
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_OUT_OF_RESOURCES);
  // If the fault that lost the tie were still armed, this call would return EFI_DEVICE_ERROR.
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_SUCCESS);
}

// One fault of each kind is armed for the very next call, so a single successful allocation shows
// that both are gone.
TEST_F(FaultInjectionTest, ClearFaultsDisarms) {
  fake_.FailNthCall(Service::AllocatePool, 1, EFI_OUT_OF_RESOURCES);
  fake_.FailNthCallOfAny(1, EFI_DEVICE_ERROR);
  fake_.ClearFaults();
  void *buffer = nullptr;
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, &buffer), EFI_SUCCESS);
}

// The suite needs its own name because googletest does not allow TEST and TEST_F in one suite, and
// names ending in DeathTest are run first. Each statement runs in a child process, so the abort
// does not end the test program. The text must match the child's error output.
TEST(FaultInjectionDeathTest, AFaultThatCouldNeverFireAborts) {
  FakeBootServices fake;
  EXPECT_DEATH(fake.FailNthCall(Service::AllocatePool, 0, EFI_DEVICE_ERROR), "counted from 1");
  EXPECT_DEATH(fake.FailNthCallOfAny(1, EFI_SUCCESS), "must be an error");
  EXPECT_DEATH(fake.FailNthCall(Service::RaiseTPL, 1, EFI_DEVICE_ERROR), "cannot fail");
}

TEST_F(FaultInjectionTest, TheLogHasEveryCallInOrderIncludingFailedOnesAndThoseOfNotifyFunctions) {
  NotifyProbe probe;
  // The notify makes a service call of its own, which has to appear in the same log as the calls
  // of the test body.
  probe.action = [](EFI_EVENT) {
    VOID *interface = nullptr;
    gBS->LocateProtocol(&gProtocolA, nullptr, &interface);
  };
  EFI_EVENT event = nullptr;
  ASSERT_EQ(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RecordNotify, &probe, &event), EFI_SUCCESS);
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 1, nullptr), EFI_INVALID_PARAMETER);
  fake_.FailNthCall(Service::FreePool, 1, kInjected);
  // A null buffer would normally give EFI_INVALID_PARAMETER, so getting the injected status shows
  // that the fault is applied ahead of the argument check.
  EXPECT_EQ(gBS->FreePool(nullptr), kInjected);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);

  // SignalEvent comes before LocateProtocol because a call is logged when it starts, before the
  // notify runs inside it. AllocatePool is listed although its arguments were rejected.
  EXPECT_EQ(fake_.CallLog(), (std::vector<Service>{Service::CreateEvent, Service::AllocatePool, Service::FreePool,
                                                   Service::SignalEvent, Service::LocateProtocol}));
  EXPECT_EQ(fake_.CallCount(Service::LocateProtocol), 1U);
  EXPECT_EQ(fake_.CallCount(Service::CloseEvent), 0U);
}

TEST_F(FaultInjectionTest, ResetLeavesNothingBehind) {
  // A bit of everything, including a notification left pending.
  EFI_HANDLE handle = fake_.CreateImageHandle();
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, nullptr), EFI_SUCCESS);
  NotifyProbe probe;
  EFI_EVENT event = NewSignalEvent(TPL_CALLBACK, probe, &gGroupX);
  // Left raised on purpose, so that the TPL_CALLBACK notification signalled next is still pending
  // when Reset is called.
  gBS->RaiseTPL(TPL_NOTIFY);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);
  gBS->RestoreTPL(TPL_HIGH_LEVEL);  // a TPL fault, for Reset to clear
  void *buffer = nullptr;
  ASSERT_EQ(gBS->AllocatePool(EfiBootServicesData, 16, &buffer), EFI_SUCCESS);
  gBS->FreePool(nullptr);
  // The 16 bytes already allocated use up this limit, so a later allocation can succeed only if
  // Reset lifts it.
  fake_.SetPoolLimit(16);
  fake_.FailNthCallOfAny(1, kInjected);
  // Overwrites a table entry as a test might to replace a service, so Reset has to refill the
  // table and not just clear the recorded state.
  gBS->LocateProtocol = nullptr;

  fake_.Reset();

  EXPECT_TRUE(fake_.Handles().empty());
  EXPECT_FALSE(fake_.HandleExists(handle));
  EXPECT_EQ(fake_.OpenEventCount(), 0U);
  EXPECT_EQ(fake_.EventsInGroup(gGroupX), 0U);
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_APPLICATION));
  EXPECT_TRUE(fake_.TplFaults().empty());
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0U);
  EXPECT_EQ(fake_.OutstandingPoolBytes(), 0U);
  EXPECT_FALSE(fake_.IsPoolBuffer(buffer));
  EXPECT_TRUE(fake_.PoolFaults().empty());
  EXPECT_TRUE(fake_.CallLog().empty());
  // Reset brings the TPL down to TPL_APPLICATION but must drop the pending notification instead of
  // delivering it.
  EXPECT_EQ(probe.calls, 0);
  ASSERT_NE(gBS->LocateProtocol, nullptr);
  EXPECT_EQ(gBS, fake_.BootServices());

  // No fault or limit is still armed, and old handles and events stay invalid.
  void *big = nullptr;
  // The 64 bytes exceed the old limit and this is the first call since Reset, so success shows
  // that both the limit and the armed fault are gone.
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 64, &big), EFI_SUCCESS);
  EXPECT_EQ(gBS->SignalEvent(event), EFI_INVALID_PARAMETER);
  VOID *interface = nullptr;
  // An unknown handle gives EFI_INVALID_PARAMETER, so the old handle itself is gone and not merely
  // its protocol.
  EXPECT_EQ(gBS->HandleProtocol(handle, &gProtocolA, &interface), EFI_INVALID_PARAMETER);
  EXPECT_EQ(probe.calls, 0);
}

}  // namespace
}  // namespace zelk::host::fake_test
