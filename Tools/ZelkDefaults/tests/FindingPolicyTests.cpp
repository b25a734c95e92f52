/** @file
  What the command line and the table ask of findings, and the forms they
  come in: --werror, --quiet, suppression by ID on the command line and
  beside an entry, JSON and SARIF, and a table on standard input.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

// One warning (empty-value, line 6) in an attribute, and one more
// (shadowed-by-all, line 10) in the second SKU table.
const std::string kWarnedTable =
    "sku-tables:\n"
    "  - match: all\n"
    "    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
    "    attributes:\n"
    "      - name: A\n"
    "        bytes: []\n"
    "  - match: all\n"
    "    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
    "    attributes:\n"
    "      - name: A\n"
    "        value: x\n";

// Gives kWarnedTable with the first occurrence of `from` replaced; kWarnedTable itself stays as it
// is. As both SKU tables start with the same lines, text meant for the second one must run on to
// something that only it holds. SuppressedBesideTheSkuTable therefore passes everything from `-
// match: all` to `value: x`: a shorter piece that ended at `- name: A` would match the first SKU
// table instead.
std::string With(const std::string &from, const std::string &to) {
  std::string table = kWarnedTable;
  // `from` must be in the table exactly, indentation and line ends included. Otherwise find gives
  // npos and replace throws std::out_of_range, so a case cannot quietly run on an unchanged table.
  table.replace(table.find(from), from.size(), to);
  return table;
}

// One run of the tool: the table it reads, the command line, and the exit status and output it
// must give. The fields are filled by position in the list below, so a new field belongs at the
// end or every case has to change.
struct PolicyCase {
  // Also the last part of the test's name, through the lambda that ends the instantiation.
  // GoogleTest takes only letters, digits and underscores there, and no two cases may share a
  // title.
  const char *title;
  // Its line breaks and indentation count: the expected output gives lines and columns, both
  // counted from 1. In `        bytes: []` the eight spaces and `bytes: ` fill columns 1 to 15, so
  // the finding on `[` is at column 16.
  std::string yaml;
  std::vector<std::string> arguments;  // FILE stands for the table's path
  // For `check`, 0 means that no finding is left, 1 that only warnings are, and 2 that there is an
  // error, which a warning raised by --werror counts as. --quiet hides warnings without changing
  // the status: Quiet expects an empty output and still 1.
  int status;
  std::string output;  // the whole output, FILE standing for the path
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PolicyCase. Without it a failure would show the parameter as a dump of its bytes.
void PrintTo(const PolicyCase &testCase, std::ostream *out) { *out << testCase.title; }

// Holds no state: each case writes its own table and starts the tool anew in the test's body, so
// the cases can run in any order or alone.
class PolicyTest : public ::testing::TestWithParam<PolicyCase> {};

// Puts the real path in for FILE, runs the tool, then puts FILE back in for the path, so that the
// expected texts need not know where the scratch directory is.
TEST_P(PolicyTest, ReportsWhatIsAskedInTheFormAsked) {
  ScratchDirectory scratch;
  const std::string path = scratch.Write("table.yaml", GetParam().yaml);
  // A copy, because GetParam returns a const reference and the loop below rewrites the arguments
  // in place.
  std::vector<std::string> arguments = GetParam().arguments;
  bool fromStandardInput = false;
  for (std::string &argument : arguments) {
    // Only an argument that is FILE and nothing else is replaced; one that merely contains the
    // word goes to the tool as written.
    argument = argument == "FILE" ? path : argument;
    // With `-` the tool is not told the path, so its findings begin with `<stdin>` and the
    // replacement of the path further down has nothing to do.
    fromStandardInput = fromStandardInput || argument == "-";
  }
  // The last argument is shell text that feeds the table to standard input. The path is quoted
  // there because the shell would otherwise split or expand it.
  ToolRun run = RunTool(arguments, "", fromStandardInput ? "<" + Quote(path) : "");
  // Looks at each argument with the one after it. The bound is written `i + 1 < size()` because
  // `size() - 1` would wrap round on an empty list. In the Json case i = 2 finds `--format` and
  // arguments[3] is `json`.
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "--format" && arguments[i + 1] != "text") {
      // Checked before the path is replaced, so that the document is parsed just as the tool wrote
      // it. An empty string means that no problem was found.
      EXPECT_EQ(JsonProblems(run.output, arguments[i + 1] == "sarif"), "");
    }
  }
  for (size_t at = run.output.find(path); at != std::string::npos; at = run.output.find(path)) {
    run.output.replace(at, path.size(), "FILE");
  }
  // EXPECT rather than ASSERT, so that a wrong status does not keep the output from being compared
  // and shown as well.
  EXPECT_EQ(run.status, GetParam().status);
  // The whole text is compared, so an extra line fails too: EmitCWerrorWritesNothing allows the
  // error and no generated C after it. Any change to the wording of a message has to be made here
  // as well.
  EXPECT_EQ(run.output, GetParam().output);
}

// In the order of the table's lines, 6 before 10. The last line end is part of the text, as Plain
// appends the summary line directly to it.
const std::string kBothWarnings =
    "FILE:6:16: warning: the value has no bytes: the driver asks the pool for a buffer of 0 bytes, and the "
    "firmware's pool decides whether the lookup succeeds [empty-value]\n"
    "FILE:10:15: warning: attribute \"A\" is never answered: SKU table 0 (all, line 2) answers it first for every "
    "SKU [shadowed-by-all]\n";

INSTANTIATE_TEST_SUITE_P(
    Findings, PolicyTest,
    ::testing::Values(
        PolicyCase{"Plain", kWarnedTable, {"check", "FILE"}, 1, kBothWarnings + "FILE: 0 errors, 2 warnings\n"},
        PolicyCase{"Werror",
                   kWarnedTable,
                   {"check", "FILE", "--werror"},
                   2,
                   "FILE:6:16: error: the value has no bytes: the driver asks the pool for a buffer of 0 bytes, and "
                   "the firmware's pool decides whether the lookup succeeds [empty-value]\n"
                   "FILE:10:15: error: attribute \"A\" is never answered: SKU table 0 (all, line 2) answers it first "
                   "for every SKU [shadowed-by-all]\nFILE: 2 errors, 0 warnings\n"},
        PolicyCase{"Quiet", kWarnedTable, {"check", "FILE", "--quiet"}, 1, ""},
        PolicyCase{"SuppressedOnTheCommandLine",
                   kWarnedTable,
                   {"check", "FILE", "--suppress", "empty-value", "--suppress", "shadowed-by-all"},
                   0,
                   "FILE: no findings (2 SKU tables, 2 attributes)\n"},
        PolicyCase{"SuppressedBesideTheAttribute",
                   With("        bytes: []\n", "        bytes: []\n        suppress: empty-value\n"),
                   {"check", "FILE"},
                   1,
                   "FILE:11:15: warning: attribute \"A\" is never answered: SKU table 0 (all, line 2) answers it "
                   "first for every SKU [shadowed-by-all]\nFILE: 0 errors, 1 warning\n"},
        PolicyCase{
            "SuppressedBesideTheSkuTable",
            With("  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes:\n"
                 "      - name: A\n        value: x\n",
                 "  - match: all\n    suppress: [shadowed-by-all]\n"
                 "    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes:\n"
                 "      - name: A\n        value: x\n"),
            {"check", "FILE"},
            1,
            "FILE:6:16: warning: the value has no bytes: the driver asks the pool for a buffer of 0 bytes, "
            "and the firmware's pool decides whether the lookup succeeds [empty-value]\nFILE: 0 errors, 1 warning\n"},
        PolicyCase{
            "SuppressionOfAnotherKindKeepsTheWarning",
            With("        bytes: []\n", "        bytes: []\n        suppress: nul-in-text\n"),
            {"check", "FILE", "--suppress", "shadowed-by-all"},
            1,
            "FILE:6:16: warning: the value has no bytes: the driver asks the pool for a buffer of 0 bytes, "
            "and the firmware's pool decides whether the lookup succeeds [empty-value]\nFILE: 0 errors, 1 warning\n"},
        PolicyCase{"UnknownIdInTheTable",
                   With("        bytes: []\n", "        bytes: []\n        suppress: emptyvalue\n"),
                   {"check", "FILE", "--quiet"},
                   2,
                   "FILE:7:19: error: `suppress` takes the IDs of warnings (shadowed-in-table, shadowed-by-all, "
                   "shadowed-for-sku, near-miss-name, match-type-never-applies, empty-sku-table, empty-table, "
                   "version-not-1, sku-without-effect, empty-value, nul-in-text, value-looks-typed, octal-looking-number), not "
                   "`emptyvalue`\n"},
        // An alias repeats the part of the file it names, with its own
        // `suppress:`, in the place of the alias, where the enclosing SKU
        // table's `suppress:` reaches it.
        PolicyCase{"SuppressedInAnAttributeThatAnAliasRepeatsAhead",
                   "sku-tables:\n"
                   "  - match: all\n    namespace: &ns 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes:\n"
                   "      - &a {name: A, bytes: [], suppress: empty-value}\n"
                   "  - match: only\n    sku: 2\n    namespace: *ns\n    attributes:\n"
                   "      - {name: B, bytes: [], suppress: empty-value}\n      - *a\n"
                   "      - {name: C, bytes: [], suppress: empty-value}\n",
                   {"check", "FILE"},
                   1,
                   "FILE:11:9: warning: attribute \"A\" is never answered: for SKU 0x2, the only SKU this table "
                   "serves, SKU table 0 (all, line 2) answers it first [shadowed-for-sku]\nFILE: 0 errors, 1 "
                   "warning\n"},
        PolicyCase{"SuppressedInASkuTableWhoseAttributesAreAnAlias",
                   "sku-tables:\n"
                   "  - match: all\n    namespace: &ns 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
                   "    attributes: &list\n      - {name: A, value: x}\n"
                   "  - match: all\n    suppress: shadowed-by-all\n    namespace: *ns\n    attributes: *list\n"
                   "  - match: all\n    namespace: *ns\n    attributes: *list\n",
                   {"check", "FILE"},
                   1,
                   "FILE:12:17: warning: attribute \"A\" is never answered: SKU table 0 (all, line 2) answers it "
                   "first for every SKU [shadowed-by-all]\nFILE: 0 errors, 1 warning\n"},
        PolicyCase{"StandardInput",
                   kWarnedTable,
                   {"check", "-", "--suppress", "shadowed-by-all"},
                   1,
                   "<stdin>:6:16: warning: the value has no bytes: the driver asks the pool for a buffer of 0 bytes, "
                   "and the firmware's pool decides whether the lookup succeeds [empty-value]\n<stdin>: 0 errors, 1 "
                   "warning\n"},
        PolicyCase{"Json",
                   kWarnedTable,
                   {"check", "FILE", "--format", "json", "--suppress", "shadowed-by-all"},
                   1,
                   "{\n  \"file\": \"FILE\",\n  \"errors\": 0,\n  \"warnings\": 1,\n  \"errorLimitReached\": false,\n  \"skuTables\": 2,\n"
                   "  \"attributes\": 2,\n  \"findings\": [\n    {\"file\": \"FILE\", \"line\": 6, \"column\": 16, "
                   "\"severity\": \"warning\", \"id\": \"empty-value\", \"message\": \"the value has no bytes: the "
                   "driver asks the pool for a buffer of 0 bytes, and the firmware's pool decides whether the lookup "
                   "succeeds\"}\n  ]\n}\n"},
        PolicyCase{"Sarif",
                   kWarnedTable,
                   {"check", "FILE", "--format", "sarif", "--suppress", "empty-value"},
                   1,
                   "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n"
                   "  \"runs\": [{\n    \"tool\": {\"driver\": {\"name\": \"zelk-defaults\", \"version\": \"" +
                       std::string(ZELK_DEFAULTS_VERSION) +
                       "\", \"rules\": [\n      {\"id\": \"shadowed-by-all\", \"shortDescription\": {\"text\": \"an "
                       "attribute that an earlier `all` table answers first for every SKU\"}}]}},\n"
                       "    \"columnKind\": \"unicodeCodePoints\",\n"
                       "    \"properties\": {\"errors\": 0, \"warnings\": 1, \"errorLimitReached\": false},\n"
                       "    \"results\": [\n      {\"ruleId\": \"shadowed-by-all\", \"level\": \"warning\", "
                       "\"message\": {\"text\": \"attribute \\\"A\\\" is never answered: SKU table 0 (all, line 2) "
                       "answers it first for every SKU\"}, \"locations\": [{\"physicalLocation\": "
                       "{\"artifactLocation\": {\"uri\": \"file://FILE\"}, \"region\": {\"startLine\": 10, "
                       "\"startColumn\": 15}}}]}\n    ]\n  }]\n}\n"},
        PolicyCase{"JsonQuiet",
                   kWarnedTable,
                   {"check", "FILE", "--format", "json", "--quiet"},
                   1,
                   "{\n  \"file\": \"FILE\",\n  \"errors\": 0,\n  \"warnings\": 2,\n  \"errorLimitReached\": false,\n  \"skuTables\": 2,\n"
                   "  \"attributes\": 2,\n  \"findings\": []\n}\n"},
        PolicyCase{"SarifQuiet",
                   kWarnedTable,
                   {"check", "FILE", "--format", "sarif", "--quiet"},
                   1,
                   "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n"
                   "  \"runs\": [{\n    \"tool\": {\"driver\": {\"name\": \"zelk-defaults\", \"version\": \"" +
                       std::string(ZELK_DEFAULTS_VERSION) +
                       "\", \"rules\": []}},\n    \"columnKind\": \"unicodeCodePoints\",\n    \"properties\": {\"errors\": 0, "
                       "\"warnings\": 2, \"errorLimitReached\": false},\n    \"results\": []\n  }]\n}\n"},
        PolicyCase{"EmitCWerrorWritesNothing",
                   kWarnedTable,
                   {"emit-c", "FILE", "--werror", "--quiet", "--suppress", "shadowed-by-all"},
                   2,
                   "FILE:6:16: error: the value has no bytes: the driver asks the pool for a buffer of 0 bytes, and "
                   "the firmware's pool decides whether the lookup succeeds [empty-value]\n"},
        PolicyCase{
            "QueryJson",
            With("bytes: []", "bytes: [7]"),
            {"query", "FILE", "--namespace", "9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41", "--name", "A", "--sku", "3",
             "--format", "json", "--quiet"},
            0,
            "{\n  \"file\": \"FILE\",\n  \"namespace\": \"9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\",\n"
            "  \"name\": \"A\",\n  \"product\": null,\n  \"answers\": [\n    {\"sku\": \"0x3\", "
            "\"namedByASkuTable\": false, \"status\": \"Success\", \"size\": 1, \"value\": {\"hex\": \"07\"}, "
            "\"source\": {\"kind\": \"sku-table\", \"skuTable\": 0, \"match\": \"all\", \"line\": 5}}\n  ],\n"
            "  \"findings\": []\n}\n"}),
    [](const ::testing::TestParamInfo<PolicyCase> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
