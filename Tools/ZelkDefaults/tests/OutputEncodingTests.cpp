/** @file
  Output that every reader can take whatever the input. Every JSON and SARIF
  document parses as UTF-8 JSON: file names that are not UTF-8 or that a URI
  must escape, standard input, and driver traces of characters beyond ASCII;
  the SARIF logs also hold what the SARIF 2.1.0 schema requires, and their
  artifact URIs name the table file. Text output shows every character for
  what it is: controls (C0, DEL, C1) and bidirectional controls from a table,
  a file name or the driver's trace are escaped, so that no text of a table
  can move, hide or recolour what the reader sees.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

constexpr const char *kNamespace = "9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41";

// A warning (empty-value, line 5) and an answer for `name` of `value`.
std::string TableOf(const std::string &name, const std::string &value) {
  return std::string("sku-tables:\n  - match: all\n    namespace: ") + kNamespace +
         "\n    attributes:\n      - {name: Empty, bytes: []}\n      - {name: " + name + ", value: " + value + "}\n";
}

// A text beyond ASCII, which the driver's ASCII trace prints as its low bytes.
const std::string kTable = TableOf("Mot", "\"gr\u00FC\u00DF \u00E9t\u00E9\"");

struct DocumentCase {
  const char *title;
  std::string fileName;                // of the table, in the scratch directory
  std::vector<std::string> arguments;  // "@" is the table: its full path, or its name run from its directory
  bool relative;
  bool sarif;
  std::string holds;  // in the document
};

void PrintTo(const DocumentCase &testCase, std::ostream *out) { *out << testCase.title; }

class DocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentTest, ParsesAsUtf8Json) {
  ScratchDirectory scratch;
  const DocumentCase &testCase = GetParam();
  const std::string path = scratch.Write(testCase.fileName, kTable);
  bool fromStandardInput = false;
  std::vector<std::string> arguments;
  for (const std::string &argument : testCase.arguments) {
    arguments.push_back(argument == "@" ? (testCase.relative ? testCase.fileName : path) : argument);
    fromStandardInput = fromStandardInput || argument == "-";
  }
  const std::string before = testCase.relative ? "cd " + Quote(scratch.Path("")) + " && " : "";
  const ToolRun run = RunTool(arguments, before, (fromStandardInput ? "<" + Quote(path) : "") + " 2>/dev/null");
  EXPECT_TRUE(run.status == 0 || run.status == 1) << run.output;
  EXPECT_EQ(JsonProblems(run.output, testCase.sarif), "") << run.output;
  EXPECT_NE(run.output.find(testCase.holds), std::string::npos) << run.output;
}

const std::string kNotUtf8 = "t\xFF\xFE\xC3(.yaml";
const std::string kUriHostile = "a b#c%d?e[f].yaml";

INSTANTIATE_TEST_SUITE_P(
    Outputs, DocumentTest,
    ::testing::Values(
        DocumentCase{"CheckJsonFileNotUtf8", kNotUtf8, {"check", "@", "--format", "json"}, false, false,
                     "t\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD(.yaml"},
        DocumentCase{"SarifFileNotUtf8", kNotUtf8, {"check", "@", "--format", "sarif"}, false, true,
                     "t%FF%FE%C3%28.yaml"},
        DocumentCase{"SarifRelativeNameThatAUriEscapes", kUriHostile, {"check", "@", "--format", "sarif"}, true, true,
                     "\"uri\": \"a%20b%23c%25d%3Fe%5Bf%5D.yaml\", \"uriBaseId\": \"%SRCROOT%\""},
        DocumentCase{"SarifAbsoluteNameThatAUriEscapes", kUriHostile, {"check", "@", "--format", "sarif"}, false, true,
                     "a%20b%23c%25d%3Fe%5Bf%5D.yaml\""},
        DocumentCase{"SarifStandardInput", "t.yaml", {"check", "-", "--format", "sarif"}, false, true,
                     "\"artifactLocation\": {\"description\": {\"text\": \"standard input\"}}"},
        DocumentCase{"QueryTraceBeyondAscii",
                     "t.yaml",
                     {"query", "@", "--namespace", kNamespace, "--name", "Mot", "--sku", "1", "--trace", "--format",
                      "json"},
                     false,
                     false,
                     "gr\u00FC\u00DF \u00E9t\u00E9"},
        DocumentCase{"QueryFileNotUtf8",
                     kNotUtf8,
                     {"query", "@", "--namespace", kNamespace, "--name", "Mot", "--sku", "1", "--format", "json"},
                     false,
                     false,
                     "\"findings\": ["},
        DocumentCase{"ReportFileNotUtf8", kNotUtf8, {"report", "@", "--sku", "1", "--format", "json"}, false, false,
                     "\"answers\": ["},
        DocumentCase{"DiffFilesNotUtf8", kNotUtf8, {"diff", "@", "-", "--format", "json"}, false, false,
                     "\"equal\": true"}),
    [](const ::testing::TestParamInfo<DocumentCase> &info) { return info.param.title; });

// U+202E (right-to-left override), U+0085 (next line, C1) and U+009B (the C1
// control sequence introducer) in a value, and a warning (empty-value).
const std::string kHiddenTable = TableOf("Hidden", "\"a\\u202Eb\\x85c\\x9Bd\"");

struct TextCase {
  const char *title;
  std::string fileName;
  std::vector<std::string> arguments;  // "@" is the table's path
  std::string holds;
  std::string table = kHiddenTable;
};

void PrintTo(const TextCase &testCase, std::ostream *out) { *out << testCase.title; }

class TerminalTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TerminalTextTest, EscapesWhatATerminalHides) {
  ScratchDirectory scratch;
  const std::string path = scratch.Write(GetParam().fileName, GetParam().table);
  std::vector<std::string> arguments;
  for (const std::string &argument : GetParam().arguments) {
    arguments.push_back(argument == "@" ? path : argument);
  }
  const ToolRun run = RunTool(arguments);
  EXPECT_NE(run.output.find(GetParam().holds), std::string::npos) << run.output;
  for (const char *hidden : {"\xE2\x80\xAE", "\xC2\x85", "\xC2\x9B", "\x9B", "\x85", "\n.yaml", "\x1B", "\xE2\x80\x8B"}) {
    EXPECT_EQ(run.output.find(hidden), std::string::npos) << run.output;
  }
}

std::vector<TextCase> TextCases() {
  std::vector<TextCase> cases = {
      {"QueryValue", "t.yaml", {"query", "@", "--namespace", kNamespace, "--name", "Hidden", "--sku", "1"},
       "\"a\\u202Eb\\u0085c\\u009Bd\""},
      {"ReportValue", "t.yaml", {"report", "@", "--sku", "1"}, "\"a\\u202Eb\\u0085c\\u009Bd\""},
      {"KeyQuotedByAFinding", "t.yaml", {"check", "@"}, "unknown key `a\\u202Eb\\u0085`",
       "sku-tables: []\n\"a\\u202Eb\\x85\": 1\n"},
      {"FileNameOfAFinding", "a\nb\xC2\x85\xE2\x80\xAE.yaml", {"check", "@"}, "a\\x0Ab\\u0085\\u202E.yaml:5:"},
      {"FileNameOfADiff", "a\nb\xC2\x85.yaml", {"diff", "@", "@"}, "the tables give the same answers"},
      // Every message on standard error that quotes an argument or a name.
      {"EmitCOutputIsTheTable", "t\x1B[31m\xE2\x80\xAE.c", {"emit-c", "@", "-o", "@"}, "t\\x1B[31m\\u202E.c"},
      {"EmitCOutputCannotBeWritten", "t.yaml", {"emit-c", "@", "-o", "/nonexistent\x1B[2J/T.c"},
       "/nonexistent\\x1B[2J/T.c"},
      {"EmitCHookStem", "t.yaml", {"emit-c", "@", "--hook", "-o", "Bad\x1B[31m-Lib.c"}, "Bad\\x1B[31m-Lib"},
      {"EmitCHeaderComment", "t.yaml", {"emit-c", "@", "--header-comment", "/nonexistent\x1B[31m"},
       "/nonexistent\\x1B[31m"},
      {"QuerySku", "t.yaml", {"query", "@", "--namespace", kNamespace, "--name", "Hidden", "--sku", "\x1B[31m"},
       "`\\x1B[31m`"},
      {"QuerySkuWithAZeroWidthSpace", "t.yaml",
       {"query", "@", "--namespace", kNamespace, "--name", "Hidden", "--sku", "1\xE2\x80\x8B"}, "`1\\u200B`"},
      {"QueryNamespace", "t.yaml", {"query", "@", "--namespace", "\x1B[31m", "--name", "Hidden", "--sku", "1"},
       "\\x1B[31m"},
      {"ReportSku", "t.yaml", {"report", "@", "--sku", "\x1B[31m"}, "`\\x1B[31m`"},
      {"CheckFormat", "t.yaml", {"check", "@", "--format", "\x1B[31m"}, "\\x1B[31m"},
      {"CheckSuppress", "t.yaml", {"check", "@", "--suppress", "\x1B[31m"}, "\\x1B[31m"},
      {"UnknownCommand", "t.yaml", {"\x1B[31m", "@"}, "\\x1B[31m"}};
#if !defined(MDEPKG_NDEBUG)
  // Only a driver that traces prints the value in its trace.
  cases.push_back(TextCase{"TraceOfTheValue", "t.yaml",
                           {"query", "@", "--namespace", kNamespace, "--name", "Hidden", "--sku", "1", "--trace"},
                           "a.b\\u0085c\\u009Bd"});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, TerminalTextTest, ::testing::ValuesIn(TextCases()),
    [](const ::testing::TestParamInfo<TextCase> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
