// What the parser stores: the exact bytes and ValueSize of each way to write
// a value, and the numbers and GUIDs of a SKU table. Emitted C and query both
// hand these bytes to the driver, so a wrong byte here is a wrong default.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableParser.h"

namespace zelk::defaults::test {
namespace {

// Feeds small YAML tables to ParseTable as strings and checks the ParsedTable that comes back.
// Each ValueCase supplies one attribute, which ParseOneAttribute wraps in a one-entry table before
// ValueTest compares the stored value and its text flag. A separate test parses three SKU tables
// at once and checks them by position. Each test parses its own input, so no state passes between
// them.
struct ValueCase {
  const char *title;
  std::string attribute;  // the attribute's YAML, one flow mapping
  std::vector<uint8_t> bytes;
  bool isText;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValueCase; without it, parameters print as raw bytes.
void PrintTo(const ValueCase &testCase, std::ostream *out) { *out << testCase.title; }

// The attribute lands right after the list dash, so it must fit on one line; a second line would
// need its own indentation.
ParsedTable ParseOneAttribute(const std::string &attribute) {
  return ParseTable(
      "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
      "    attributes:\n      - " +
      attribute + "\n");
}

class ValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, StoresTheBytesThatValueSizeCounts) {
  ParsedTable parsed = ParseOneAttribute(GetParam().attribute);
  // Warnings are tolerated; an error fails the test with its message but lets the later checks
  // run.
  for (const Diagnostic &diagnostic : parsed.diagnostics) {
    EXPECT_NE(diagnostic.severity, Severity::Error) << diagnostic.message;
  }
  // These size checks are assertions because indexing an empty vector below would be undefined.
  ASSERT_EQ(parsed.table.skuTables.size(), 1u);
  ASSERT_EQ(parsed.table.skuTables[0].attributes.size(), 1u);
  const AttributeEntry &attribute = parsed.table.skuTables[0].attributes[0];
  EXPECT_EQ(attribute.value, GetParam().bytes);
  EXPECT_EQ(attribute.valueIsText, GetParam().isText);
}

// Text is stored as UTF-16, low byte first, plus a two-byte terminator. U+1F600 less 0x10000 is
// 0xF600, giving the pair D83D DE00 and so the bytes 3D D8 00 DE. Doubled backslashes leave the
// escapes for YAML to decode. Titles become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueTest,
    ::testing::Values(ValueCase{"TextWithTerminator",
                                "{name: A, value: Enabled}",
                                {'E', 0, 'n', 0, 'a', 0, 'b', 0, 'l', 0, 'e', 0, 'd', 0, 0, 0},
                                true},
                      ValueCase{"EmptyTextIsTheTerminator", "{name: A, value: \"\"}", {0, 0}, true},
                      ValueCase{"PlainNumberIsText", "{name: A, value: 12}", {'1', 0, '2', 0, 0, 0}, true},
                      ValueCase{"LatinCharacter", "{name: A, value: \"\\u00E9\"}", {0xE9, 0, 0, 0}, true},
                      ValueCase{"OutsideTheBmpIsASurrogatePair",
                                "{name: A, value: \"\\U0001F600\"}",
                                {0x3D, 0xD8, 0x00, 0xDE, 0, 0},
                                true},
                      ValueCase{"EmbeddedNulIsKept", "{name: A, value: \"a\\0b\"}", {'a', 0, 0, 0, 'b', 0, 0, 0}, true},
                      ValueCase{"ByteList", "{name: A, bytes: [0x01, 0, 255, 0x7f]}", {0x01, 0x00, 0xFF, 0x7F}, false},
                      ValueCase{"HexText", "{name: A, bytes: \"01 0a FF\"}", {0x01, 0x0A, 0xFF}, false},
                      ValueCase{"HexTextWithoutBlanks", "{name: A, bytes: 2C01}", {0x2C, 0x01}, false},
                      ValueCase{"NoBytes", "{name: A, bytes: []}", {}, false}),
    [](const ::testing::TestParamInfo<ValueCase> &info) { return info.param.title; });

TEST(SkuTableFieldsTest, ReadsKindsNumbersAndGuids) {
  // Covers lower-case and braced GUIDs, a numeric match-type, and 65535, the largest 16-bit SKU.
  ParsedTable parsed = ParseTable(
      "version: 0x2\n"
      "sku-tables:\n"
      "  - {match: only, sku: 0x21, namespace: 9d5a5b8e-3c44-4b8f-9e2a-6f1c0b7d2e41, attributes: []}\n"
      "  - {match: all, namespace: \"{4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046}\", attributes: []}\n"
      "  - {match-type: 3, sku: 65535, namespace: 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046, attributes: []}\n");
  ASSERT_EQ(parsed.table.skuTables.size(), 3u);
  EXPECT_EQ(parsed.table.version, 2);

  const SkuTableEntry &only = parsed.table.skuTables[0];
  EXPECT_EQ(only.matchType, static_cast<uint32_t>(SKU_MATCH_ONLY));
  EXPECT_EQ(only.skuId, 0x21);
  EXPECT_EQ(only.nameSpace.Data1, 0x9D5A5B8Eu);
  EXPECT_EQ(only.nameSpace.Data2, 0x3C44);
  EXPECT_EQ(only.nameSpace.Data3, 0x4B8F);
  // Data4 is a byte array, so its bytes keep the order of the GUID's text.
  const std::vector<uint8_t> tail(only.nameSpace.Data4, only.nameSpace.Data4 + 8);
  EXPECT_EQ(tail, (std::vector<uint8_t>{0x9E, 0x2A, 0x6F, 0x1C, 0x0B, 0x7D, 0x2E, 0x41}));

  EXPECT_EQ(parsed.table.skuTables[1].matchType, static_cast<uint32_t>(SKU_MATCH_ALL));
  EXPECT_EQ(parsed.table.skuTables[1].nameSpace.Data1, 0x4E7C2B90u);
  EXPECT_EQ(parsed.table.skuTables[2].matchType, 3u);
  EXPECT_EQ(parsed.table.skuTables[2].skuId, 0xFFFF);
}

}  // namespace
}  // namespace zelk::defaults::test
