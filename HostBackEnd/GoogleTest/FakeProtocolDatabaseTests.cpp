// The fake's protocol database through gBS: single and multiple installs,
// their rollback, uninstalls, lookups, handle lifetime and image handles.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeFixture.h"

namespace zelk::host::fake_test {
namespace {

// Drives the protocol services through gBS and checks each result against the fake's direct
// queries, such as ProtocolsOn, InterfaceOn and Handles. Most tests start from a handle made by
// InstallOnNewHandle or CreateImageHandle, make one or more service calls, and then confirm both
// the status and what the database still holds. The failure tests matter as much as the successes:
// a rejected call must leave handles, protocols and their order as they were. BogusHandle stands
// for a handle value unknown to the database.
class ProtocolDatabaseTest : public FakeBootServicesTest {
 protected:
  EFI_HANDLE InstallOnNewHandle(EFI_GUID &guid, void *interface) {
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface), EFI_SUCCESS);
    return handle;
  }
};

// A handle value that the fake never gave out.
EFI_HANDLE BogusHandle() {
  // Being static, it yields the same address on each call, so a test can later compare a handle
  // with BogusHandle() to see that it was not overwritten.
  static int somewhere;
  return &somewhere;
}

// ---- InstallProtocolInterface / UninstallProtocolInterface ----

TEST_F(ProtocolDatabaseTest, InstallOnNullHandleCreatesAHandleAndWritesItBack) {
  EFI_HANDLE handle = InstallOnNewHandle(gProtocolA, &gInterface1);
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(fake_.HandleExists(handle));
  EXPECT_EQ(fake_.ProtocolsOn(handle), std::vector<EFI_GUID>{gProtocolA});
  EXPECT_EQ(fake_.InterfaceOn(handle, gProtocolA), &gInterface1);
}

TEST_F(ProtocolDatabaseTest, InstallOnAnExistingHandleAddsInInstallationOrder) {
  // B goes in before A, so the expected list {B, A} can only come from installation order, not
  // from sorting by GUID.
  EFI_HANDLE handle = InstallOnNewHandle(gProtocolB, &gInterface1);
  // The service takes the handle by address and may write to it, so a copy is passed and the
  // original is kept for comparison.
  EFI_HANDLE same = handle;
  // A null interface is accepted: the protocol is then present on the handle without any data
  // behind it.
  ASSERT_EQ(gBS->InstallProtocolInterface(&same, &gProtocolA, EFI_NATIVE_INTERFACE, nullptr), EFI_SUCCESS);
  EXPECT_EQ(same, handle);
  EXPECT_EQ(fake_.ProtocolsOn(handle), (std::vector<EFI_GUID>{gProtocolB, gProtocolA}));
  EXPECT_EQ(fake_.Handles().size(), 1U);
}

TEST_F(ProtocolDatabaseTest, InstallRejectsBadArgumentsAndChangesNothing) {
  EFI_HANDLE existing = InstallOnNewHandle(gProtocolA, &gInterface1);
  struct Case {
    const char *what;
    EFI_HANDLE handle;
    EFI_GUID *guid;
  } cases[] = {
      {"NULL GUID", nullptr, nullptr},
      {"a GUID already on the handle", existing, &gProtocolA},
      {"a handle the fake never gave", BogusHandle(), &gProtocolB},
  };
  for (const Case &c : cases) {
    // Each case gets its own copy, because the check below needs the value from before the call.
    // In the first case that value is null, so a failed install must not write back a new handle
    // either.
    EFI_HANDLE handle = c.handle;
    EXPECT_EQ(gBS->InstallProtocolInterface(&handle, c.guid, EFI_NATIVE_INTERFACE, &gInterface2), EFI_INVALID_PARAMETER)
        << c.what;
    EXPECT_EQ(handle, c.handle) << c.what;
  }
  EXPECT_EQ(gBS->InstallProtocolInterface(nullptr, &gProtocolB, EFI_NATIVE_INTERFACE, &gInterface2),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake_.Handles(), std::vector<EFI_HANDLE>{existing});
  EXPECT_EQ(fake_.ProtocolsOn(existing), std::vector<EFI_GUID>{gProtocolA});
}

