// `query`: the driver's answer, the rule named for it, and the driver's own
// trace, on a small table whose lines the expectations can name.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "QueryRunner.h"
#include "TableChecker.h"
#include "TableParser.h"
#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

const std::string kRas = "4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046";

// Line numbers matter: the answers name them.
const std::string kTable =
    "sku-tables:\n"                                               // 1
    "  - match: only\n"                                           // 2
    "    sku: 0x21\n"                                             // 3
    "    namespace: &ras 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046\n"  // 4
    "    attributes:\n"                                           // 5
    "      - {name: CECriticalSEL, value: Disabled}\n"            // 6
    "  - match: all\n"                                            // 7
    "    namespace: *ras\n"                                       // 8
    "    attributes:\n"                                           // 9
    "      - {name: CECriticalSEL, value: Auto}\n"                // 10
    "      - {name: WatchdogTimeout, bytes: [0x2C, 0x01]}\n"      // 11
    "      - {name: LooksLikeText, bytes: [0x41, 0, 0, 0]}\n";    // 12

// The two product names differ in their last letter alone, so a driver that compared just a prefix
// would override for both and fail the tests of the unlisted one.
constexpr const char *kListedProduct = "Ondrix shelf K21 A";
constexpr const char *kUnlistedProduct = "Ondrix shelf K21 C";

class QueryTest : public ::testing::Test {
 protected:
  // Runs the query in-process on a freshly written table file and returns its exit status; the
  // test then reads out_ and err_. A missing `sku` asks for all SKUs, and a missing `product`
  // leaves the boot without a product name.
  int Query(const std::string &table, const std::string &name, std::optional<uint16_t> sku,
            std::optional<std::string> product = std::nullopt, bool trace = false,
            const std::string &nameSpace = kRas) {
    QueryOptions options;
    options.file = scratch_.Write("table.yaml", table);
    options.nameSpace = nameSpace;
    options.name = name;
    options.skuId = sku;
    // Derived from `sku`, so that the two options can't contradict each other.
    options.allSkus = !sku.has_value();
    options.product = std::move(product);
    options.trace = trace;
    // Tests call Query() several times and compare the whole text, so what the previous call wrote
    // has to go first.
    out_.str("");
    err_.str("");
    return RunQuery(options, out_, err_);
  }

