// Image entry with the default table hook: the registration protocol at once,
// the lookup protocol on the first signal of the publish group, the SKU read
// once, and an entry that fails leaves nothing of the image behind.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverHarness.h"
#include "ExpectedTraces.h"

extern "C" {
#include "../ZelkPlatformAttributeDefaultsDxe.h"
#include <Library/BuiltInPlatformDefaultTableLib.h>
}

namespace zelk::test {
namespace {

namespace t = trace;
using zelk::host::Service;

// Runs the driver's image entry against a fake of the boot services and checks what it leaves
// there: handles, protocols, events and trace lines. A typical test calls LoadDriver, takes the
// handle or the SKU from the global instance record, calls SignalPublish and then looks for the
// lookup protocol or asks it for a value. Platform information and failures meant for the entry
// have to be set up before LoadDriver; set up later, they act on the signal or on a request.
// ClearTraces between two steps keeps the trace comparison to the step that follows.
class EntryTest : public DriverTest {
 protected:
  // Nothing of the image stays: only the bare image handle, and no event.
  void ExpectNothingLeft() {
    // A leaked protocol would keep the driver's own handle alive and show here as a second handle;
    // the next check covers a protocol left on the image handle itself.
    EXPECT_EQ(fake_.Handles(), std::vector<EFI_HANDLE>{ImageHandle()});
    EXPECT_TRUE(fake_.ProtocolsOn(ImageHandle()).empty());
    EXPECT_EQ(fake_.OpenEventCount(), 0u);
    EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
  }
};

TEST_F(EntryTest, DefaultHookHasNoBuiltInTable) {
  // The output starts as a non-null marker that is not dereferenced, so the null check below
  // proves that the hook clears it even when it returns an error.
  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table = reinterpret_cast<const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *>(0x1);
  EXPECT_EQ(GetBuiltInPlatformDefaultTable(&table), EFI_NOT_FOUND);
  EXPECT_EQ(table, nullptr);
}

TEST_F(EntryTest, LoadingPublishesOnlyTheRegistrationProtocolAndArmsTheGroup) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);

  EFI_HANDLE handle = mPlatformAttributeDefaultsInstance.Handle;
  ASSERT_NE(handle, nullptr);
  // The driver's protocols live on a handle of their own, which disappears once the last of them
  // is uninstalled; the failure tests rely on that.
  EXPECT_NE(handle, ImageHandle());
  EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid), std::vector<EFI_HANDLE>{handle});
  // Fatal on a wrong count, because the next check indexes the first element.
  ASSERT_EQ(fake_.ProtocolsOn(handle).size(), 1u);
  EXPECT_TRUE(zelk::host::GuidEquals(fake_.ProtocolsOn(handle)[0], gZelkPlatformDefaultTableRegistrationProtocolGuid));
  // The published interface is the member inside the global record and not a copy, so the record
  // must stay in place while the protocol is installed.
  EXPECT_EQ(fake_.InterfaceOn(handle, gZelkPlatformDefaultTableRegistrationProtocolGuid),
            &mPlatformAttributeDefaultsInstance.Registration);
  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
  EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 1u);
  // One event in the group and one open event overall: the entry has opened no other.
  EXPECT_EQ(fake_.OpenEventCount(), 1u);
  ExpectTraces({t::Loading(), t::CreatingEvent("Success")});
}

TEST_F(EntryTest, FillsTheInstanceRecord) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  const PLATFORM_ATTRIBUTE_DEFAULTS_INSTANCE &instance = mPlatformAttributeDefaultsInstance;
  EXPECT_EQ(instance.Revision, 0x100u);
  EXPECT_EQ(instance.Signature, 0x52544150u);
  EXPECT_EQ(instance.AttributeProtocol.Revision, 0x100u);
  EXPECT_EQ(instance.AttributeProtocol.GetDefaultValue, &ZelkGetPlatformNvramDefaultAttributeValue);
  EXPECT_EQ(instance.Registration.RegisterTable, &RegisterPlatformDefaultTable);
  // A null table is a legal state after the entry. Lookups answer it with EFI_NOT_FOUND until a
  // registration fills the field.
  EXPECT_EQ(instance.Table, nullptr);
}