TEST_F(ProtocolDatabaseTest, UninstallNeedsTheInstalledInterface) {
  EFI_HANDLE handle = InstallOnNewHandle(gProtocolA, &gInterface1);
  // A known handle with a pair that does not match gives EFI_NOT_FOUND, whether the interface or
  // the GUID is the wrong part. A null GUID or an unknown handle gives EFI_INVALID_PARAMETER
  // instead.
  EXPECT_EQ(gBS->UninstallProtocolInterface(handle, &gProtocolA, &gInterface2), EFI_NOT_FOUND);
  EXPECT_EQ(gBS->UninstallProtocolInterface(handle, &gProtocolB, &gInterface1), EFI_NOT_FOUND);
  EXPECT_EQ(gBS->UninstallProtocolInterface(handle, nullptr, &gInterface1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gBS->UninstallProtocolInterface(BogusHandle(), &gProtocolA, &gInterface1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake_.InterfaceOn(handle, gProtocolA), &gInterface1);
}

TEST_F(ProtocolDatabaseTest, AHandleWithoutProtocolsIsGoneAndItsValueStaysInvalid) {
  EFI_HANDLE handle = InstallOnNewHandle(gProtocolA, &gInterface1);
  // Removing the last protocol also removes the handle, while the caller's variable keeps the old
  // value, which the rest of the test uses as a stale handle.
  ASSERT_EQ(gBS->UninstallProtocolInterface(handle, &gProtocolA, &gInterface1), EFI_SUCCESS);
  EXPECT_FALSE(fake_.HandleExists(handle));
  EXPECT_TRUE(fake_.Handles().empty());

  // New handles never reuse the value, so the stale one stays invalid.
  InstallOnNewHandle(gProtocolA, &gInterface1);
  EFI_HANDLE stale = handle;
  EXPECT_EQ(gBS->InstallProtocolInterface(&stale, &gProtocolB, EFI_NATIVE_INTERFACE, &gInterface2),
            EFI_INVALID_PARAMETER);
  VOID *interface = nullptr;
  // Protocol A is installed again by now, but on another handle, so a stale value must fail as an
  // invalid handle and not find the new one.
  EXPECT_EQ(gBS->HandleProtocol(handle, &gProtocolA, &interface), EFI_INVALID_PARAMETER);
}

// ---- HandleProtocol / LocateProtocol ----

TEST_F(ProtocolDatabaseTest, HandleProtocolFindsOnlyWhatIsOnTheHandle) {
  EFI_HANDLE handle = InstallOnNewHandle(gProtocolA, &gInterface1);
  InstallOnNewHandle(gProtocolB, &gInterface2);
  VOID *interface = nullptr;
  ASSERT_EQ(gBS->HandleProtocol(handle, &gProtocolA, &interface), EFI_SUCCESS);
  EXPECT_EQ(interface, &gInterface1);

  // The output starts out non-null, so finding null afterwards proves that the failing call
  // cleared it.
  interface = &gInterface3;
  // EFI_UNSUPPORTED means that the handle is valid but lacks the protocol. B does exist on the
  // other handle, so a search that ignored the handle would wrongly succeed.
  EXPECT_EQ(gBS->HandleProtocol(handle, &gProtocolB, &interface), EFI_UNSUPPORTED);
  EXPECT_EQ(interface, nullptr);
  interface = &gInterface3;
  EXPECT_EQ(gBS->HandleProtocol(BogusHandle(), &gProtocolA, &interface), EFI_INVALID_PARAMETER);
  EXPECT_EQ(interface, nullptr);
  EXPECT_EQ(gBS->HandleProtocol(handle, &gProtocolA, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gBS->HandleProtocol(handle, nullptr, &interface), EFI_INVALID_PARAMETER);
}

TEST_F(ProtocolDatabaseTest, LocateProtocolRejectsNullArgumentsAndClearsTheOutput) {
  InstallOnNewHandle(gProtocolA, &gInterface1);
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, nullptr, nullptr), EFI_INVALID_PARAMETER);
  VOID *interface = &gInterface3;
  EXPECT_EQ(gBS->LocateProtocol(nullptr, nullptr, &interface), EFI_INVALID_PARAMETER);
  EXPECT_EQ(interface, nullptr);
  interface = &gInterface3;
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolB, nullptr, &interface), EFI_NOT_FOUND);
  EXPECT_EQ(interface, nullptr);
}

