/** @file
  emit-c's pair of files under the runs and signals of a build: two runs that
  write the same -o leave the source and its companion of one run, never a
  mix, and a run ended by a signal leaves no file written aside.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

// A table of `attributes` attributes, large enough that writing it takes a
// while.
std::string LargeTable(int attributes) {
  std::string table = "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
                      "    attributes:\n";
  for (int i = 0; i < attributes; ++i) {
    table += "      - {name: Setting" + std::to_string(i) + ", value: Enabled}\n";
  }
  return table;
}

TEST(ConcurrentRunsTest, LeaveTheFilesOfOneRun) {
  ScratchDirectory scratch;
  const std::string tool = Quote(ZELK_DEFAULTS_TOOL);
  const std::string table = LargeTable(500);
  const std::string first = scratch.Write("First.yaml", table);
  const std::string second = scratch.Write("Second.yaml", table);
  const std::string output = Quote(scratch.Path("Table.c"));
  // Each round: both runs at once, then which table each file names.
  const ToolRun run = RunShell("for round in $(seq 1 60); do " + tool + " emit-c " + Quote(first) + " -o " + output +
                               " & " + tool + " emit-c " + Quote(second) + " -o " + output +
                               " & wait; source=$(head -n 1 " + output + " | grep -o '[A-Za-z]*\\.yaml'); header=$(head "
                               "-n 1 " + Quote(scratch.Path("Table.h")) +
                               " | grep -o '[A-Za-z]*\\.yaml'); [ \"$source\" = \"$header\" ] || echo \"round "
                               "$round: $source beside $header\"; done");
  EXPECT_EQ(run.output, "");
}

struct SignalCase {
  const char *title;
  const char *signalName;
};

void PrintTo(const SignalCase &testCase, std::ostream *out) { *out << testCase.title; }

class InterruptTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(InterruptTest, LeavesNoFileAside) {
  ScratchDirectory scratch;
  const std::string table = scratch.Write("Large.yaml", LargeTable(60000));
  const std::string earlier = scratch.Write("Table.c", "earlier\n");
  // The signal comes as soon as the source is being written aside. The tool
  // runs in the foreground: a shell makes its background jobs ignore SIGINT
  // and SIGQUIT.
  const std::string pidFile = Quote(scratch.Path("pid"));
  const ToolRun run = RunShell("( for i in $(seq 1 2000); do ls " + Quote(scratch.Path("")) +
                               " | grep -q zelk- && break; sleep 0.005; done; kill -" + GetParam().signalName +
                               " $(cat " + pidFile + ") ) & sh -c 'echo $$ >" + pidFile + "; exec \"$0\" \"$@\"' " +
                               Quote(ZELK_DEFAULTS_TOOL) + " emit-c " + Quote(table) + " -o " + Quote(earlier) +
                               "; echo \"status $?\"; wait; rm " + pidFile);
  EXPECT_NE(run.output.find("status 1"), std::string::npos) << run.output;  // 128 + the signal's number
  for (const auto &entry : std::filesystem::directory_iterator(scratch.Path(""))) {
    EXPECT_EQ(entry.path().filename().string().find(".zelk-"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(ReadFile(earlier), "earlier\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest,
                         ::testing::Values(SignalCase{"Interrupt", "INT"}, SignalCase{"Terminate", "TERM"},
                                           SignalCase{"HangUp", "HUP"}, SignalCase{"Quit", "QUIT"}),
                         [](const ::testing::TestParamInfo<SignalCase> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
