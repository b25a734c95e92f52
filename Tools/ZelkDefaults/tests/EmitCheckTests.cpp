// emit-c --check as a platform's CI runs it: committed generated files held
// to what their YAML generates now, the first differing line named.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "CEmitter.h"
#include "TableChecker.h"
#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

constexpr const char *kTable =
    "sku-tables:\n"
    "  - match: all\n"
    "    namespace: 3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36\n"
    "    attributes:\n"
    "      - name: Turbo\n"
    "        value: Enabled\n";

class EmitCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = scratch_.Write("Defaults.yaml", kTable);
    source_ = scratch_.Path("Defaults.c");
    ASSERT_EQ(Run(false, source_), kExitSuccess) << err_.str();
    committedSource_ = ReadFile(source_);
    committedHeader_ = ReadFile(scratch_.Path("Defaults.h"));
  }

  int Run(bool check, std::optional<std::string> output) {
    out_.str("");
    err_.str("");
    EmitOptions options{table_, std::nullopt, false, std::move(output), std::nullopt};
    options.check = check;
    return RunEmitC(options, out_, err_);
  }

  // The source's text with its first `from` replaced by `to`.
  std::string SourceWith(const std::string &from, const std::string &to) const {
    std::string text = committedSource_;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  }

  size_t LineOf(const std::string &text) const {
    const size_t at = committedSource_.find(text);
    return 1 + static_cast<size_t>(std::count(committedSource_.begin(), committedSource_.begin() + at, '\n'));
  }

  ScratchDirectory scratch_;
  std::string table_;
  std::string source_;
  std::string committedSource_;
  std::string committedHeader_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(EmitCheckTest, CurrentFilesPassAndNothingIsWritten) {
  chmod(source_.c_str(), 0444);  // a check reads: a protected file is no obstacle
  EXPECT_EQ(Run(true, source_), kExitSuccess) << err_.str();
  EXPECT_EQ(out_.str(), "up to date: " + source_ + ", " + scratch_.Path("Defaults.h") + "\n");
  EXPECT_EQ(ReadFile(source_), committedSource_);
}

// A checkout with CR LF line ends (.gitattributes eol=crlf) holds the same text.
TEST_F(EmitCheckTest, CrLfLineEndsAreTheSameText) {
  std::string crlf;
  for (char character : committedSource_) {
    crlf += character == '\n' ? std::string("\r\n") : std::string(1, character);
  }
  scratch_.Write("Defaults.c", crlf);
  EXPECT_EQ(Run(true, source_), kExitSuccess) << out_.str() << err_.str();

  // A differing line of such a checkout is shown without its CR.
  const std::string valueLine = "// \"Turbo\" = \"Enabled\"";
  const size_t at = crlf.find(valueLine);
  scratch_.Write("Defaults.c", crlf.replace(at, valueLine.size(), "// \"Turbo\" = \"Off\""));
  EXPECT_EQ(Run(true, source_), kExitFindings);
  EXPECT_NE(out_.str().find("\n  committed: // \"Turbo\" = \"Off\"\n"), std::string::npos) << out_.str();
}

// Each way a committed source can differ, and what the check says of it.
TEST_F(EmitCheckTest, NamesTheFirstDifferingLineOfAStaleSource) {
  const std::string valueLine = "// \"Turbo\" = \"Enabled\"";
  const size_t lines = static_cast<size_t>(std::count(committedSource_.begin(), committedSource_.end(), '\n'));
  std::string loneCr = committedSource_;
  loneCr.insert(loneCr.find('\n'), "\r?");
  struct Case {
    const char *what;
    std::string committed;
    size_t line;
    std::string committedShown;  // empty: only the escaped CR is looked for
    std::string generatedShown;
  };
  const std::vector<Case> cases = {
      {"a value edited by hand", SourceWith(valueLine, "// \"Turbo\" = \"Off\""), LineOf(valueLine),
       "// \"Turbo\" = \"Off\"", valueLine},
      {"a line added at the end", committedSource_ + "// extra\n", lines + 1, "// extra",
       "(the generated text ends here)"},
      {"cut short in a line", committedSource_.substr(0, committedSource_.find(valueLine) + 8), LineOf(valueLine),
       "// \"Turb (the file ends here)", valueLine},
      {"a CR that ends no line", loneCr, 1, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    scratch_.Write("Defaults.c", c.committed);
    EXPECT_EQ(Run(true, source_), kExitFindings) << err_.str();
    const std::string report = out_.str();
    EXPECT_EQ(report.substr(0, report.find('\n')),
              source_ + ":" + std::to_string(c.line) + ": differs from what Defaults.yaml generates now");
    if (!c.committedShown.empty()) {
      EXPECT_NE(report.find("\n  committed: " + c.committedShown + "\n"), std::string::npos) << report;
      EXPECT_NE(report.find("\n  generated: " + c.generatedShown + "\n"), std::string::npos) << report;
    } else {
      // A control character is shown escaped, not sent to the terminal.
      EXPECT_NE(report.find("\\x0D"), std::string::npos) << report;
    }
    EXPECT_NE(report.find("1 file is not what the table generates now"), std::string::npos) << report;
  }
}

TEST_F(EmitCheckTest, ChangedTableAndMissingCompanionAreBothNamed) {
  scratch_.Write("Defaults.yaml", std::string(kTable) + "      - name: PcieAspm\n        value: Auto\n");
  std::remove(scratch_.Path("Defaults.h").c_str());
  EXPECT_EQ(Run(true, source_), kExitFindings);
  EXPECT_NE(out_.str().find(scratch_.Path("Defaults.h") + ": missing: Defaults.yaml generates it\n"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("2 files are not what the table generates now"), std::string::npos) << out_.str();
  EXPECT_FALSE(std::filesystem::exists(scratch_.Path("Defaults.h")));
}

TEST_F(EmitCheckTest, WhatCannotBeComparedIsAFailure) {
  std::filesystem::remove(scratch_.Path("Defaults.h"));
  std::filesystem::create_directory(scratch_.Path("Defaults.h"));
  EXPECT_EQ(Run(true, source_), kExitUnusable);
  EXPECT_EQ(err_.str(), "error: cannot read " + scratch_.Path("Defaults.h") + ": it is a directory\n");

  EXPECT_EQ(Run(true, std::nullopt), kExitUnusable);
  EXPECT_EQ(err_.str(), "error: --check compares the files that -o names: give -o OUTPUT.c\n");
}

}  // namespace
}  // namespace zelk::defaults::test
