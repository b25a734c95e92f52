// The demo's sample provider registers a hand-written table, and
// samples/SampleTable.yaml says it describes that table: the provider's own
// module, run on the fake, must register a table that answers every question
// exactly as the YAML does, so that the two cannot drift apart.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

extern "C" {
#include <Uefi.h>
#include <Library/UefiBootServicesTableLib.h>

EFI_STATUS EFIAPI SampleTableProviderEntryPoint(IN EFI_HANDLE ImageHandle, IN EFI_SYSTEM_TABLE *SystemTable);
}

#include <gtest/gtest.h>

#include "DriverLoader.h"
#include "DriverSession.h"
#include "InMemoryTable.h"
#include "RoundTrip.h"
#include "TableChecker.h"
#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

TEST(DemoProviderTableTest, SampleProviderRegistersTheTableOfSampleTableYaml) {
  LoadedTable loaded = LoadTable(kSampleTable);
  ASSERT_EQ(loaded.errors, 0u);
  InMemoryTable fromYaml(loaded.table);
  DriverSession session;

  // The provider finds the registration protocol, registers and signals.
  ASSERT_EQ(session.Boot(PlatformIdentity{std::nullopt, 2}), EFI_SUCCESS);
  ASSERT_EQ(SampleTableProviderEntryPoint(gImageHandle, gST), EFI_SUCCESS);
  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *providerTable = zelk::host::DriverRegisteredTable();
  ASSERT_NE(providerTable, nullptr);
  ASSERT_TRUE(session.Ask(fromYaml.Table()->SkuTables[0].Namespace[0], u"Turbo").lookupProtocolFound);

  for (const Question &question : EveryQuestion(loaded.table)) {
    SCOPED_TRACE(Describe(question));
    DriverAnswer provided = AskFreshBoot(session, providerTable, question.platform, question.nameSpace, question.name);
    const std::vector<std::string> providedTraces = session.Traces();
    DriverAnswer described = AskFreshBoot(session, fromYaml.Table(), question.platform, question.nameSpace, question.name);

    EXPECT_EQ(provided.status, described.status);
    EXPECT_EQ(provided.size, described.size);
    EXPECT_EQ(provided.value, described.value);
    EXPECT_EQ(providedTraces, session.Traces());
  }
}

}  // namespace
}  // namespace zelk::defaults::test