TEST_F(EntryTest, FirstSignalPublishesTheLookupProtocolOnTheSameHandle) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  EFI_HANDLE handle = mPlatformAttributeDefaultsInstance.Handle;
  // Drops the two lines of the entry, so the comparison below sees the line of the notification
  // alone.
  ClearTraces();

  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);

  EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid), std::vector<EFI_HANDLE>{handle});
  EXPECT_EQ(fake_.InterfaceOn(handle, gZelkPlatformDefaultAttributeProtocolGuid),
            &mPlatformAttributeDefaultsInstance.AttributeProtocol);
  // Registration plus lookup makes two. An install that started from a null handle would have
  // created a third handle beside the image's and the driver's.
  EXPECT_EQ(fake_.ProtocolsOn(handle).size(), 2u);
  // The notification closes its own event. That is what makes the second signal below harmless:
  // with the event still open, the install would be tried again.
  EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 0u);
  ExpectTraces({t::DelayedInstall("Success")});

  ClearTraces();
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  EXPECT_EQ(fake_.ProtocolsOn(handle).size(), 2u);
  EXPECT_EQ(fake_.Handles().size(), 2u);
  ExpectTraces({});
}

// Called directly, as the immediate path does, the notification has no event
// to close.
TEST_F(EntryTest, NotificationCalledWithoutAnEventClosesNone) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  ClearTraces();

  InstallPlatformDefaultAttributeProtocol(NULL, NULL);

  EXPECT_EQ(fake_.CallCount(Service::CloseEvent), 0u);
  EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).size(), 1u);
  ExpectTraces({t::DelayedInstall("Success")});
}

// The publish notification runs at TPL_CALLBACK: a module that signals the
// group from TPL_CALLBACK sees the lookup protocol only once it restores its
// TPL, and a TPL_NOTIFY notification of the group runs before ours.
TEST_F(EntryTest, SignalFromTplCallbackPublishesWhenTheSignallerRestoresItsTpl) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  ClearTraces();

  EFI_TPL old = gBS->RaiseTPL(TPL_CALLBACK);
  // The signal only queues the notification, which can run once the TPL falls below TPL_CALLBACK.
  // The event is still counted because the notification is what closes it.
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
  EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 1u);
  ExpectTraces({});

  // The queued notification is dispatched before RestoreTPL returns, so its effects can be checked
  // at once.
  gBS->RestoreTPL(old);
  EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).size(), 1u);
  EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 0u);
  ExpectTraces({t::DelayedInstall("Success")});
  EXPECT_TRUE(fake_.TplFaults().empty());
}

TEST_F(EntryTest, TableAndSignalMayComeInEitherOrder) {
  TableBuilder table({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Auto")}}});
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  // The registration protocol is there from the entry on, so a provider need not wait for the
  // signal; the next test takes the other order.
  ASSERT_EQ(Register(table.Table()), EFI_SUCCESS);
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"Auto");
}

TEST_F(EntryTest, SignalBeforeAnyTableGivesNotFoundUntilOneIsRegistered) {
  TableBuilder table({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Auto")}}});
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  // Publication does not depend on a table: the protocol can be called and has nothing to answer
  // with. After the registration it serves the value without a second signal.
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).status, EFI_NOT_FOUND);
  ASSERT_EQ(Register(table.Table()), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"Auto");
}

// The SKU decides between these records, so answers show which SKU is in use.
const std::vector<SkuTableSpec> kSkuProbe = {
    {SKU_MATCH_ONLY, 5, kNamespaceA, {Text(u"Sku", u"5")}},
    {SKU_MATCH_ONLY, 0xFFFF, kNamespaceA, {Text(u"Sku", u"FFFF")}},
    {SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Sku", u"other")}},
};

TEST_F(EntryTest, SkuIsReadOnceAtEntry) {
  PlatformInfoFake::Install(u"Ondrix tower K99", 5);
  TableBuilder table(kSkuProbe);
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.SkuId, 5);
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  ASSERT_EQ(Register(table.Table()), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Sku")).Text(), u"5");

  PlatformInfoFake::Uninstall();
  // The platform now reports SKU 7. A driver that read it again would match neither 5 nor 0xFFFF,
  // fall to the SKU_MATCH_ALL record and answer "other".
  PlatformInfoFake::Install(u"Ondrix tower K99", 7);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Sku")).Text(), u"5");
}

TEST_F(EntryTest, SkuIsUnreportedWhenThePlatformIsSilentAtEntryEvenIfItSpeaksLater) {
  TableBuilder table(kSkuProbe);
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.SkuId, 0xFFFF);
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  ASSERT_EQ(Register(table.Table()), EFI_SUCCESS);

  PlatformInfoFake::Install(u"Ondrix tower K99", 5);
  // SKU 5 could be read by now, yet the stored 0xFFFF still selects the second probe record. A
  // driver that asked again would answer "5".
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Sku")).Text(), u"FFFF");
}

// The platform protocol exists here but delivers no record, which counts the same as an absent
// protocol and does not fail the entry.
TEST_F(EntryTest, SkuIsUnreportedWhenThePlatformSuppliesNoRecord) {
  PlatformInfoFake::InstallWithoutRecord();
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.SkuId, 0xFFFF);
}

