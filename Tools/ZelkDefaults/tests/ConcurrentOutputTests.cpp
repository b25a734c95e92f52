/** @file
  emit-c's pair of files under the runs and signals of a build: two runs that
  write the same -o leave the source and its companion of one run, never a
  mix, a run ended by a signal leaves no file written aside, and a fault
  between the renames of the pair (the second name became a directory, a
  signal) leaves the files of one run: the earlier pair, or the new one.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

#include "OutputFiles.h"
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
                               " & wait; source=$(head -n 2 " + output + " | grep -o '[A-Za-z]*\\.yaml'); header=$(head "
                               "-n 2 " + Quote(scratch.Path("Table.h")) +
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

// What comes between the rename of the source and that of its companion.
enum class Fault { CompanionBecomesDirectory, Signal };

struct CommitCase {
  const char *title;
  bool earlierPair;  // an earlier Table.c and Table.h are there
  Fault fault;
  int signalNumber;
};

void PrintTo(const CommitCase &testCase, std::ostream *out) { *out << testCase.title; }

class CommitFaultTest : public ::testing::TestWithParam<CommitCase> {};

// Writes the new pair through one OutputFileSet with the fault injected
// after the first rename; the status of Commit, or -signal when the run
// ended by one.
int CommitWithFault(const ScratchDirectory &scratch, const CommitCase &testCase, std::string *messages) {
  const std::string source = scratch.Path("Table.c");
  const std::string companion = scratch.Path("Table.h");
  auto commit = [&](std::ostream &err) {
    OutputFileSet files;
    for (const std::string &path : {source, companion}) {
      std::ostream *out = files.Open(path, err);
      if (out == nullptr) {
        return false;
      }
      *out << "new " << std::filesystem::path(path).filename().string() << "\n";
    }
    files.AfterEachRename([&](size_t index) {
      if (index != 0) {
        return;
      }
      if (testCase.fault == Fault::Signal) {
        std::raise(testCase.signalNumber);
      } else {
        std::filesystem::remove(companion);
        std::filesystem::create_directory(companion);
        std::ofstream(companion + "/inside") << "keeps the directory from being replaced\n";
      }
    });
    return files.Commit(err);
  };
  if (testCase.fault != Fault::Signal) {
    std::ostringstream err;
    const bool ok = commit(err);
    *messages = err.str();
    return ok ? 1 : 0;
  }
  // A signal ends the run: in a child of its own.
  const pid_t child = fork();
  if (child == 0) {
    std::ostringstream err;
    _exit(commit(err) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

TEST_P(CommitFaultTest, LeavesThePairOfOneRun) {
  ScratchDirectory scratch;
  const CommitCase &testCase = GetParam();
  if (testCase.earlierPair) {
    scratch.Write("Table.c", "earlier Table.c\n");
    scratch.Write("Table.h", "earlier Table.h\n");
  }
  std::string messages;
  const int result = CommitWithFault(scratch, testCase, &messages);
  if (testCase.fault == Fault::Signal) {
    // The signal waits for the commit, and then ends the run.
    EXPECT_EQ(result, -testCase.signalNumber);
    EXPECT_EQ(ReadFile(scratch.Path("Table.c")), "new Table.c\n");
    EXPECT_EQ(ReadFile(scratch.Path("Table.h")), "new Table.h\n");
  } else {
    EXPECT_EQ(result, 0);
    EXPECT_NE(messages.find("Table.h: Is a directory"), std::string::npos) << messages;
    if (testCase.earlierPair) {
      EXPECT_NE(messages.find("Table.c is left as it was"), std::string::npos) << messages;
      EXPECT_EQ(ReadFile(scratch.Path("Table.c")), "earlier Table.c\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(scratch.Path("Table.c")));
    }
  }
  for (const auto &entry : std::filesystem::directory_iterator(scratch.Path(""))) {
    EXPECT_EQ(entry.path().filename().string().find(".zelk-"), std::string::npos) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CommitFaultTest,
    ::testing::Values(CommitCase{"CompanionBecomesDirectory", true, Fault::CompanionBecomesDirectory, 0},
                      CommitCase{"CompanionBecomesDirectoryOnFirstRun", false, Fault::CompanionBecomesDirectory, 0},
                      CommitCase{"Terminate", true, Fault::Signal, SIGTERM},
                      CommitCase{"Interrupt", true, Fault::Signal, SIGINT},
                      CommitCase{"HangUpOnFirstRun", false, Fault::Signal, SIGHUP}),
    [](const ::testing::TestParamInfo<CommitCase> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
