// The tool as a build or an integrator runs it: subcommands, help, argument
// errors and exit statuses.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

// Runs the built command-line tool once per table row and checks its exit status and a fragment of
// its output. A row's arguments go to RunTool, which quotes them with Quote, runs the command
// through a shell and returns a ToolRun for the parameterized test to compare with the row. Rows
// share no mutable state here, so their order does not matter. A status of -1 means that the pipe
// could not be opened or the shell did not exit normally.
struct ToolRun {
  int status;
  std::string output;  // stdout and stderr together
};

// Inside single quotes the shell expands nothing, so only a quote itself needs care: it closes the
// string, adds an escaped quote and reopens it. `it's` becomes `'it'\''s'`, and an empty argument
// becomes `''`, which still counts as an argument.
std::string Quote(const std::string &argument) {
  std::string quoted = "'";
  for (char c : argument) {
    quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

ToolRun RunTool(const std::vector<std::string> &arguments) {
  std::string command = Quote(ZELK_DEFAULTS_TOOL);
  for (const std::string &argument : arguments) {
    command += " " + Quote(argument);
  }
  // Left unquoted so that the shell acts on it; popen captures stdout alone, and error messages
  // would otherwise miss the output checks.
  command += " 2>&1";
  ToolRun run{-1, ""};
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  // Reads to the end before pclose, so the tool can't stall on a full pipe or be cut off while
  // writing.
  for (size_t read; (read = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
    run.output.append(buffer, read);
  }
  const int waitStatus = pclose(pipe);
  // pclose returns a wait status, which must be decoded. A shell that can't find the tool exits
  // normally with 127, not -1.
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  return run;
}

struct CommandCase {
  const char *title;
  std::vector<std::string> arguments;
  int status;
  // Matched as a substring anywhere in the output, so an empty string would always pass.
  std::string outputHolds;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase.
void PrintTo(const CommandCase &testCase, std::ostream *out) { *out << testCase.title; }

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, ExitsWithItsStatusAndSaysWhy) {
  const ToolRun run = RunTool(GetParam().arguments);
  EXPECT_EQ(run.status, GetParam().status) << run.output;
  EXPECT_NE(run.output.find(GetParam().outputHolds), std::string::npos) << run.output;
}

// The spaces make this one argument only through Quote. The override row uses it; the same query
// with `K21 C` falls back to the SKU table.
const std::string kListedProduct = "Ondrix shelf K21 A";

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLineTest,
    ::testing::Values(
        CommandCase{"Help", {"--help"}, 0, "emit-c"}, CommandCase{"CheckHelp", {"check", "--help"}, 0, "FILE"},
        CommandCase{"QueryHelp", {"query", "--help"}, 0, "--all-skus"},
        CommandCase{"EmitCHelp", {"emit-c", "--help"}, 0, "--hook"}, CommandCase{"NoSubcommand", {}, 2, "subcommand"},
        CommandCase{"UnknownSubcommand", {"lint", kSampleTable}, 2, "A subcommand is required"},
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
