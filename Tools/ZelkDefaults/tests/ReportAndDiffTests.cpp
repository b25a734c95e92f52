/** @file
  report and diff on small tables whose lines the expectations can name:
  the whole answer of one SKU, and what changes between two tables for
  which SKU.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "DiffRunner.h"
#include "OutputFiles.h"
#include "ReportRunner.h"
#include "TableAnswers.h"
#include "TableChecker.h"
#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

// Line numbers matter: the answers name them.
const std::string kTable =
    "sku-tables:\n"                                               // 1
    "  - match: only\n"                                           // 2
    "    sku: 0x21\n"                                             // 3
    "    namespace: &ras 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046\n"  // 4
    "    attributes:\n"                                           // 5
    "      - {name: CECriticalSEL, value: Disabled}\n"            // 6
    "      - {name: OnlyFor21, bytes: [1]}\n"                     // 7
    "  - match: all\n"                                            // 8
    "    namespace: *ras\n"                                       // 9
    "    attributes:\n"                                           // 10
    "      - {name: CECriticalSEL, value: Auto}\n"                // 11
    "      - {name: WatchdogTimeout, bytes: [0x2C, 0x01]}\n";     // 12

// Spelled exactly as after the `&ras` anchor in kTable, because the expected lines below begin
// with this text and are compared character by character.
constexpr const char *kRas = "4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046";

// One SKU and product to report on, and the complete text expected for them. A product of
// std::nullopt stands for a platform without a product name, which the heading line states in
// words.
struct ReportCase {
  const char *title;
  uint16_t sku;
  std::optional<std::string> product;
  std::string output;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the title for a parameter
// instead of dumping the bytes of the struct.
void PrintTo(const ReportCase &testCase, std::ostream *out) { *out << testCase.title; }

class ReportTest : public ::testing::TestWithParam<ReportCase> {};

// The whole output is compared, so the heading, the order of the answers, the sizes and the line
// numbers are all fixed by the expectation. A successful run must also leave the error stream
// empty.
TEST_P(ReportTest, ListsEveryAnswerOfTheSkuWithItsRule) {
  ScratchDirectory scratch;
  ReportOptions options{scratch.Write("table.yaml", kTable), GetParam().sku, GetParam().product};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunReport(options, {}, {}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), GetParam().output);
  EXPECT_EQ(err.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Skus, ReportTest,
    ::testing::Values(
        ReportCase{
            "OwnSku", 0x21, std::nullopt,
            "SKU 0x21, no product name: 3 attributes\n" + std::string(kRas) +
                "  \"CECriticalSEL\": Success, 18 bytes: \"Disabled\", from SKU table 0 (only SKU 0x21), "
                "attribute on line 6\n" +
                kRas + "  \"OnlyFor21\": Success, 1 byte: 01, from SKU table 0 (only SKU 0x21), attribute on line 7\n" +
                kRas +
                "  \"WatchdogTimeout\": Success, 2 bytes: 2C 01, from SKU table 1 (all), attribute on line 12\n"},
        ReportCase{"OtherSkuWithListedProduct", 0x5, "Ondrix shelf K21 A",
                   "SKU 0x5, product \"Ondrix shelf K21 A\" (on the driver's override list): 2 attributes\n" +
                       std::string(kRas) +
                       "  \"CECriticalSEL\": Success, 16 bytes: \"Enabled\", from the product override (\"Ondrix shelf "
                       "K21 A\" is on the driver's list)\n" +
                       kRas +
                       "  \"WatchdogTimeout\": Success, 2 bytes: 2C 01, from SKU table 1 (all), attribute on line "
                       "12\n"}),
    [](const ::testing::TestParamInfo<ReportCase> &info) { return info.param.title; });

// An answer names the line where its attribute begins, also when the name
// comes later in it.
TEST(ReportLineTest, NamesTheLineWhereTheAttributeBegins) {
  ScratchDirectory scratch;
  const std::string table = scratch.Write("table.yaml",
                                          "sku-tables:\n  - match: all\n    namespace: " + std::string(kRas) +
                                              "\n    attributes:\n      - value: Later\n        name: Late\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunReport(ReportOptions{table, 0, std::nullopt}, {}, {}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("from SKU table 0 (all), attribute on line 5\n"), std::string::npos) << out.str();
}

// One edited table to compare with kTable. The expected output writes A and B for the two file
// paths, and the status is 0 when all answers agree and 1 when one differs.
struct DiffCase {
  const char *title;
  std::string after;  // kTable with one change
  std::string output;
  int status;
};

void PrintTo(const DiffCase &testCase, std::ostream *out) { *out << testCase.title; }

class DiffTest : public ::testing::TestWithParam<DiffCase> {};

// Replaces the first occurrence of `from`, which must be in kTable: otherwise find gives npos and
// replace throws std::out_of_range. An edit that keeps the number of lines keeps the line numbers
// in the expected answers.
std::string Changed(const std::string &from, const std::string &to) {
  std::string table = kTable;
  table.replace(table.find(from), from.size(), to);
  return table;
}

TEST_P(DiffTest, ComparesTheAnswersSkuBySku) {
  ScratchDirectory scratch;
  DiffOptions options{scratch.Write("a.yaml", kTable), scratch.Write("b.yaml", GetParam().after)};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunDiff(options, {}, {}, out, err), GetParam().status) << err.str();
  std::string output = out.str();
  // The scratch directory's name holds the process id and a serial number, so no fixed expectation
  // could contain these paths. The search can restart at the beginning after each replacement
  // because neither A nor B contains a path, so every round leaves one occurrence fewer.
  for (const std::string &path : {options.before, options.after}) {
    for (size_t at = output.find(path); at != std::string::npos; at = output.find(path)) {
      output.replace(at, path.size(), path == options.before ? "A" : "B");
    }
  }
  EXPECT_EQ(output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DiffTest,
    ::testing::Values(
        DiffCase{"Equal", kTable, "the tables give the same answers for every SKU\n", 0},
        DiffCase{"ReorderedButEqual",
                 Changed("      - {name: CECriticalSEL, value: Auto}\n      - {name: WatchdogTimeout, bytes: [0x2C, "
                         "0x01]}\n",
                         "      - {name: WatchdogTimeout, bytes: \"2C 01\"}\n      - {name: CECriticalSEL, value: "
                         "Auto}\n"),
                 "the tables give the same answers for every SKU\n", 0},
        DiffCase{"ValueForEverySku", Changed("bytes: [0x2C, 0x01]", "bytes: [0x3C, 0x00]"),
                 std::string(kRas) +
                     "  \"WatchdogTimeout\", SKU 0x0 and every SKU without an `only` entry of its own for it:\n"
                     "  A: Success, 2 bytes: 2C 01, from SKU table 1 (all), attribute on line 12\n"
                     "  B: Success, 2 bytes: 3C 00, from SKU table 1 (all), attribute on line 12\n"
                     "1 answer differs\n",
                 1},
        DiffCase{"ValueForOneSku", Changed("value: Disabled", "value: Enabled"),
                 std::string(kRas) +
                     "  \"CECriticalSEL\", SKU 0x21:\n"
                     "  A: Success, 18 bytes: \"Disabled\", from SKU table 0 (only SKU 0x21), attribute on line 6\n"
                     "  B: Success, 16 bytes: \"Enabled\", from SKU table 0 (only SKU 0x21), attribute on line 6\n"
                     "1 answer differs\n",
                 1},
        DiffCase{"NameGoneForItsSku", Changed("      - {name: OnlyFor21, bytes: [1]}\n", ""),
                 std::string(kRas) + "  \"OnlyFor21\", SKU 0x21:\n"
                                     "  A: Success, 1 byte: 01, from SKU table 0 (only SKU 0x21), attribute on line 7\n"
                                     "  B: Not Found\n"
                                     "1 answer differs\n",
                 1}),
    [](const ::testing::TestParamInfo<DiffCase> &info) { return info.param.title; });

// report and diff hold each answer to the driver's trace without formatting
// it: what they read are the messages' format strings.
TEST(TableAnswererTest, ReadsTheTracesFormatStrings) {
#if defined(MDEPKG_NDEBUG)
  // The skip returns from the test here, since the search for a trace at the end could not succeed
  // without traces.
  GTEST_SKIP() << "the release build of the driver does not trace";
#endif
  ScratchDirectory scratch;
  const LoadedTable loaded = LoadTable(scratch.Write("table.yaml", kTable), {});
  ASSERT_EQ(loaded.errors, 0u);
  const NameIndex index(loaded.table);
  DriverSession session;
  TableAnswerer answerer(session, loaded.table);
  std::string failure;
  // Boot sets the platform that the following Ask is answered for. SKU 0x21 matches both tables of
  // kTable.
  ASSERT_TRUE(answerer.Boot(PlatformIdentity{std::nullopt, 0x21}, &failure)) << failure;
  const NamedEntry &entry = index.Entries().front();
  const CheckedAnswer checked = answerer.Ask(entry.sources, entry.nameSpace, *entry.name);
  EXPECT_EQ(checked.disagreement, "");
  const std::vector<std::string> traces = session.Traces();
  // The element must equal the message with its %s, %x and %g still in place, so a session that
  // recorded expanded text would fail here.
  EXPECT_NE(std::find(traces.begin(), traces.end(), "SKU Table for Match %s %x.\n    namespace %g.\n"), traces.end());
}

// report holds its answers back until every one is right (a failure writes
// none of them), and then writes all of them, also beyond one buffer.
TEST(HeldOutputTest, ReleasesEverythingWritten) {
  // 300,004 characters in all. The different ending makes a lost or misplaced tail show up in the
  // comparison.
  const std::string text = std::string(300000, 'a') + "end\n";
  // Declared outside the block so that the text is compared after the HeldOutput has been
  // destroyed, when nothing more can be written by it.
  std::ostringstream released;
  {
    HeldOutput held;
    held.Stream() << text;
    std::ostringstream err;
    ASSERT_TRUE(held.Release(released, err)) << err.str();
  }
  EXPECT_EQ(released.str(), text);
}

}  // namespace
}  // namespace zelk::defaults::test
