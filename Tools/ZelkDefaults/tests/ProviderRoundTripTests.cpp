// The round trip of a registered table: the C that emit-c generated at build
// time, compiled into this test, registered with the real driver on the fake,
// must give the answers and traces that query gives from the YAML, and both
// must be the values the table holds.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

extern "C" {
#include "OddTable.h"
#include "SampleTable.h"
}

#include <gtest/gtest.h>

#include "AnswerRules.h"
#include "DriverSession.h"
#include "InMemoryTable.h"
#include "RoundTrip.h"
#include "TableChecker.h"
#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

struct GeneratedTable {
  const char *title;
  std::string yaml;
  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *generated;
};

void PrintTo(const GeneratedTable &table, std::ostream *out) { *out << table.title; }

class ProviderRoundTripTest : public ::testing::TestWithParam<GeneratedTable> {};

TEST_P(ProviderRoundTripTest, GeneratedTableAnswersAsQueryDoes) {
  LoadedTable loaded = LoadTable(GetParam().yaml);
  ASSERT_EQ(loaded.errors, 0u);
  InMemoryTable fromYaml(loaded.table);
  DriverSession session;

  size_t answeredFromTable = 0;
  for (const Question &question : EveryQuestion(loaded.table)) {
    SCOPED_TRACE(Describe(question));
    DriverAnswer generated =
        AskFreshBoot(session, GetParam().generated, question.platform, question.nameSpace, question.name);
    const std::vector<std::string> generatedTraces = session.Traces();
    DriverAnswer queried =
        AskFreshBoot(session, fromYaml.Table(), question.platform, question.nameSpace, question.name);

    ASSERT_TRUE(generated.lookupProtocolFound);
    EXPECT_EQ(generated.status, queried.status);
    EXPECT_EQ(generated.size, queried.size);
    EXPECT_EQ(generated.value, queried.value);
    EXPECT_EQ(generatedTraces, session.Traces());

    // Both could be wrong alike: hold them to the table as well.
    const bool overridden = question.name == u"CECriticalSEL" && question.platform.productName == u"Ondrix shelf K21 A";
    std::optional<AttributeLocation> location =
        FindAnsweringAttribute(loaded.table, question.nameSpace, question.name, question.platform.skuId);
    if (!overridden && location) {
      const AttributeEntry &attribute = loaded.table.skuTables[location->skuTable].attributes[location->attribute];
      if (generated.status == EFI_SUCCESS) {
        EXPECT_EQ(generated.value, attribute.value);
        ++answeredFromTable;
      } else {
        EXPECT_TRUE(attribute.value.empty() && generated.status == EFI_OUT_OF_RESOURCES);
      }
    } else if (!overridden) {
      EXPECT_EQ(generated.status, EFI_NOT_FOUND);
    }
  }
  EXPECT_GT(answeredFromTable, 0u);
}

// query and report register only the SKU tables that can answer a question:
// the driver must answer it exactly as with the whole table.
TEST_P(ProviderRoundTripTest, TablesThatCanAnswerAnswerAsTheWholeTable) {
  LoadedTable loaded = LoadTable(GetParam().yaml);
  ASSERT_EQ(loaded.errors, 0u);
  InMemoryTable memory(loaded.table);
  DriverSession session;
  for (const Question &question : EveryQuestion(loaded.table)) {
    SCOPED_TRACE(Describe(question));
    const NameSources sources = FindSources(loaded.table, question.nameSpace, question.name);
    const QuestionTable reduced(memory, sources, question.platform.skuId, false);
    DriverAnswer fromReduced =
        AskFreshBoot(session, reduced.Table(), question.platform, question.nameSpace, question.name);
    const std::vector<std::string> traces = session.Traces();
    const bool overrode = AskOverride(session, question.nameSpace, question.name);
    const CheckedAnswer checked =
        CheckAnswer(loaded.table, sources, reduced, question.platform, question.name, fromReduced, overrode, traces);
    DriverAnswer fromWhole =
        AskFreshBoot(session, memory.Table(), question.platform, question.nameSpace, question.name);

    EXPECT_EQ(fromReduced.status, fromWhole.status);
    EXPECT_EQ(fromReduced.value, fromWhole.value);
    EXPECT_EQ(checked.disagreement, "");
    // At most the first `all` table and the first `only` table of the SKU
    // that hold the name: asking every SKU or every name stays linear.
    EXPECT_LE(reduced.Table()->SkuTableCount, 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, ProviderRoundTripTest,
                         ::testing::Values(GeneratedTable{"Sample", kSampleTable, &gSampleDefaultTable},
                                           GeneratedTable{"Odd", kOddTable, &gOddDefaultTable}),
                         [](const ::testing::TestParamInfo<GeneratedTable> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
