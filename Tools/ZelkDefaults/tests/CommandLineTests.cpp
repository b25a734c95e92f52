// The tool as a build or an integrator runs it: subcommands, help, argument
// errors and exit statuses.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

// Runs the tool once per table row and holds its exit status and a fragment of its output to what
// the row expects. Rows come from two places: a generated list that repeats each command with its
// options in different orders, and a written list of help, findings, queries and argument errors.
// Both feed the same parameterized test body, so a new behaviour usually needs only a new row. The
// expected texts are tied to the sample tables, so an edit to those tables can change what rows
// must say.
struct CommandCase {
  const char *title;
  std::vector<std::string> arguments;
  int status;
  // Matched as a substring anywhere in the output, so an empty text would match every run and
  // check nothing.
  std::string outputHolds;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the title for a failing
// row instead of its raw bytes.
void PrintTo(const CommandCase &testCase, std::ostream *out) { *out << testCase.title; }

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, ExitsWithItsStatusAndSaysWhy) {
  const ToolRun run = RunTool(GetParam().arguments);
  // Both checks are EXPECT, so a wrong status does not hide a wrong message; each failure prints
  // the whole output.
  EXPECT_EQ(run.status, GetParam().status) << run.output;
  EXPECT_NE(run.output.find(GetParam().outputHolds), std::string::npos) << run.output;
}

// The QueryUnlistedProduct row differs from this name only in its last letter, which moves the
// answer from the product override to SKU table 1.
const std::string kListedProduct = "Ondrix shelf K21 A";

// One rule for every command: options and the table's file in any order,
// --suppress taking one ID each time it is given; and a SKU read as its value,
// whatever zeros lead it.
std::vector<CommandCase> OrderCases() {
  const std::vector<std::string> query = {"--namespace", kSetupNamespace, "--name", "Turbo", "--sku", "2"};
  std::vector<CommandCase> cases;
  struct Command {
    const char *name;
    std::vector<std::string> before;  // the command and what comes before the file
    std::vector<std::string> after;
    const char *holds;
  };
  // Diff has the sample table in its leading arguments and gets it again as the file, so it
  // compares the table with itself and must find the same answers.
  const Command commands[] = {
      {"Check", {"check"}, {}, "no findings"},
      {"Query", {"query"}, query, "SKU 0x2: Success"},
      {"Report", {"report"}, {"--sku", "0"}, "SKU 0x0, no product name"},
      {"Diff", {"diff", kSampleTable}, {}, "the same answers"},
      {"EmitC", {"emit-c"}, {}, "@file"},
  };
  // Five commands in two orders give cases 0 to 9; the three SKU spellings below are cases 10 to
  // 12.
  for (const Command &command : commands) {
    std::vector<std::string> suppressFirst = command.before;
    // Position 1 is just after the subcommand, so `before` must never be empty. Diff becomes `diff
    // --suppress empty-value --suppress nul-in-text` and then its two files.
    suppressFirst.insert(suppressFirst.begin() + 1, {"--suppress", "empty-value", "--suppress", "nul-in-text"});
    suppressFirst.push_back(kSampleTable);
    suppressFirst.insert(suppressFirst.end(), command.after.begin(), command.after.end());
    cases.push_back({"", suppressFirst, 0, command.holds});
    std::vector<std::string> suppressLast = command.before;
    suppressLast.push_back(kSampleTable);
    suppressLast.insert(suppressLast.end(), command.after.begin(), command.after.end());
    suppressLast.insert(suppressLast.end(), {"--suppress", "empty-value"});
    cases.push_back({"", suppressLast, 0, command.holds});
  }
  // The SKU must stay the last argument, because the later spellings replace it through back().
  // Each case holds its own copy of the vector, so those changes leave earlier cases alone.
  std::vector<std::string> zeros = {"query", kSampleTable, "--namespace", kSetupNamespace, "--name", "Turbo",
                                    "--sku", "0x00000000000000002"};
  // The 18 bytes fit the eight characters of Disabled plus a terminator at two bytes each;
  // Enabled, with seven, gives 16.
  cases.push_back({"", zeros, 0, "SKU 0x2: Success, 18 bytes: \"Disabled\""});
  zeros.back() = "000000000000000000000002";
  cases.push_back({"", zeros, 0, "SKU 0x2: Success, 18 bytes: \"Disabled\""});
  // One past the largest SKU: cut to 16 bits it would become SKU 0, so the row demands an error
  // instead of an answer.
  zeros.back() = "0x10000";
  cases.push_back({"", zeros, 2, "--sku must be a number from 0 to 0xFFFF, not `0x10000`"});
  return cases;
}

