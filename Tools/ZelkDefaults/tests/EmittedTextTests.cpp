/** @file
  Nothing that emit-c writes from its input becomes code: the table's file
  name, the output's name and the header comment are escaped or refused for
  the comment or the .inf line they stand in. Each generated source is
  compiled, and its preprocessed text (comments gone) must not hold the name
  that the input tries to inject; nor may a line of the .inf outside its
  comments.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

// The name the payloads try to bring into the generated code. The tests look for it as plain text,
// while the payloads in the cases below spell it out themselves, so a rename must change both, or
// the searches would find nothing and pass whatever the tool writes.
constexpr const char *kInjected = "injected_symbol";

// One plain attribute and no trace of the injected name, so a hit in the generated files can only
// come from a file name or the header comment.
const std::string kTable =
    "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
    "    attributes:\n      - {name: A, value: x}\n";

struct InjectionCase {
  const char *title;
  std::string tableName;      // in the scratch directory
  std::string outputName;     // the .c, in the scratch directory
  std::string headerComment;  // empty: no --header-comment
  bool hook;
  // 0 where the input is escaped and the files are then compiled, 2 where it is refused and the
  // test ends at the message.
  int status;
  std::string outputHolds;
};

void PrintTo(const InjectionCase &testCase, std::ostream *out) { *out << testCase.title; }

class InjectionTest : public ::testing::TestWithParam<InjectionCase> {};

// The lines of an .inf that are not comments.
std::string InfData(const std::string &inf) {
  std::istringstream lines(inf);
  std::string data;
  for (std::string line; std::getline(lines, line);) {
    // Only a `#` in the first column makes a comment; an indented one counts as data. Thus `#
    // injected_symbol` is dropped, while `  injected_symbol` is kept and would be found.
    if (line.rfind('#', 0) != 0) {
      data += line + "\n";
    }
  }
  return data;
}

TEST_P(InjectionTest, NeverBecomesCode) {
  const InjectionCase &testCase = GetParam();
  ScratchDirectory scratch;
  const std::string table = scratch.Write(testCase.tableName, kTable);
  std::vector<std::string> arguments = {"emit-c", table, "-o", scratch.Path(testCase.outputName)};
  if (testCase.hook) {
    arguments.push_back("--hook");
  }
  if (!testCase.headerComment.empty()) {
    arguments.push_back("--header-comment");
    arguments.push_back(scratch.Write("comment.txt", testCase.headerComment));
  }
  const ToolRun run = RunTool(arguments);
  ASSERT_EQ(run.status, testCase.status) << run.output;
  EXPECT_NE(run.output.find(testCase.outputHolds), std::string::npos) << run.output;
  // A refused run has no generated source to compile.
  if (run.status != 0) {
    return;
  }
  const std::string source = scratch.Path(testCase.outputName);
  // The cut is at the last dot, so a payload behind the extension goes with it: `T.c` followed by
  // kCode gives the stem `T` and the companion `T.h`.
  const std::string stem = source.substr(0, source.rfind('.'));
  const std::string companion = stem + (testCase.hook ? ".inf" : ".h");
  const std::string preprocessed = scratch.Path("preprocessed.i");
  // The flags stay unquoted so that the shell splits them into separate words. The scratch
  // directory is on the include path for a companion header that the source includes by name.
  const std::string compiler = Quote(ZELK_DEFAULTS_C_COMPILER) + " " + ZELK_DEFAULTS_UEFI_C_FLAGS + " -I " +
                               Quote(scratch.Path("")) + " ";
  // `-x c` is needed because an output name with a payload does not end in `.c`. `-P` leaves out
  // line markers, which would repeat the file name and with it the injected name. The second
  // command shows that the source still compiles.
  const ToolRun compiled = RunShell(compiler + "-x c -E -P " + Quote(source) + " -o " + Quote(preprocessed) + " && " +
                                    compiler + "-x c -c " + Quote(source) + " -o " + Quote(scratch.Path("object.o")));
  ASSERT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_EQ(ReadFile(preprocessed).find(kInjected), std::string::npos);
  if (testCase.hook) {
    EXPECT_EQ(InfData(ReadFile(companion)).find(kInjected), std::string::npos) << ReadFile(companion);
    return;
  }
  // The header is preprocessed by itself, over the source's text, which has been checked by now.
  const ToolRun header =
      RunShell(compiler + "-x c-header -E -P " + Quote(companion) + " -o " + Quote(preprocessed));
  ASSERT_EQ(header.status, 0) << header.output;
  EXPECT_EQ(ReadFile(preprocessed).find(kInjected), std::string::npos);
}

// A valid declaration on a line of its own: if it got out of its comment, the compiler would
// accept it, and only the search for the name would fail.
const std::string kCode = "\nint injected_symbol = 1;\n";

INSTANTIATE_TEST_SUITE_P(
    Inputs, InjectionTest,
    ::testing::Values(
        InjectionCase{"LineEndInTableName", "t" + kCode + ".yaml", "T.c", "", false, 0, ""},
        InjectionCase{"LineEndInTableNameOfAHook", "t" + kCode + ".yaml", "H.c", "", true, 0, ""},
        InjectionCase{"BackslashSplice", "t\\" + kCode + ".yaml", "T.c", "", false, 0, ""},
        InjectionCase{"Trigraph", "t\?\?=" + kCode + ".yaml", "H.c", "", true, 0, ""},
        InjectionCase{"CommentEnd", "t*", "T.c", "", false, 0, ""},
        InjectionCase{"CarriageReturn", "t\r int injected_symbol = 1;", "H.c", "", true, 0, ""},
        InjectionCase{"OutputNameInTheHeaderComment", "t.yaml", "T.c" + kCode, "", false, 0, ""},
        InjectionCase{"OutputNameInTheInf", "t.yaml", "H.c\n  injected_symbol", "", true, 2,
                      "must be usable in an .inf"},
        InjectionCase{"HeaderComment", "t.yaml", "H.c", "Copyright (c) 2026, Someone.<BR>\r\n\r\nSPDX-License-Identifier: "
                      "BSD-2-Clause-Patent\n", true, 0, ""},
        InjectionCase{"HeaderCommentThatEndsTheBlock", "t.yaml", "T.c", "a */" + kCode + "/*", false, 2,
                      "--header-comment, line 1: `/*` and `*/` would start or end a C comment"},
        InjectionCase{"HeaderCommentThatSplices", "t.yaml", "T.c", "a *\\\n/" + kCode, false, 2,
                      "--header-comment, line 1: a line may not end in a backslash"},
        InjectionCase{"HeaderCommentWithATrigraph", "t.yaml", "T.c", "a *?\?/\n/" + kCode, false, 2,
                      "`??` could begin a trigraph"},
        InjectionCase{"HeaderCommentWithAControl", "t.yaml", "T.c", "a\x1b[31m", false, 2, "not 0x1B"},
        InjectionCase{"HeaderCommentBeyondAscii", "t.yaml", "T.c", "\xC3\xA9", false, 2, "not 0xC3"}),
    [](const ::testing::TestParamInfo<InjectionCase> &info) { return info.param.title; });

TEST(HeaderCommentTest, HeadsEveryFileInItsCommentForm) {
  ScratchDirectory scratch;
  const std::string table = scratch.Write("t.yaml", kTable);
  const std::string comment = scratch.Write("comment.txt", "Copyright (c) 2026, Someone.<BR>\n\nSPDX-License-Identifier: X\n");
  for (const bool hook : {false, true}) {
    std::vector<std::string> arguments = {"emit-c", table, "-o", scratch.Path("T.c"), "--header-comment", comment};
    if (hook) {
      arguments.push_back("--hook");
    }
    ASSERT_EQ(RunTool(arguments).status, 0);
    EXPECT_NE(ReadFile(scratch.Path("T.c")).find("\n\n  Copyright (c) 2026, Someone.<BR>\n\n  SPDX-License-Identifier: X\n**/\n"),
              std::string::npos)
        << ReadFile(scratch.Path("T.c"));
    const std::string companion = ReadFile(scratch.Path(hook ? "T.inf" : "T.h"));
    // In the .inf the blank line of the comment becomes a bare `#`; in the header it stays empty,
    // with no indent.
    EXPECT_NE(companion.find(hook ? "#\n#  Copyright (c) 2026, Someone.<BR>\n#\n#  SPDX-License-Identifier: X\n##\n"
                                  : "\n\n  Copyright (c) 2026, Someone.<BR>\n\n  SPDX-License-Identifier: X\n**/\n"),
              std::string::npos)
        << companion;
  }
}

}  // namespace
}  // namespace zelk::defaults::test