TEST_F(EntryTest, AssertsWhenTheLookupProtocolIsAlreadyInstalled) {
  // The database holds the address of the interface, so static storage keeps it valid beyond the
  // test body.
  static PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL stranger = {0x100, nullptr};
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gZelkPlatformDefaultAttributeProtocolGuid, &stranger,
                                                   nullptr),
            EFI_SUCCESS);

  LoadDriver();

  // Copied before the log is cleared, so the reports can still be compared below.
  std::vector<std::string> reports = zelk::host::AssertionReports();
  zelk::host::ClearDebugMessages();
#if defined(MDEPKG_NDEBUG)
  // With MDEPKG_NDEBUG the already-installed check is compiled out, so no report may appear.
  EXPECT_TRUE(reports.empty());
#else
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], ::testing::MatchesRegex("ASSERT \\[ZelkPlatformAttributeDefaultsDxe\\] "
                                                  ".*ZelkPlatformAttributeDefaultsDxe\\.cpp\\([0-9]+\\): "
                                                  "&gZelkPlatformDefaultAttributeProtocolGuid already installed in "
                                                  "database\n"));
#endif
}

TEST_F(EntryTest, AssertionChecksAskForTheLookupProtocolOnlyInTheDebugConfiguration) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  // One LocateProtocol for the platform information; the debug build asks
  // once more for the already-installed check.
  EXPECT_EQ(fake_.CallCount(Service::LocateProtocol), kTracesEnabled ? 2u : 1u);
  EXPECT_TRUE(zelk::host::AssertionReports().empty());
}

// ---- Failures ----

TEST_F(EntryTest, FailedEventCreationIsADeviceErrorWithNothingInstalled) {
  fake_.FailNthCall(Service::CreateEventEx, 1, EFI_OUT_OF_RESOURCES);
  // The entry turns a failed event creation into EFI_DEVICE_ERROR; the status of the call itself
  // is found only in the trace.
  EXPECT_EQ(LoadDriver(), EFI_DEVICE_ERROR);
  ExpectNothingLeft();
  ExpectTraces({t::Loading(), t::CreatingEvent("Out of Resources")});
}

TEST_F(EntryTest, FailedRegistrationInstallReturnsItsStatusAndClosesTheEvent) {
  // The entry's only install is the registration.
  fake_.FailNthCall(Service::InstallMultipleProtocolInterfaces, 1, EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(LoadDriver(), EFI_OUT_OF_RESOURCES);
  ExpectNothingLeft();
  // An event left open would run its notification here and install the lookup protocol for an
  // image whose entry has failed.
  EXPECT_EQ(SignalPublish(), EFI_SUCCESS);
  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
}

// The event's notification lives in the image: an event that cannot be
// closed keeps the image resident, and its signal still publishes.
TEST_F(EntryTest, FailedRegistrationInstallWithAnEventThatCannotBeClosedStaysResident) {
  fake_.FailNthCall(Service::InstallMultipleProtocolInterfaces, 1, EFI_OUT_OF_RESOURCES);
  fake_.FailNthCall(Service::CloseEvent, 1, EFI_INVALID_PARAMETER);
  EXPECT_EQ(LoadDriver(), EFI_SUCCESS);
  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid).empty());
  EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 1u);
  ClearTraces();
  EXPECT_EQ(SignalPublish(), EFI_SUCCESS);
  ExpectTraces({t::DelayedInstall("Success")});
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).status, EFI_NOT_FOUND);
}

// The injected failure counts calls from the moment it is set: the entry has already made one
// install, and number 1 still hits the install of the notification.
TEST_F(EntryTest, FailedLookupInstallIsTracedClosesTheEventAndKeepsRegistration) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  ClearTraces();
  fake_.FailNthCall(Service::InstallMultipleProtocolInterfaces, 1, EFI_OUT_OF_RESOURCES);

  // An event notification returns no status, so the signal succeeds although the install fails,
  // and the trace carries the reason.
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);

  ExpectTraces({t::DelayedInstall("Out of Resources")});
  // The event is closed on failure too, so a later signal does not try the install again.
  EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 0u);
  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
  EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid).size(), 1u);
}

}  // namespace
}  // namespace zelk::test