  ScratchDirectory scratch_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// The table gives this SKU "Disabled", so "Enabled" can only come from the override. The size
// counts UTF-16 units with the terminator: (7 + 1) * 2 = 16 bytes.
TEST_F(QueryTest, ListedProductGetsTheOverrideWhateverTheTableSays) {
  EXPECT_EQ(Query(kTable, "CECriticalSEL", 0x21, kListedProduct), kExitSuccess);
  EXPECT_EQ(out_.str(),
            "SKU 0x21: Success, 16 bytes: \"Enabled\", from the product override (\"Ondrix shelf K21 A\" is on the "
            "driver's list)\n");
  EXPECT_EQ(err_.str(), "");
}

// Both tables hold the name for SKU 0x21, and the answer must come from the `only` one: "Disabled"
// takes (8 + 1) * 2 = 18 bytes.
TEST_F(QueryTest, UnlistedProductGetsTheTableForItsSku) {
  EXPECT_EQ(Query(kTable, "CECriticalSEL", 0x21, kUnlistedProduct), kExitSuccess);
  EXPECT_EQ(out_.str(),
            "SKU 0x21: Success, 18 bytes: \"Disabled\", from SKU table 0 (only SKU 0x21), attribute on "
            "line 6\n");

  // No `only` table names SKU 0x5, so the search passes table 0 and ends at the `all` table, with
  // (4 + 1) * 2 = 10 bytes for "Auto".
  EXPECT_EQ(Query(kTable, "CECriticalSEL", 0x5, kUnlistedProduct), kExitSuccess);
  EXPECT_EQ(out_.str(), "SKU 0x5: Success, 10 bytes: \"Auto\", from SKU table 1 (all), attribute on line 10\n");
}

TEST_F(QueryTest, WithoutAProductTheOverrideNeverApplies) {
  EXPECT_EQ(Query(kTable, "CECriticalSEL", 0x21), kExitSuccess);
  EXPECT_EQ(out_.str(),
            "SKU 0x21: Success, 18 bytes: \"Disabled\", from SKU table 0 (only SKU 0x21), attribute on "
            "line 6\n");
}

// The extra SKU stands for all those without a table of their own. kTable names just 0x21, so the
// lowest free number is 0, and its answer shows what the `all` table gives. Named SKUs come first,
// hence 0x21 before 0x0.
TEST_F(QueryTest, AllSkusAsksEveryNamedSkuAndOneMore) {
  EXPECT_EQ(Query(kTable, "CECriticalSEL", std::nullopt, kUnlistedProduct), kExitSuccess);
  EXPECT_EQ(out_.str(),
            "SKU 0x21: Success, 18 bytes: \"Disabled\", from SKU table 0 (only SKU 0x21), attribute on line 6\n"
            "SKU 0x0 (named by no SKU table): Success, 10 bytes: \"Auto\", from SKU table 1 (all), attribute on line "
            "10\n");
}

// The bytes decide how a value is shown, not whether the YAML wrote `value` or `bytes`. 2C 01 is a
// single UTF-16 unit without a terminator, so it stays hex.
TEST_F(QueryTest, ValuesThatAreNoStringShowAsHex) {
  EXPECT_EQ(Query(kTable, "WatchdogTimeout", 0x5), kExitSuccess);
  EXPECT_EQ(out_.str(), "SKU 0x5: Success, 2 bytes: 2C 01, from SKU table 1 (all), attribute on line 11\n");

  // 41 00 00 00 is the letter A and a terminator in UTF-16, so it shows as text although the table
  // lists it as bytes.
  EXPECT_EQ(Query(kTable, "LooksLikeText", 0x5), kExitSuccess);
  EXPECT_EQ(out_.str(), "SKU 0x5: Success, 4 bytes: \"A\", from SKU table 1 (all), attribute on line 12\n");
}

TEST_F(QueryTest, ZeroByteValueIsWhateverThePoolMakesOfIt) {
  const int status = Query(kTable + "      - {name: NoBytes, bytes: []}\n", "NoBytes", 0x5);
  const std::string line = out_.str();
  // rfind() with position 0 can match at the start only, which makes this a test for the prefix.
  if (line.rfind("SKU 0x5: Success", 0) == 0) {
    EXPECT_EQ(status, kExitSuccess);
    EXPECT_EQ(line, "SKU 0x5: Success, 0 bytes, from SKU table 1 (all), attribute on line 13\n");
  } else {
    EXPECT_EQ(status, kExitFindings);
    EXPECT_EQ(line, "SKU 0x5: Out of Resources, for the 0-byte value of SKU table 1 (all), attribute on line 13\n");
  }
}

// Not Found is an exit status of its own, distinct from unusable input. The last call passes the
// listed product on purpose: an override that ignored case would answer "Enabled" there instead of
// Not Found.
TEST_F(QueryTest, MissingNameOrNamespaceFails) {
  EXPECT_EQ(Query(kTable, "QuietBoot", 0x5), kExitFindings);
  EXPECT_EQ(out_.str(), "SKU 0x5: Not Found\n");

  EXPECT_EQ(Query(kTable, "CECriticalSEL", 0x5, std::nullopt, false, kSetupNamespace), kExitFindings);
  EXPECT_EQ(out_.str(), "SKU 0x5: Not Found\n");

  // Names compare case-sensitively.
  EXPECT_EQ(Query(kTable, "cecriticalsel", 0x5, kListedProduct), kExitFindings);
  EXPECT_EQ(out_.str(), "SKU 0x5: Not Found\n");
}

// A version the driver doesn't accept is a warning to the tool, which still asks the driver. The
// override answers before any table lookup begins, so the version can't stop it. The added first
// line moves every table line down by one, which is harmless here as neither expectation names a
// line.
TEST_F(QueryTest, OtherVersionFailsEveryTableLookupButNotTheOverride) {
  const std::string version2 = "version: 2\n" + kTable;
  EXPECT_EQ(Query(version2, "WatchdogTimeout", 0x5), kExitFindings);
  EXPECT_EQ(out_.str(), "SKU 0x5: Incompatible Version\n");
  EXPECT_NE(err_.str().find("warning: table version 2"), std::string::npos);

  EXPECT_EQ(Query(version2, "CECriticalSEL", 0x5, kListedProduct), kExitSuccess);
  EXPECT_EQ(out_.str(),
            "SKU 0x5: Success, 16 bytes: \"Enabled\", from the product override (\"Ondrix shelf K21 A\" is on the "
            "driver's list)\n");
}

// The lines follow the boot: the driver loads, decides on the override, then walks the tables, and
// the tool's answer comes last. Table 0 is left right after its namespace line because its SKU 21
// isn't 5; the trace writes SKUs in hex without a prefix. The whole text is compared, so a
// reworded or added driver message fails this test.
TEST_F(QueryTest, TracePrintsTheDriversLinesOfTheBoot) {
  EXPECT_EQ(Query(kTable, "CECriticalSEL", 0x5, kUnlistedProduct, true), kExitSuccess);
  const std::string answer = "SKU 0x5: Success, 10 bytes: \"Auto\", from SKU table 1 (all), attribute on line 10\n";
#if defined(MDEPKG_NDEBUG)
  // In a release build the debug macros expand to nothing, so there is no trace to print. The
  // answer must be unchanged, and the note goes to stderr to keep stdout the same as without the
  // trace.
  EXPECT_EQ(out_.str(), answer);
  EXPECT_EQ(err_.str(), "note: this build of the driver does not trace (release configuration)\n");
#else
  EXPECT_EQ(out_.str(),
            "Platform Attribute Defaults Loading ....\n"
            "Creating event in group Success.\n"
            "    6272382E-0E89-4CFC-8918-18425BF92537\n"
            "Platform Attribute Defaults delayed protocol install Success.\n"
            "ZelkGetPlatformNvramDefaultAttributeValue(): Request for \"CECriticalSEL\" Default Value\n"
            "IsProductInDefaultOverrideList():  ProductName is \"Ondrix shelf K21 C\".\n"
            "\nZelkGetPlatformNvramDefaultAttributeValue(): NOT Overriding Default\n\n"
            "Platform Attribute Default Lookup Entered.\n"
            "Searching for Attribute CECriticalSEL, SKU 5.\n"
            "    namespace 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046.\n"
            "SKU Table for Match Only 21.\n"
            "    namespace 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046.\n"
            "Checking Next SKU Table\n"
            "SKU Table for Match All 0.\n"
            "    namespace 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046.\n"
            "Start checking attributes for SKU 0.\n"
            "Attribute: CECriticalSEL, with Default Auto.\n"
            "Found CECriticalSEL default value Auto.\n"
            "Platform Attribute Default Exit, Success.\n" +
                answer);
  EXPECT_EQ(err_.str(), "");
#endif
}

// A release build checks just the exit status here, since it has no trace to search.
TEST_F(QueryTest, TraceOfAnOverrideShowsTheListHit) {
  EXPECT_EQ(Query(kTable, "CECriticalSEL", 0x21, kListedProduct, true), kExitSuccess);
#if !defined(MDEPKG_NDEBUG)
  // One unbroken string, so that the answer must follow the override message directly, with no
  // driver line between them.
  EXPECT_NE(out_.str().find("IsProductInDefaultOverrideList():  Ondrix shelf K21 A in Default Override List\n"
                            "\nZelkGetPlatformNvramDefaultAttributeValue(): Overriding Default set to Enabled\n\n"
                            "SKU 0x21: Success"),
            std::string::npos)
      << out_.str();
  // The override returns before the SKU tables are searched, so the lookup's first message must be
  // absent.
  EXPECT_EQ(out_.str().find("Platform Attribute Default Lookup Entered."), std::string::npos);
#endif
}

// Covers the three inputs that stop a query before it has an answer: the table, the namespace and
// the name. All share one exit status, which a script can tell from a mere Not Found.
TEST_F(QueryTest, ErroneousTableOrArgumentIsUnusable) {
  EXPECT_EQ(Query("sku-tables: 3\n", "A", 0x5), kExitUnusable);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find(":1:13: error: `sku-tables` must be a list of SKU tables"), std::string::npos);

