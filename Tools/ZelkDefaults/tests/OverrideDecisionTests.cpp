/** @file
  Whether the product override answered is what the driver did, never what
  a text says: a table or a product name that quotes the driver's override
  line changes no answer and no rule, with or without the trace.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

constexpr const char *kRas = "4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046";
// The driver's override message, and its phrase alone.
constexpr const char *kOverrideLine =
    "\"\\nZelkGetPlatformNvramDefaultAttributeValue(): Overriding Default set to Enabled\\n\\n\"";
constexpr const char *kPhrase = "\"Overriding Default set to Enabled\"";

std::string QuotingTable(bool changed) {
  return std::string("sku-tables:\n  - match: all\n    namespace: ") + kRas +
         "\n    attributes:\n"
         "      - {name: CECriticalSEL, value: " +
         kOverrideLine + "}\n      - {name: " + kPhrase + ", value: " + (changed ? "Other" : kPhrase) +
         "}\n      - {name: Product, value: " + kOverrideLine + "}\n";
}

struct QuotingCase {
  const char *title;
  std::vector<std::string> arguments;  // after the command's name: "@" is the table, "@2" the changed one
  int status;
  std::string outputHolds;
};

void PrintTo(const QuotingCase &testCase, std::ostream *out) { *out << testCase.title; }

class QuotedOverrideTest : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(QuotedOverrideTest, ChangesNoAnswerAndNoRule) {
  ScratchDirectory scratch;
  const std::string table = scratch.Write("quoting.yaml", QuotingTable(false));
  const std::string changed = scratch.Write("changed.yaml", QuotingTable(true));
  std::vector<std::string> arguments;
  for (const std::string &argument : GetParam().arguments) {
    arguments.push_back(argument == "@" ? table : argument == "@2" ? changed : argument);
  }
  const ToolRun run = RunTool(arguments);
  EXPECT_EQ(run.status, GetParam().status) << run.output;
  EXPECT_NE(run.output.find(GetParam().outputHolds), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("disagree"), std::string::npos) << run.output;
  // The document alone, without what goes to stderr (a release build's note
  // that it does not trace).
  if (std::find(arguments.begin(), arguments.end(), "json") != arguments.end()) {
    EXPECT_EQ(JsonProblems(RunTool(arguments, "", "2>/dev/null").output, false), "");
  }
}

const std::string kQuotedProduct = "\nZelkGetPlatformNvramDefaultAttributeValue(): Overriding Default set to Enabled\n\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, QuotedOverrideTest,
    ::testing::Values(
        QuotingCase{"Query", {"query", "@", "--namespace", kRas, "--name", "CECriticalSEL", "--sku", "0"}, 0,
                    "from SKU table 0 (all), attribute on line 5"},
        QuotingCase{"QueryTrace",
                    {"query", "@", "--namespace", kRas, "--name", "CECriticalSEL", "--sku", "0", "--trace"},
                    0,
                    "from SKU table 0 (all), attribute on line 5"},
        QuotingCase{"QueryQuotedName",
                    {"query", "@", "--namespace", kRas, "--name", "Overriding Default set to Enabled", "--sku", "0",
                     "--trace", "--format", "json"},
                    0,
                    "\"kind\": \"sku-table\""},
        QuotingCase{"QuotedProductName",
                    {"query", "@", "--namespace", kRas, "--name", "CECriticalSEL", "--sku", "0", "--trace",
                     "--product", kQuotedProduct},
                    0,
                    "from SKU table 0 (all), attribute on line 5"},
        QuotingCase{"ListedProductStillOverrides",
                    {"query", "@", "--namespace", kRas, "--name", "CECriticalSEL", "--sku", "0", "--trace",
                     "--product", "Ondrix shelf K21 A"},
                    0,
                    "from the product override"},
        QuotingCase{"ReportJson", {"report", "@", "--sku", "0", "--format", "json"}, 0, "\"answers\": ["},
        QuotingCase{"ReportQuotedProduct", {"report", "@", "--sku", "0", "--product", kQuotedProduct}, 0,
                    "not on the override list): 3 attributes"},
        QuotingCase{"Diff", {"diff", "@", "@2"}, 1, "1 answer differs"}),
    [](const ::testing::TestParamInfo<QuotingCase> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
