/** @file
  The tool under hostile inputs, options and outputs: nothing crashes it,
  every failure is a message and exit 2, no failed write goes unreported, and
  no file is destroyed, least of all the table it reads.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

struct FaultCase {
  const char *title;
  std::string before;  // shell text before the command
  std::vector<std::string> arguments;
  std::string after;  // shell text after it
  std::string outputHolds;
};

void PrintTo(const FaultCase &testCase, std::ostream *out) { *out << testCase.title; }

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, IsAMessageAndExit2) {
  const ToolRun run = RunTool(GetParam().arguments, GetParam().before, GetParam().after);
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find(GetParam().outputHolds), std::string::npos) << run.output;
}

const std::string kQueryArguments[] = {"--namespace", kSetupNamespace, "--name", "Turbo", "--all-skus"};

INSTANTIATE_TEST_SUITE_P(
    Crashes, FaultTest,
    ::testing::Values(
        FaultCase{"LongName", "", {"emit-c", kSampleTable, "--name", std::string(25000, 'a')}, "", "25000 characters"},
        FaultCase{"LongOutputName",
                  "",
                  {"emit-c", kSampleTable, "-o", "/tmp/" + std::string(25000, 'a') + ".c"},
                  "",
                  "File name too long"},
        FaultCase{"LongHookOutputName",
                  "",
                  {"emit-c", kSampleTable, "--hook", "-o", "/tmp/" + std::string(25000, 'a') + ".c"},
                  "",
                  "must be usable as a module name"},
        FaultCase{"Directory", "", {"check", "/tmp"}, "", "cannot read the file: Is a directory"},
        FaultCase{"NoSuchFileForQuery",
                  "",
                  {"query", "/nonexistent.yaml", "--namespace", kSetupNamespace, "--name", "A", "--sku", "1"},
                  "",
                  "cannot read the file: No such file or directory"}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return info.param.title; });

INSTANTIATE_TEST_SUITE_P(
    LostOutput, FaultTest,
    ::testing::Values(
        FaultCase{"CheckToAFullDevice", "", {"check", kSampleTable}, ">/dev/full", "No space left on device"},
        FaultCase{"EmitCToAFullDevice", "", {"emit-c", kSampleTable}, ">/dev/full", "No space left on device"},
        FaultCase{"QueryToAFullDevice",
                  "",
                  {"query", kSampleTable, kQueryArguments[0], kQueryArguments[1], kQueryArguments[2],
                   kQueryArguments[3], kQueryArguments[4]},
                  ">/dev/full",
                  "No space left on device"},
        // Far more than a buffer: the write fails long before the end.
        FaultCase{"EmitCOfALargeTableToAFullDevice",
                  "{ printf 'sku-tables:\\n  - match: all\\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\\n"
                  "    attributes:\\n'; seq 1 3000 | sed 's/.*/      - {name: A&, value: x}/'; } | ",
                  {"emit-c", "-"},
                  ">/dev/full",
                  "cannot write the standard output: No space left on device"},
        FaultCase{"EmitCToAClosedOutput", "", {"emit-c", kSampleTable}, ">&-", "Bad file descriptor"},
        FaultCase{"EmitCIntoNoDirectory",
                  "",
                  {"emit-c", kSampleTable, "-o", "/nonexistent/Table.c"},
                  "",
                  "cannot write /nonexistent/Table.c: No such file or directory"},
        FaultCase{"EmitCOverADevice", "", {"emit-c", kSampleTable, "-o", "/dev/full"}, "", "is not a regular file"},
        FaultCase{"EmitCToAnEmptyName", "", {"emit-c", kSampleTable, "-o", ""}, "",
                  "error: -o must name a file (OUTPUT.c, or - for standard output), not an empty name"},
        FaultCase{"EmitCToADirectoryName", "", {"emit-c", kSampleTable, "-o", "/tmp/"}, "",
                  "error: -o must name a file (OUTPUT.c, or - for standard output), not the directory /tmp/"},
        FaultCase{"HeaderCommentIsADirectory", "", {"emit-c", kSampleTable, "--header-comment", "/tmp"}, "",
                  "error: cannot read --header-comment /tmp: Is a directory"}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return info.param.title; });

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELK_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

TEST(ExhaustedMemoryTest, IsAMessageAndExit2) {
#ifdef ZELK_UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  // A 300 MB text on standard input, under a 256 MiB address-space limit.
  const ToolRun run = RunTool({"check", "-"}, "ulimit -v 262144; head -c 300000000 /dev/zero | tr '\\0' a | ", "");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("out of memory"), std::string::npos) << run.output;
#endif
}