  EXPECT_EQ(Query(kTable, "A", 0x5, std::nullopt, false, "not-a-guid"), kExitUnusable);
  EXPECT_EQ(err_.str(),
            "error: --namespace must be a GUID such as 5B1E6C0A-2F3D-4E8B-9A71-0C4D2E6F8A13, not `not-a-guid`\n");

  // The byte 0xFF occurs in no valid UTF-8 text. The table is good here, so the exact comparison
  // also shows that nothing else was reported.
  EXPECT_EQ(Query(kTable, "A\xff", 0x5), kExitUnusable);
  EXPECT_EQ(err_.str(), "error: --name is not UTF-8\n");
}

// `skuTables` is the YAML below the `sku-tables:` line, and `skus` the expected list, in which the
// order counts.
struct SkuListCase {
  const char *title;
  std::string skuTables;
  std::vector<uint16_t> skus;
};

// googletest finds this overload by the argument's type and prints the title in failures, in place
// of the raw bytes of the struct.
void PrintTo(const SkuListCase &testCase, std::ostream *out) { *out << testCase.title; }

class SkusToAskTest : public ::testing::TestWithParam<SkuListCase> {};

TEST_P(SkusToAskTest, NamedSkusInOrderThenTheLowestUnnamedOne) {
  ParsedTable parsed = ParseTable("sku-tables:\n" + GetParam().skuTables);
  EXPECT_EQ(SkusToAsk(parsed.table), GetParam().skus);
}

// The attributes are empty, so these cases also show that a SKU counts as named even when its
// table holds nothing.
std::string Only(unsigned sku) {
  return "  - {match: only, sku: " + std::to_string(sku) +
         ", namespace: 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046, attributes: []}\n";
}

// In the second case 5, 0, 5, 1 becomes 0, 1, 5, and the lowest number missing from it is 2. In
// the third, the table with match type 7 doesn't name SKU 0, so 0 is still free and comes last; if
// it counted, the list would be 0, 3, 1. Titles become test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tables, SkusToAskTest,
    ::testing::Values(SkuListCase{"NoOnlyTables",
                                  "  - {match: all, namespace: 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046, attributes: []}\n",
                                  {0}},
                      SkuListCase{"SortedAndUnique", Only(5) + Only(0) + Only(5) + Only(1), {0, 1, 5, 2}},
                      SkuListCase{"RawMatchTypesNameNoSku",
                                  Only(3) +
                                      "  - {match-type: 7, sku: 0, namespace: 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046, "
                                      "attributes: []}\n",
                                  {3, 0}}),
    [](const ::testing::TestParamInfo<SkuListCase> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
