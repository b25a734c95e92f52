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

// Covers the entry when the built-in table hook can hand over a table, and how later registrations
// treat that table. SetUp only prepares the hook's answer; each test calls LoadDriver itself, so
// it can first change the answer or inject a failure. On EFI_SUCCESS the entry stores the table
// and installs the lookup and then the registration protocol; on another status it creates the
// publish event instead. The tests tell the two paths apart by the table in the instance record,
// the open events and the order of the trace lines.
class ImmediatePathTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    SetBuiltInTable(EFI_SUCCESS, table_.Table());
  }

  // The driver keeps the address of this table and not a copy, so it is a fixture member and lives
  // through the whole test.
  TableBuilder table_{{{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"BuiltIn")}}}};
};

TEST_F(ImmediatePathTest, PublishesBothProtocolsAtEntryLookupFirst) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);

  EFI_HANDLE handle = mPlatformAttributeDefaultsInstance.Handle;
  ASSERT_NE(handle, nullptr);
  std::vector<EFI_GUID> protocols = fake_.ProtocolsOn(handle);
  ASSERT_EQ(protocols.size(), 2u);
  // The order is a promise to providers: whoever finds the registration protocol finds the lookup
  // protocol already installed on the same handle.
  EXPECT_TRUE(zelk::host::GuidEquals(protocols[0], gZelkPlatformDefaultAttributeProtocolGuid));
  EXPECT_TRUE(zelk::host::GuidEquals(protocols[1], gZelkPlatformDefaultTableRegistrationProtocolGuid));
  EXPECT_EQ(fake_.OpenEventCount(), 0u);
  // A count of zero calls also rules out an event that was created and closed again, which the
  // number of open events would not show.
  EXPECT_EQ(fake_.CallCount(Service::CreateEventEx), 0u);
  EXPECT_EQ(fake_.CallCount(Service::CloseEvent), 0u);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.Table, table_.Table());
  ExpectTraces({t::Loading(), t::DelayedInstall("Success"), t::ProtocolInstall("Success")});

  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"BuiltIn");
}