// A name as long as the file system allows is written, though the file
// written aside beside it could not take 12 more characters.
TEST(LongOutputNameTest, IsWrittenWhenTheFileSystemTakesIt) {
  ScratchDirectory scratch;
  const std::string stem(253, 'A');
  const ToolRun run = RunTool({"emit-c", kSampleTable, "-o", scratch.Path(stem + ".c")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(ReadFile(scratch.Path(stem + ".c")).find("@file"), std::string::npos);
  EXPECT_NE(ReadFile(scratch.Path(stem + ".h")).find("@file"), std::string::npos);
  for (const auto &entry : std::filesystem::directory_iterator(scratch.Path(""))) {
    EXPECT_EQ(entry.path().filename().string().find(".zelk-"), std::string::npos) << entry.path();
  }
}

// Shapes that once took far more memory than the file, each read under an
// address-space limit of 64 MiB: a SKU table's attributes are read one at a
// time, never held as one tree.
struct MemoryCase {
  const char *title;
  std::string attributes;  // the `attributes:` of one `all` table
  std::vector<std::string> command;
};

void PrintTo(const MemoryCase &testCase, std::ostream *out) { *out << testCase.title; }

class MemoryBoundTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryBoundTest, StaysWithinTheLimit) {
#ifdef ZELK_UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  ScratchDirectory scratch;
  const std::string table = scratch.Write(
      "table.yaml", "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes:" +
                        GetParam().attributes);
  std::vector<std::string> arguments = GetParam().command;
  arguments.insert(arguments.begin() + 1, table);
  const ToolRun run = RunTool(arguments, "ulimit -v 65536; ", "> /dev/null");
  EXPECT_EQ(run.status, 0) << run.output;
#endif
}

std::vector<MemoryCase> MemoryCases() {
  // 40 attributes of 65,535 zero bytes each (7.9 MB), and one flow list of
  // 65,535 attributes (1.7 MB).
  std::string lists = "\n";
  std::string zeros;
  for (int i = 0; i < 65534; ++i) {
    zeros += "0, ";
  }
  for (int i = 0; i < 40; ++i) {
    lists += "      - name: A" + std::to_string(i) + "\n        bytes: [" + zeros + "0]\n";
  }
  std::string flow = " [";
  for (int i = 0; i < 65535; ++i) {
    flow += (i == 0 ? "" : ", ") + std::string("{name: A") + std::to_string(i) + ", value: V}";
  }
  flow += "]\n";
  return {{"CheckLongByteLists", lists, {"check"}},
          {"ReportLongByteLists", lists, {"report", "--sku", "0"}},
          {"CheckLongFlowList", flow, {"check"}},
          {"ReportLongFlowList", flow, {"report", "--sku", "0"}}};
}

INSTANTIATE_TEST_SUITE_P(Shapes, MemoryBoundTest, ::testing::ValuesIn(MemoryCases()),
                         [](const ::testing::TestParamInfo<MemoryCase> &info) { return info.param.title; });

// Outputs that would overwrite the table or each other, and a set of outputs
// of which one cannot be written: each is refused, and every file that was
// there before is left as it was.
struct OverwriteCase {
  const char *title;
  const char *table;  // the table's file name in the scratch directory
  std::vector<std::string> options;
  std::string outputHolds;
};

void PrintTo(const OverwriteCase &testCase, std::ostream *out) { *out << testCase.title; }

class OverwriteTest : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(OverwriteTest, RefusesAndLeavesEveryFileAsItWas) {
  ScratchDirectory scratch;
  const std::string sample = ReadFile(kSampleTable);
  const std::string table = scratch.Write(GetParam().table, sample);
  scratch.Write("Table.c", "// the earlier source\n");
  mkdir(scratch.Path("Blocked.h").c_str(), 0755);
  scratch.Write("Blocked.c", "// the earlier source\n");

  std::vector<std::string> arguments = {"emit-c", table};
  for (const std::string &option : GetParam().options) {
    arguments.push_back(option.find('/') == 0 ? option : (option[0] == '-' ? option : scratch.Path(option)));
  }
  const ToolRun run = RunTool(arguments);
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find(GetParam().outputHolds), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(table), sample);
  EXPECT_EQ(ReadFile(scratch.Path("Table.c")), "// the earlier source\n");
  EXPECT_EQ(ReadFile(scratch.Path("Blocked.c")), "// the earlier source\n");
  // Nothing written aside is left behind.
  size_t files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(scratch.Path(""))) {
    files += entry.path().string().find(".zelk-") == std::string::npos ? 1 : 100;
  }
  EXPECT_EQ(files, 4u);
}

INSTANTIATE_TEST_SUITE_P(
    DestroyedFiles, OverwriteTest,
    ::testing::Values(
        OverwriteCase{"OutputIsTheTable", "Table.yaml", {"-o", "Table.yaml"}, "would overwrite the table"},
        OverwriteCase{"HeaderIsTheTable", "Table.h", {"-o", "Table.c"}, "would overwrite the table"},
        OverwriteCase{"InfIsTheTable", "Table.inf", {"--hook", "-o", "Table.c"}, "would overwrite the table"},
        OverwriteCase{"OutputIsItsOwnHeader", "Table.yaml", {"-o", "Table.h"}, "give the .c file"},
        OverwriteCase{"OutputIsItsOwnInf", "Table.yaml", {"--hook", "-o", "Table.inf"}, "give the .c file"},
        OverwriteCase{"OneOfTheSetCannotBeWritten",
                      "Table.yaml",
                      {"-o", "Blocked.c"},
                      "cannot write " /* the header's place is a directory */}),
    [](const ::testing::TestParamInfo<OverwriteCase> &info) { return info.param.title; });

