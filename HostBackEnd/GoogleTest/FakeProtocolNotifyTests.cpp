// The fake's RegisterProtocolNotify through gBS, as the DXE core behaves
// (MdeModulePkg/Core/Dxe/Hand/Notify.c and Locate.c): installations signal
// the registered events at TPL_NOTIFY, so that a TPL_CALLBACK notification
// runs before the install service returns; the registration key hands out
// each interface once, in installation order; closing the event ends the
// registration.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeFixture.h"

namespace zelk::host::fake_test {
namespace {

class ProtocolNotifyTest : public FakeBootServicesTest {
 protected:
  // A TPL_CALLBACK event registered for protocol A; its notification takes
  // every interface the key hands out.
  void RegisterForA() {
    probe_.action = [this](EFI_EVENT) {
      VOID *interface = nullptr;
      while (gBS->LocateProtocol(&gProtocolA, registration_, &interface) == EFI_SUCCESS) {
        seen_.push_back(interface);
      }
      EXPECT_EQ(interface, nullptr);
    };
    event_ = NewSignalEvent(TPL_CALLBACK, probe_);
    ASSERT_EQ(gBS->RegisterProtocolNotify(&gProtocolA, event_, &registration_), EFI_SUCCESS);
    ASSERT_NE(registration_, nullptr);
  }

  NotifyProbe probe_;
  EFI_EVENT event_ = nullptr;
  VOID *registration_ = nullptr;
  std::vector<VOID *> seen_;
};

TEST_F(ProtocolNotifyTest, ACallbackNotificationRunsBeforeTheInstallReturns) {
  RegisterForA();
  for (bool multiple : {true, false}) {
    SCOPED_TRACE(multiple ? "InstallMultipleProtocolInterfaces" : "InstallProtocolInterface");
    EFI_HANDLE handle = nullptr;
    int *interface = multiple ? &gInterface1 : &gInterface2;
    int callsBefore = probe_.calls;
    EFI_STATUS status = multiple
                            ? gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, interface, nullptr)
                            : gBS->InstallProtocolInterface(&handle, &gProtocolA, EFI_NATIVE_INTERFACE, interface);
    ASSERT_EQ(status, EFI_SUCCESS);
    // Ran at its own TPL, and the install came back at the caller's.
    EXPECT_EQ(probe_.calls, callsBefore + 1);
    EXPECT_EQ(probe_.tplSeen, static_cast<EFI_TPL>(TPL_CALLBACK));
    EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_APPLICATION));
    EXPECT_EQ(seen_.back(), interface);
  }
  EXPECT_EQ(seen_, (std::vector<VOID *>{&gInterface1, &gInterface2}));
  // Other protocols notify nobody.
  EFI_HANDLE other = nullptr;
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&other, &gProtocolB, &gInterface3, nullptr), EFI_SUCCESS);
  EXPECT_EQ(probe_.calls, 2);
}

TEST_F(ProtocolNotifyTest, AtTplCallbackTheNotificationWaitsForTheTplToDrop) {
  RegisterForA();
  EFI_TPL old = gBS->RaiseTPL(TPL_CALLBACK);
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, nullptr), EFI_SUCCESS);
  EXPECT_EQ(probe_.calls, 0);
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_CALLBACK));
  gBS->RestoreTPL(old);
  EXPECT_EQ(probe_.calls, 1);
  EXPECT_EQ(seen_, std::vector<VOID *>{&gInterface1});
}

TEST_F(ProtocolNotifyTest, TheKeyStartsWithTheFirstInterfaceStillInstalledAndHandsEachOutOnce) {
  EFI_HANDLE first = nullptr;
  EFI_HANDLE second = nullptr;
  ASSERT_EQ(gBS->InstallProtocolInterface(&first, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface1), EFI_SUCCESS);
  ASSERT_EQ(gBS->InstallProtocolInterface(&second, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface2), EFI_SUCCESS);
  ASSERT_EQ(gBS->UninstallProtocolInterface(first, &gProtocolA, &gInterface1), EFI_SUCCESS);
  RegisterForA();
  EXPECT_EQ(probe_.calls, 0);  // registering signals nothing

  VOID *interface = nullptr;
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, registration_, &interface), EFI_SUCCESS);
  EXPECT_EQ(interface, &gInterface2);
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, registration_, &interface), EFI_NOT_FOUND);
  EXPECT_EQ(interface, nullptr);
  // The key reads its own protocol, not the one named.
  EFI_HANDLE third = nullptr;
  ASSERT_EQ(gBS->InstallProtocolInterface(&third, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface3), EFI_SUCCESS);
  EXPECT_EQ(seen_, std::vector<VOID *>{&gInterface3});
}

TEST_F(ProtocolNotifyTest, AnInstallThatFailsLateStillNotifiesAndTheKeyFindsNothing) {
  RegisterForA();
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallProtocolInterface(&handle, &gProtocolB, EFI_NATIVE_INTERFACE, &gInterface1), EFI_SUCCESS);
  // A goes in, then B is already there: A is taken back.
  EXPECT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface2, &gProtocolB, &gInterface3,
                                                   nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(probe_.calls, 1);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(ProtocolNotifyTest, ClosingTheEventEndsTheRegistration) {
  RegisterForA();
  ASSERT_EQ(gBS->CloseEvent(event_), EFI_SUCCESS);
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, nullptr), EFI_SUCCESS);
  EXPECT_EQ(probe_.calls, 0);
  VOID *interface = &gInterface3;
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, registration_, &interface), EFI_INVALID_PARAMETER);
}

TEST_F(ProtocolNotifyTest, RejectsMissingArgumentsAndUnknownEventsAndKeys) {
  NotifyProbe probe;
  EFI_EVENT event = NewSignalEvent(TPL_CALLBACK, probe);
  VOID *registration = nullptr;
  static int somewhere;
  EXPECT_EQ(gBS->RegisterProtocolNotify(nullptr, event, &registration), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gBS->RegisterProtocolNotify(&gProtocolA, event, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gBS->RegisterProtocolNotify(&gProtocolA, nullptr, &registration), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gBS->RegisterProtocolNotify(&gProtocolA, &somewhere, &registration), EFI_INVALID_PARAMETER);
  VOID *interface = nullptr;
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, &somewhere, &interface), EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake_.CallCount(Service::RegisterProtocolNotify), 4u);
}

TEST_F(ProtocolNotifyTest, FaultInjectionReachesIt) {
  NotifyProbe probe;
  EFI_EVENT event = NewSignalEvent(TPL_CALLBACK, probe);
  VOID *registration = nullptr;
  fake_.FailNthCall(Service::RegisterProtocolNotify, 1, EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(gBS->RegisterProtocolNotify(&gProtocolA, event, &registration), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(registration, nullptr);
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, nullptr), EFI_SUCCESS);
  EXPECT_EQ(probe.calls, 0);
}

}  // namespace
}  // namespace zelk::host::fake_test