TEST_F(ProtocolDatabaseTest, LocateProtocolGivesTheInterfaceInstalledFirst) {
  EFI_HANDLE first = InstallOnNewHandle(gProtocolB, &gInterface3);
  // A joins a handle that already carries B, so A's first installation is the second protocol on
  // its handle. The lookup has to find it there and not look at the first entry alone.
  ASSERT_EQ(gBS->InstallProtocolInterface(&first, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface1), EFI_SUCCESS);
  InstallOnNewHandle(gProtocolA, &gInterface2);
  VOID *interface = nullptr;
  ASSERT_EQ(gBS->LocateProtocol(&gProtocolA, nullptr, &interface), EFI_SUCCESS);
  EXPECT_EQ(interface, &gInterface1);

  // The first handle survives because B is still on it, yet the lookup must now pass it over and
  // give the remaining installation of A.
  ASSERT_EQ(gBS->UninstallProtocolInterface(first, &gProtocolA, &gInterface1), EFI_SUCCESS);
  ASSERT_EQ(gBS->LocateProtocol(&gProtocolA, nullptr, &interface), EFI_SUCCESS);
  EXPECT_EQ(interface, &gInterface2);
}

// ---- InstallMultipleProtocolInterfaces ----

TEST_F(ProtocolDatabaseTest, InstallMultipleCreatesOneHandleWithEveryPair) {
  // Six pairs: enough for the arguments to reach the stack.
  EFI_GUID guids[6] = {gProtocolA, gProtocolB, gProtocolC, gGroupX, gGroupY, gProtocolA};
  // The sixth GUID starts as a copy of gProtocolA and needs its own value, since a GUID already on
  // the handle is rejected.
  guids[5].Data1 = 0x66666666;
  int interfaces[6];
  EFI_HANDLE handle = nullptr;
  // The pairs are variadic arguments, and the null in the place of a GUID ends the list.
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &guids[0], &interfaces[0], &guids[1], &interfaces[1],
                                                   &guids[2], &interfaces[2], &guids[3], &interfaces[3], &guids[4],
                                                   &interfaces[4], &guids[5], &interfaces[5], nullptr),
            EFI_SUCCESS);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(fake_.ProtocolsOn(handle), std::vector<EFI_GUID>(guids, guids + 6));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fake_.InterfaceOn(handle, guids[i]), &interfaces[i]) << i;
  }
}

TEST_F(ProtocolDatabaseTest, InstallMultipleOnAnExistingHandleAdds) {
  EFI_HANDLE handle = InstallOnNewHandle(gProtocolA, &gInterface1);
  EFI_HANDLE same = handle;
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&same, &gProtocolB, &gInterface2, nullptr), EFI_SUCCESS);
  EXPECT_EQ(same, handle);
  EXPECT_EQ(fake_.ProtocolsOn(handle), (std::vector<EFI_GUID>{gProtocolA, gProtocolB}));
}