// No name generator here: the titles are all empty, and GoogleTest needs unique, non-empty names,
// so these cases go by their index.
INSTANTIATE_TEST_SUITE_P(Orders, CommandLineTest, ::testing::ValuesIn(OrderCases()));

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLineTest,
    ::testing::Values(
        CommandCase{"Help", {"--help"}, 0, "emit-c"}, CommandCase{"CheckHelp", {"check", "--help"}, 0, "FILE"},
        CommandCase{"QueryHelp", {"query", "--help"}, 0, "--all-skus"},
        CommandCase{"EmitCHelp", {"emit-c", "--help"}, 0, "--hook"}, CommandCase{"NoSubcommand", {}, 2, "subcommand"},
        CommandCase{"UnknownSubcommand", {"lint", kSampleTable}, 2,
                    "error: unknown command `lint`; the commands are check, query, report, diff, emit-c, verify"},
        CommandCase{"DiffHelp", {"diff", "--help"}, 0, "(- for standard input, if A is not)"},
        CommandCase{"DiffOfStandardInputTwice", {"diff", "-", "-"}, 2, "standard input can be read only once"},
        CommandCase{"CheckClean", {"check", kSampleTable}, 0, ": no findings ("},
        CommandCase{"CheckWarnings", {"check", kOddTable}, 1, "0 errors, 4 warnings"},
        CommandCase{"CheckUnreadable", {"check", "/nonexistent.yaml"}, 2, "cannot read the file"},
        CommandCase{"QueryOverride",
                    {"query", kSampleTable, "--namespace", kSetupNamespace, "--name", "CECriticalSEL", "--sku", "2",
                     "--product", kListedProduct},
                    0,
                    "SKU 0x2: Success, 16 bytes: \"Enabled\", from the product override"},
        CommandCase{"QueryUnlistedProduct",
                    {"query", kSampleTable, "--namespace", kSetupNamespace, "--name", "CECriticalSEL", "--sku", "2",
                     "--product", "Ondrix shelf K21 C"},
                    0,
                    "SKU 0x2: Success, 18 bytes: \"Disabled\", from SKU table 1 (all)"},
        CommandCase{"QueryAllSkus",
                    {"query", kSampleTable, "--namespace", kSetupNamespace, "--name", "Turbo", "--all-skus"},
                    0,
                    "SKU 0x2: Success, 18 bytes: \"Disabled\", from SKU table 0 (only SKU 0x2), attribute on line 18\n"
                    "SKU 0x0 (named by no SKU table): Success, 16 bytes: \"Enabled\", from SKU table 1 (all), "
                    "attribute on line 24\n"},
        CommandCase{"QueryNotFound",
                    {"query", kSampleTable, "--namespace", kServerManagementNamespace, "--name", "NoSuchAttribute",
                     "--sku", "1"},
                    1,
                    "SKU 0x1: Not Found"},
        CommandCase{"QueryNeedsASku",
                    {"query", kSampleTable, "--namespace", kServerManagementNamespace, "--name", "CECriticalSEL"},
                    2,
                    "give --sku N or --all-skus"},
        CommandCase{
            "QuerySkuBeyond16Bits",
            {"query", kSampleTable, "--namespace", kServerManagementNamespace, "--name", "A", "--sku", "0x10000"},
            2,
            "--sku must be a number from 0 to 0xFFFF, not `0x10000`"},
        CommandCase{"QuerySkuAndAllSkus",
                    {"query", kSampleTable, "--namespace", kServerManagementNamespace, "--name", "A", "--sku", "1",
                     "--all-skus"},
                    2,
                    "excludes"},
        CommandCase{"QueryWithoutName",
                    {"query", kSampleTable, "--namespace", kServerManagementNamespace, "--sku", "1"},
                    2,
                    "--name"},
        CommandCase{"EmitCToStdout",
                    {"emit-c", kSampleTable},
                    0,
                    "// Generated by zelk-defaults emit-c from "
                    "SampleTable.yaml"},
        CommandCase{"EmitCBadSymbol", {"emit-c", kSampleTable, "--name", "2nd"}, 2, "--name must be a C identifier"}),
    [](const ::testing::TestParamInfo<CommandCase> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
