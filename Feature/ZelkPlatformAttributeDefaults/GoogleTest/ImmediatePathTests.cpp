// Image entry with a built-in table: both protocols on one handle when the
// entry returns, the lookup protocol first, and no event.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverHarness.h"

extern "C" {
#include "../ZelkPlatformAttributeDefaultsDxe.h"
}
#include "ExpectedTraces.h"
#include "TestBuiltInPlatformDefaultTableLib.h"

namespace zelk::test {
namespace {

namespace t = trace;
using zelk::host::Service;

class ImmediatePathTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    SetBuiltInTable(EFI_SUCCESS, table_.Table());
  }

  TableBuilder table_{{{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"BuiltIn")}}}};
};

TEST_F(ImmediatePathTest, PublishesBothProtocolsAtEntryLookupFirst) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);

  EFI_HANDLE handle = mPlatformAttributeDefaultsInstance.Handle;
  ASSERT_NE(handle, nullptr);
  std::vector<EFI_GUID> protocols = fake_.ProtocolsOn(handle);
  ASSERT_EQ(protocols.size(), 2u);
  EXPECT_TRUE(zelk::host::GuidEquals(protocols[0], gZelkPlatformDefaultAttributeProtocolGuid));
  EXPECT_TRUE(zelk::host::GuidEquals(protocols[1], gZelkPlatformDefaultTableRegistrationProtocolGuid));
  EXPECT_EQ(fake_.OpenEventCount(), 0u);
  EXPECT_EQ(fake_.CallCount(Service::CreateEventEx), 0u);
  EXPECT_EQ(fake_.CallCount(Service::CloseEvent), 0u);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.Table, table_.Table());
  ExpectTraces({t::Loading(), t::DelayedInstall("Success"), t::ProtocolInstall("Success")});

  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"BuiltIn");
}

TEST_F(ImmediatePathTest, ProviderMayStillReplaceTheBuiltInTable) {
  TableBuilder replacement({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Provided")}}});
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  ASSERT_EQ(Register(replacement.Table()), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"Provided");
  // A signal of the group finds no event of ours.
  ClearTraces();
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  ExpectTraces({});
}

TEST_F(ImmediatePathTest, HookFailureTakesTheEventPathWithoutReportingIt) {
  SetBuiltInTable(EFI_UNSUPPORTED, table_.Table());
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  EXPECT_EQ(BuiltInTableCalls(), 1u);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.Table, nullptr);
  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
  EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 1u);
  ExpectTraces({t::Loading(), t::CreatingEvent("Success")});
}

// Warning statuses as UEFI numbers them (EFI_WARN_UNKNOWN_GLYPH,
// EFI_WARN_BUFFER_TOO_SMALL).
constexpr EFI_STATUS kWarnUnknownGlyph = 1;
constexpr EFI_STATUS kWarnBufferTooSmall = 4;

// Only EFI_SUCCESS hands over a table: a warning is no promise that *Table is
// complete.
class HookStatusTest : public ImmediatePathTest, public ::testing::WithParamInterface<EFI_STATUS> {};

TEST_P(HookStatusTest, AnythingButSuccessTakesTheEventPath) {
  SetBuiltInTable(GetParam(), table_.Table());
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.Table, nullptr);
  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
  EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 1u);
  ExpectTraces({t::Loading(), t::CreatingEvent("Success")});
}

INSTANTIATE_TEST_SUITE_P(Statuses, HookStatusTest,
                         ::testing::Values(kWarnUnknownGlyph, kWarnBufferTooSmall, EFI_NOT_FOUND,
                                           EFI_UNSUPPORTED),
                         [](const auto &info) {
                           return (EFI_ERROR(info.param) ? "Error" : "Warning") + std::to_string(info.param & 0xFF);
                         });

TEST_F(ImmediatePathTest, FailedRegistrationInstallWithdrawsTheLookupProtocol) {
  // Debug-mask install, lookup install, registration install.
  fake_.FailNthCall(Service::InstallMultipleProtocolInterfaces, 3, EFI_OUT_OF_RESOURCES);

  EXPECT_EQ(LoadDriver(), EFI_OUT_OF_RESOURCES);

  EXPECT_EQ(fake_.Handles(), std::vector<EFI_HANDLE>{ImageHandle()});
  EXPECT_TRUE(fake_.ProtocolsOn(ImageHandle()).empty());
  EXPECT_EQ(fake_.OpenEventCount(), 0u);
  ExpectTraces({t::Loading(), t::DelayedInstall("Success"), t::ProtocolInstall("Out of Resources")});
}

TEST_F(ImmediatePathTest, FailedLookupInstallStillPublishesRegistration) {
  fake_.FailNthCall(Service::InstallMultipleProtocolInterfaces, 2, EFI_OUT_OF_RESOURCES);

  EXPECT_EQ(LoadDriver(), EFI_SUCCESS);

  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
  EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid).size(), 1u);
  ExpectTraces({t::Loading(), t::DelayedInstall("Out of Resources"), t::ProtocolInstall("Success")});
}

}  // namespace
}  // namespace zelk::test