TEST_F(ProtocolDatabaseTest, InstallMultipleRejectsANullHandlePointerAndAnUnknownHandle) {
  EXPECT_EQ(gBS->InstallMultipleProtocolInterfaces(nullptr, &gProtocolA, &gInterface1, nullptr), EFI_INVALID_PARAMETER);
  EFI_HANDLE bogus = BogusHandle();
  EXPECT_EQ(gBS->InstallMultipleProtocolInterfaces(&bogus, &gProtocolA, &gInterface1, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(bogus, BogusHandle());
  EXPECT_TRUE(fake_.Handles().empty());
}

TEST_F(ProtocolDatabaseTest, InstallMultipleFailureOnANewHandleLeavesNoTrace) {
  EFI_HANDLE handle = nullptr;
  // The third pair repeats A, so the call fails only after two good pairs. Both must be taken
  // back, along with the handle made for them, and the caller's variable must still be null.
  EXPECT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, &gProtocolB, &gInterface2,
                                                   &gProtocolA, &gInterface3, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(handle, nullptr);
  EXPECT_TRUE(fake_.Handles().empty());
  VOID *interface = nullptr;
  EXPECT_EQ(gBS->LocateProtocol(&gProtocolA, nullptr, &interface), EFI_NOT_FOUND);
}

TEST_F(ProtocolDatabaseTest, InstallMultipleFailureOnAnExistingHandleRemovesOnlyWhatTheCallAdded) {
  EFI_HANDLE handle = InstallOnNewHandle(gProtocolC, &gInterface3);
  EFI_HANDLE same = handle;
  // C is already on the handle, so the last pair fails. Rollback has to remove A and B but keep
  // the older C with gInterface3, not the gInterface1 that this call offered.
  EXPECT_EQ(gBS->InstallMultipleProtocolInterfaces(&same, &gProtocolA, &gInterface1, &gProtocolB, &gInterface2,
                                                   &gProtocolC, &gInterface1, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(same, handle);
  EXPECT_EQ(fake_.ProtocolsOn(handle), std::vector<EFI_GUID>{gProtocolC});
  EXPECT_EQ(fake_.InterfaceOn(handle, gProtocolC), &gInterface3);
}

TEST_F(ProtocolDatabaseTest, InstallMultipleFailureOnAnImageHandleKeepsTheHandle) {
  EFI_HANDLE image = fake_.CreateImageHandle();
  EFI_HANDLE same = image;
  // The second A is a duplicate, so the first is rolled back and the image handle has no protocols
  // again. An ordinary handle would vanish at that point; an image handle must not.
  EXPECT_EQ(
      gBS->InstallMultipleProtocolInterfaces(&same, &gProtocolA, &gInterface1, &gProtocolA, &gInterface2, nullptr),
      EFI_INVALID_PARAMETER);
  EXPECT_TRUE(fake_.HandleExists(image));
  EXPECT_TRUE(fake_.ProtocolsOn(image).empty());
}

TEST_F(ProtocolDatabaseTest, InstallMultipleReturnsToTheCallersTplWithoutRunningWhatWaitsThere) {
  NotifyProbe probe;
  EFI_EVENT event = NewSignalEvent(TPL_CALLBACK, probe);
  // An event whose notify function runs at TPL_CALLBACK stays pending while the current level is
  // TPL_CALLBACK, because it needs a lower level to run.
  EFI_TPL old = gBS->RaiseTPL(TPL_CALLBACK);
  ASSERT_EQ(gBS->SignalEvent(event), EFI_SUCCESS);

  EFI_HANDLE handle = nullptr;
  // The service raises the level and restores it before returning. Restoring to TPL_CALLBACK must
  // not dispatch the waiting event; only the test's own RestoreTPL below may do that.
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, nullptr), EFI_SUCCESS);
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_CALLBACK));
  EXPECT_EQ(probe.calls, 0);
  gBS->RestoreTPL(old);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_TRUE(fake_.TplFaults().empty());
}

// It raises to TPL_NOTIFY, which a caller at TPL_HIGH_LEVEL is already above.
TEST_F(ProtocolDatabaseTest, InstallMultipleAboveTplNotifyIsACallerFault) {
  EFI_TPL old = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  EFI_HANDLE handle = nullptr;
  // The install itself still succeeds. The bad raise shows up only as a recorded fault, so the
  // status alone would not reveal it.
  EXPECT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, nullptr), EFI_SUCCESS);
  gBS->RestoreTPL(old);
  ASSERT_EQ(fake_.TplFaults().size(), 1U);
  EXPECT_EQ(fake_.TplFaults()[0].kind, TplFault::Kind::RaiseBelowCurrent);
  // The level must be back at TPL_APPLICATION, so the faulty raise has not upset the caller's own
  // raise and restore.
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_APPLICATION));
}

// ---- UninstallMultipleProtocolInterfaces ----

TEST_F(ProtocolDatabaseTest, UninstallMultipleRemovesThePairsAndAnEmptyHandle) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, &gProtocolB, &gInterface2,
                                                   &gProtocolC, &gInterface3, nullptr),
            EFI_SUCCESS);
  // Uninstall takes the handle by value, unlike install, so the caller's variable is never
  // cleared, even when the handle goes away. The pairs skip B, which shows that they need not be
  // neighbours in the list.
  ASSERT_EQ(
      gBS->UninstallMultipleProtocolInterfaces(handle, &gProtocolA, &gInterface1, &gProtocolC, &gInterface3, nullptr),
      EFI_SUCCESS);
  EXPECT_EQ(fake_.ProtocolsOn(handle), std::vector<EFI_GUID>{gProtocolB});
  ASSERT_EQ(gBS->UninstallMultipleProtocolInterfaces(handle, &gProtocolB, &gInterface2, nullptr), EFI_SUCCESS);
  EXPECT_FALSE(fake_.HandleExists(handle));
}

