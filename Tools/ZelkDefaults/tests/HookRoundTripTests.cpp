// The round trip of the built-in table hook: this test links the hook
// instance that emit-c --hook generated from the sample table at build time,
// instead of the default instance. The driver then publishes both protocols
// at entry, with no provider and no signal, and answers as query does.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <gtest/gtest.h>

#include "DriverSession.h"
#include "InMemoryTable.h"
#include "RoundTrip.h"
#include "TableChecker.h"
#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

TEST(HookRoundTripTest, DriverPublishesBothProtocolsAtEntry) {
  DriverSession session;
  ASSERT_EQ(session.Boot(PlatformIdentity{std::nullopt, 0x21}), EFI_SUCCESS);
#if !defined(MDEPKG_NDEBUG)
  EXPECT_EQ(session.Traces(),
            (std::vector<std::string>{"Platform Attribute Defaults Loading ....\n",
                                      "Platform Attribute Defaults delayed protocol install Success.\n",
                                      "Platform Attribute Defaults protocol install Success.\n"}));
#endif
  // Registration is there for a provider that replaces the table.
  EXPECT_EQ(session.Register(nullptr), EFI_SUCCESS);
}

TEST(HookRoundTripTest, BuiltInTableAnswersAsQueryDoes) {
  LoadedTable loaded = LoadTable(kSampleTable);
  ASSERT_EQ(loaded.errors, 0u);
  InMemoryTable fromYaml(loaded.table);
  DriverSession session;

  size_t answered = 0;
  for (const Question &question : EveryQuestion(loaded.table)) {
    SCOPED_TRACE(Describe(question));
    ASSERT_EQ(session.Boot(question.platform), EFI_SUCCESS);
    DriverAnswer builtIn = session.Ask(question.nameSpace, question.name);
    // The way query asks: the YAML's table registered over the built-in one.
    DriverAnswer queried =
        AskFreshBoot(session, fromYaml.Table(), question.platform, question.nameSpace, question.name);

    ASSERT_TRUE(builtIn.lookupProtocolFound);
    EXPECT_EQ(builtIn.status, queried.status);
    EXPECT_EQ(builtIn.value, queried.value);
    answered += builtIn.status == EFI_SUCCESS ? 1 : 0;
  }
  EXPECT_GT(answered, 0u);
}

}  // namespace
}  // namespace zelk::defaults::test