// A reader that goes away (`| head`) ends the tool as it ends Unix tools:
// quietly, with the status of SIGPIPE (128 + 13).
struct ClosedPipeCase {
  const char *title;
  std::vector<std::string> arguments;  // "@" is a table large enough to fill the pipe
};

void PrintTo(const ClosedPipeCase &testCase, std::ostream *out) { *out << testCase.title; }

class ClosedPipeTest : public ::testing::TestWithParam<ClosedPipeCase> {};

TEST_P(ClosedPipeTest, EndsQuietly) {
  ScratchDirectory scratch;
  std::string table = "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
                      "    attributes:\n";
  for (int i = 0; i < 3000; ++i) {
    table += "      - {name: Setting" + std::to_string(i) + ", value: Enabled}\n";
  }
  const std::string path = scratch.Write("Large.yaml", table);
  std::string command = Quote(ZELK_DEFAULTS_TOOL);
  for (const std::string &argument : GetParam().arguments) {
    command += " " + Quote(argument == "@" ? path : argument);
  }
  const std::string errors = Quote(scratch.Path("errors"));
  const std::string status = Quote(scratch.Path("status"));
  const ToolRun run = RunShell("{ " + command + " 2>" + errors + "; echo \"status $?\" >" + status +
                               "; } | head -c 1 >/dev/null; cat " + errors + " " + status);
  EXPECT_EQ(run.output, "status 141\n");
}

std::vector<ClosedPipeCase> ClosedPipeCases() {
  std::vector<ClosedPipeCase> cases = {{"Report", {"report", "@", "--sku", "0"}},
                                       {"ReportJson", {"report", "@", "--sku", "0", "--format", "json"}},
                                       {"EmitC", {"emit-c", "@"}}};
#if !defined(MDEPKG_NDEBUG)
  // Only a driver that traces fills the pipe here.
  cases.push_back({"QueryTrace",
                   {"query", "@", "--namespace", "9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41", "--name", "Setting2999",
                    "--sku", "0", "--trace"}});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ClosedPipeTest, ::testing::ValuesIn(ClosedPipeCases()),
    [](const ::testing::TestParamInfo<ClosedPipeCase> &info) { return info.param.title; });

// An output that is a symbolic link, has other hard links or is read-only
// is refused with its reason, and the link, its target and the file stay as
// they were.
struct LinkedOutputCase {
  const char *title;
  std::string setUp;  // shell text run in the scratch directory, which holds Target.c
  std::string outputHolds;
};

void PrintTo(const LinkedOutputCase &testCase, std::ostream *out) { *out << testCase.title; }

class LinkedOutputTest : public ::testing::TestWithParam<LinkedOutputCase> {};

TEST_P(LinkedOutputTest, IsRefusedAndLeftAsItWas) {
  ScratchDirectory scratch;
  scratch.Write("Target.c", "// the earlier source\n");
  ASSERT_EQ(RunShell("cd " + Quote(scratch.Path("")) + " && " + GetParam().setUp).status, 0);
  const ToolRun run = RunTool({"emit-c", kSampleTable, "-o", scratch.Path("Out.c")});
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find(GetParam().outputHolds), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(scratch.Path("Target.c")), "// the earlier source\n");
  if (std::filesystem::exists(scratch.Path("Out.c"))) {
    EXPECT_EQ(ReadFile(scratch.Path("Out.c")), "// the earlier source\n");
  }
  const ToolRun listing = RunShell("cd " + Quote(scratch.Path("")) + " && ls -l | grep -c zelk-");
  EXPECT_EQ(listing.output, "0\n");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, LinkedOutputTest,
    ::testing::Values(
        LinkedOutputCase{"SymbolicLink", "ln -s Target.c Out.c", "Out.c: it is a symbolic link"},
        LinkedOutputCase{"DanglingSymbolicLink", "ln -s Nowhere.c Out.c", "Out.c: it is a symbolic link"},
        LinkedOutputCase{"CompanionIsASymbolicLink", "ln -s Target.c Out.h", "Out.h: it is a symbolic link"},
        LinkedOutputCase{"HardLink", "ln Target.c Out.c", "Out.c: it has other hard links"},
        LinkedOutputCase{"ReadOnly", "cp Target.c Out.c && chmod a-w Out.c",
                         "Out.c: it is read-only"}),
    [](const ::testing::TestParamInfo<LinkedOutputCase> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