TEST_F(ProtocolDatabaseTest, UninstallMultipleWithAPairNotInstalledRemovesNothing) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(
      gBS->InstallMultipleProtocolInterfaces(&handle, &gProtocolA, &gInterface1, &gProtocolB, &gInterface2, nullptr),
      EFI_SUCCESS);
  struct Case {
    const char *what;
    EFI_GUID *secondGuid;
    void *secondInterface;
  } cases[] = {
      {"a GUID not on the handle", &gProtocolC, &gInterface2},
      {"the wrong interface", &gProtocolB, &gInterface3},
      {"a pair named twice", &gProtocolA, &gInterface1},
  };
  // The first pair is good in each case and the second is not, so an unchanged list {A, B} shows
  // that the good pair was not lost or moved to the end. In the last case the first pair already
  // accounts for the only A, leaving nothing for the second. The status is EFI_INVALID_PARAMETER
  // here, where the single uninstall reports EFI_NOT_FOUND for a pair that does not match.
  for (const Case &c : cases) {
    EXPECT_EQ(gBS->UninstallMultipleProtocolInterfaces(handle, &gProtocolA, &gInterface1, c.secondGuid,
                                                       c.secondInterface, nullptr),
              EFI_INVALID_PARAMETER)
        << c.what;
    EXPECT_EQ(fake_.ProtocolsOn(handle), (std::vector<EFI_GUID>{gProtocolA, gProtocolB})) << c.what;
  }
  // Even when the good pairs are every protocol of the handle, it survives.
  EXPECT_EQ(gBS->UninstallMultipleProtocolInterfaces(handle, &gProtocolA, &gInterface1, &gProtocolB, &gInterface2,
                                                     &gProtocolC, &gInterface3, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake_.ProtocolsOn(handle), (std::vector<EFI_GUID>{gProtocolA, gProtocolB}));
  EXPECT_EQ(gBS->UninstallMultipleProtocolInterfaces(BogusHandle(), &gProtocolA, &gInterface1, nullptr),
            EFI_INVALID_PARAMETER);
}

// ---- Handles and image handles ----

TEST_F(ProtocolDatabaseTest, ImageHandlesExistButShowNoProtocol) {
  EFI_HANDLE image = fake_.CreateImageHandle();
  EFI_HANDLE other = InstallOnNewHandle(gProtocolA, &gInterface1);
  EXPECT_TRUE(fake_.HandleExists(image));
  EXPECT_EQ(fake_.Handles(), (std::vector<EFI_HANDLE>{image, other}));
  EXPECT_TRUE(fake_.ProtocolsOn(image).empty());

  EFI_HANDLE same = image;
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&same, &gProtocolA, &gInterface2, nullptr), EFI_SUCCESS);
  EXPECT_EQ(fake_.ProtocolsOn(image), std::vector<EFI_GUID>{gProtocolA});
  // A reached the other handle before it reached the image handle, yet the image handle comes
  // first: HandlesWith follows the order in which handles were created, not the order of
  // installation.
  EXPECT_EQ(fake_.HandlesWith(gProtocolA), (std::vector<EFI_HANDLE>{image, other}));
  ASSERT_EQ(gBS->UninstallMultipleProtocolInterfaces(image, &gProtocolA, &gInterface2, nullptr), EFI_SUCCESS);
  // Losing its last protocol does not end an image handle, as it would an ordinary one.
  EXPECT_TRUE(fake_.HandleExists(image));
}

TEST_F(ProtocolDatabaseTest, QueriesOfUnknownHandlesAnswerEmpty) {
  EXPECT_FALSE(fake_.HandleExists(BogusHandle()));
  // Null is a plain unknown handle to the queries, although for an install it asks for a new
  // handle.
  EXPECT_FALSE(fake_.HandleExists(nullptr));
  EXPECT_TRUE(fake_.ProtocolsOn(BogusHandle()).empty());
  EXPECT_EQ(fake_.InterfaceOn(BogusHandle(), gProtocolA), nullptr);
  EXPECT_TRUE(fake_.HandlesWith(gProtocolA).empty());
}

}  // namespace
}  // namespace zelk::host::fake_test