TEST_F(ImmediatePathTest, ProviderMayStillReplaceTheBuiltInTable) {
  TableBuilder replacement({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Provided")}}});
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  ClearTraces();
  ASSERT_EQ(Register(replacement.Table()), EFI_SUCCESS);
  // A platform that links a table and loads a provider too sees it in the log.
  // At DEBUG_ERROR (ExpectTraces checks the level).
  ExpectTraces({t::BuiltInTableReplaced()});
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"Provided");
  // A signal of the group finds no event of ours.
  ClearTraces();
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  ExpectTraces({});
}

// Registrations in turn after the entry, and whether each says that it
// replaced the built-in table: only the one that takes its place does.
struct RegistrationStep {
  const char *what;
  // A symbolic name and not a pointer, because the parameter lists are built outside the fixture,
  // where its tables have no address yet. None stands for a NULL registration.
  enum class Table { BuiltIn, Other, Third, None } table;
  // True where the built-in table was in use before the step and is no longer in use after it.
  bool tracesReplacement;
};

class BuiltInReplacementTest : public ImmediatePathTest,
                               public ::testing::WithParamInterface<std::vector<RegistrationStep>> {
 protected:
  // Turns the name into an address of this fixture. None leaves the switch and yields NULL, the
  // argument that withdraws the current table.
  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *TableOf(RegistrationStep::Table table) const {
    switch (table) {
      case RegistrationStep::Table::BuiltIn: return table_.Table();
      case RegistrationStep::Table::Other: return other_.Table();
      case RegistrationStep::Table::Third: return third_.Table();
      case RegistrationStep::Table::None: break;
    }
    return nullptr;
  }

  TableBuilder other_{{{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Other")}}}};
  TableBuilder third_{{{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Third")}}}};
};

// The steps share one loaded driver, so the table left by one step is the one the next step
// replaces, and their order decides what is traced.
TEST_P(BuiltInReplacementTest, OnlyTheRegistrationThatTakesTheBuiltInTablesPlaceIsTraced) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  for (const RegistrationStep &step : GetParam()) {
    SCOPED_TRACE(step.what);
    ClearTraces();
    ASSERT_EQ(Register(TableOf(step.table)), EFI_SUCCESS);
    ExpectTraces(step.tracesReplacement ? std::vector<std::string>{t::BuiltInTableReplaced()}
                                        : std::vector<std::string>{});
    // Checked for silent steps as well, so a registration that traces correctly but leaves the old
    // table in place still fails.
    EXPECT_EQ(zelk::host::DriverRegisteredTable(), TableOf(step.table));
  }
}

using Step = RegistrationStep;
// In the first sequence built-in to built-in is silent, built-in to other is traced, and other to
// third is silent because the built-in table is already gone. The second shows that NULL counts as
// a replacement. The third shows that a built-in table put back by registration is traced again
// when it is replaced, so the rule follows the table in use and not a one-time flag.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BuiltInReplacementTest,
    ::testing::Values(
        std::vector<Step>{{"the built-in table again", Step::Table::BuiltIn, false},
                          {"another table", Step::Table::Other, true},
                          {"a third table", Step::Table::Third, false}},
        std::vector<Step>{{"NULL withdraws it", Step::Table::None, true},
                          {"another table", Step::Table::Other, false}},
        std::vector<Step>{{"another table", Step::Table::Other, true},
                          {"the built-in table back", Step::Table::BuiltIn, false},
                          {"another table once more", Step::Table::Other, true}}));

TEST_F(ImmediatePathTest, HookFailureTakesTheEventPathWithoutReportingIt) {
  // The hook still supplies a valid table here, so it is the status and not the pointer that makes
  // the entry ignore it.
  SetBuiltInTable(EFI_UNSUPPORTED, table_.Table());
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  EXPECT_EQ(BuiltInTableCalls(), 1u);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.Table, nullptr);
  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
  EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 1u);
  ExpectTraces({t::Loading(), t::CreatingEvent("Success")});

  // The hook's table was not taken: a registration replaces no built-in table.
  TableBuilder provided({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Provided")}}});
  ClearTraces();
  ASSERT_EQ(Register(provided.Table()), EFI_SUCCESS);
  ExpectTraces({});
}

// Warning statuses as UEFI numbers them (EFI_WARN_UNKNOWN_GLYPH,
// EFI_WARN_BUFFER_TOO_SMALL).
constexpr EFI_STATUS kWarnUnknownGlyph = 1;
// UEFI warnings have the high bit clear, so EFI_ERROR is false for them; an entry that tested only
// EFI_ERROR would take the table.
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
                           // The mask strips the high error bit and leaves the status number,
                           // giving Warning1, Warning4, Error14 and Error3. Test names must be
                           // unique and may hold no punctuation.
                           return (EFI_ERROR(info.param) ? "Error" : "Warning") + std::to_string(info.param & 0xFF);
                         });

TEST_F(ImmediatePathTest, FailedRegistrationInstallWithdrawsTheLookupProtocol) {
  // Lookup install, registration install.
  fake_.FailNthCall(Service::InstallMultipleProtocolInterfaces, 2, EFI_OUT_OF_RESOURCES);

  EXPECT_EQ(LoadDriver(), EFI_OUT_OF_RESOURCES);

  // The lookup protocol was already installed when the second install failed. Withdrawing it
  // removes the last protocol of the driver's handle, and the handle goes with it.
  EXPECT_EQ(fake_.Handles(), std::vector<EFI_HANDLE>{ImageHandle()});
  EXPECT_TRUE(fake_.ProtocolsOn(ImageHandle()).empty());
  EXPECT_EQ(fake_.OpenEventCount(), 0u);
  ExpectTraces({t::Loading(), t::DelayedInstall("Success"), t::ProtocolInstall("Out of Resources")});
}

// The lookup interface lives in the image: when it cannot be withdrawn, the
// image stays resident and serves the built-in table, without the
// registration protocol.
TEST_F(ImmediatePathTest, FailedRegistrationInstallWithALookupProtocolThatCannotBeWithdrawnStaysResident) {
  fake_.FailNthCall(Service::InstallMultipleProtocolInterfaces, 2, EFI_OUT_OF_RESOURCES);
  fake_.FailNthCall(Service::UninstallMultipleProtocolInterfaces, 1, EFI_ACCESS_DENIED);

  EXPECT_EQ(LoadDriver(), EFI_SUCCESS);

  EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).size(), 1u);
  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid).empty());
  ExpectTraces({t::Loading(), t::DelayedInstall("Success"), t::ProtocolInstall("Out of Resources")});
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"BuiltIn");
}

TEST_F(ImmediatePathTest, FailedLookupInstallStillPublishesRegistration) {
  fake_.FailNthCall(Service::InstallMultipleProtocolInterfaces, 1, EFI_OUT_OF_RESOURCES);

  // A failed lookup install does not fail the entry, unlike a failed registration install: it is
  // traced, and the entry goes on to publish the registration protocol.
  EXPECT_EQ(LoadDriver(), EFI_SUCCESS);

  EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
  EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid).size(), 1u);
  ExpectTraces({t::Loading(), t::DelayedInstall("Out of Resources"), t::ProtocolInstall("Success")});
}

}  // namespace
}  // namespace zelk::test
