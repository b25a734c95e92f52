// `verify` and the names file: a names file that `report --names-file`
// writes, answered by a stand-in for ZelkDefaultsQuery.efi -f (the real
// driver on the fake, every name asked, the answer file printed as the
// application prints it), and then held to the table. The firmware itself
// answers in the demo and the firmware scenarios.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "DriverSession.h"
#include "FirmwareAnswers.h"
#include "InMemoryTable.h"
#include "ReportRunner.h"
#include "TableParser.h"
#include "TestSupport.h"
#include "Utf16Text.h"
#include "VerifyRunner.h"

namespace zelk::defaults::test {
namespace {

// Runs the host tools end to end and checks exit code and text. Each test takes a table through
// NamesFile, feeds those names to StandIn to get answer text, and passes that text to Verify,
// which stores it in the scratch directory and leaves the tool's output in the fixture's two
// streams. StandIn loads the table afresh and does not look at the streams, so the tool is
// compared with the driver's own lookup. Tests of disagreement and refusal start from a good
// answer text and alter it, mostly a line at a time with WithLine.
const std::string kProduct = "Ondrix shelf K21 A";  // on the driver's list

// Names that the two files must escape: a blank at the end, a backslash, a
// tab, letters beyond ASCII and a character beyond the BMP.
constexpr const char *kHardNamesTable =
    "sku-tables:\n"
    "  - match: all\n"
    "    namespace: 3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36\n"
    "    attributes:\n"
    "      - {name: \"Turbo \", value: Trailing}\n"
    "      - {name: \"Back\\\\slash\", value: Backslash}\n"
    "      - {name: \"Tab\\tName\", value: Tab}\n"
    "      - {name: \"\\u00dcberTakt\", value: Latin1}\n"
    "      - {name: \"\\U0001F600\", value: Emoji}\n"
    "      - {name: \"u0041\", bytes: [0x01, 0xFF]}\n";

// The platform StandIn boots the driver on. With `present` false the other two fields are ignored:
// the driver gets SKU 0xFFFF and no product name, and the platform line reads `none`.
struct Platform {
  bool present = true;
  uint16_t sku = 0;
  std::optional<std::string> product;
};

class VerifyTest : public ::testing::Test {
 protected:
  // The names file of a table, as `report --names-file` writes it.
  std::string NamesFile(const std::string &table) {
    ReportOptions options;
    options.file = table;
    // The names are written for SKU 0 but later asked on platforms with SKU 2, 5 or none, so the
    // tests rely on the list covering names whatever SKU is verified.
    options.skuId = 0;
    options.namesFile = scratch_.Path("names.txt");
    std::ostringstream out;
    std::ostringstream err;
    // Codes up to kExitFindings pass, since a report with findings about the table still has to
    // write its names file.
    EXPECT_LE(RunReport(options, {}, {}, out, err), kExitFindings) << err.str();
    return ReadFile(*options.namesFile);
  }

  // What ZelkDefaultsQuery.efi -f prints for the names file on a firmware
  // whose driver has the table registered: the driver on the fake.
  static std::string StandIn(const std::string &table, const std::string &names, const Platform &platform) {
    const LoadedTable loaded = LoadTable(table);
    EXPECT_EQ(loaded.errors, 0u);
    // Declared before the session, so it is destroyed after it and the registered table stays in
    // memory for each Ask below.
    const InMemoryTable memory(loaded.table);
    DriverSession session;
    PlatformIdentity identity;
    identity.skuId = platform.present ? platform.sku : 0xFFFF;
    if (platform.present && platform.product) {
      identity.productName = Utf8ToUtf16(*platform.product).text;
    }
    // The order matters: the identity is given at boot, the table is registered next, and
    // publishing is signalled before the first name is asked.
    EXPECT_EQ(session.Boot(identity), EFI_SUCCESS);
    EXPECT_EQ(session.Register(memory.Table()), EFI_SUCCESS);
    EXPECT_EQ(session.SignalPublish(), EFI_SUCCESS);

    std::string text = "zelk-answers 1\r\n";
    if (!platform.present) {
      text += "zelk-platform none\r\n";
    } else {
      char sku[16];
      std::snprintf(sku, sizeof(sku), "0x%X", platform.sku);
      // Dereferencing the identity's name is sound here: this branch has `present` true, and with
      // a product set the name was filled in above.
      text += std::string("zelk-platform sku ") + sku +
              (platform.product ? " product " + EscapeName(*identity.productName) : std::string(" no-product")) +
              "\r\n";
    }
    std::istringstream lines(names);
    size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == '#') {
        continue;
      }
      EFI_GUID nameSpace{};
      std::u16string name;
      // Fixed columns: the GUID takes characters 0 to 35, a blank follows, and the name runs from
      // 37 to the end of the line. Splitting at blanks instead would break names that contain
      // them. A line that is neither empty nor a comment must therefore have at least 37
      // characters.
      EXPECT_TRUE(ParseGuid(line.substr(0, 36), &nameSpace) && UnescapeName(line.substr(37), &name)) << line;
      const DriverAnswer answer = session.Ask(nameSpace, name);
      char status[24];
      std::snprintf(status, sizeof(status), "0x%llX", static_cast<unsigned long long>(answer.status));
      // A failed lookup puts `-` in both the size and the value column, so the name stays the
      // fifth field after the GUID's keyword whatever the status.
      std::string value = answer.status != EFI_SUCCESS ? "- -" : std::to_string(answer.size) + " ";
      if (answer.status == EFI_SUCCESS) {
        std::string hex = HexBytes(answer.value);
        // Blanks separate the fields of an answer line, so the hex must be one word: the bytes 4F
        // 00 00 00 become `4F000000`. An empty value becomes `-` for the same reason.
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        value += hex.empty() ? "-" : hex;
      }
      // The name is escaped anew from its decoded form, not copied from the line, so a mistake in
      // either direction shows up in the comparison. It comes last on the line.
      text += "zelk-answer " + line.substr(0, 36) + " " + status + " " + value + " " + EscapeName(name) + "\r\n";
      ++count;
    }
    return text + "zelk-answers-end " + std::to_string(count) + "\r\n";
  }

  int Verify(const std::string &table, const std::string &answers) {
    // Emptied first because the tests call this in loops and compare the whole output of a single
    // run.
    out_.str("");
    err_.str("");
    return RunVerify({table, scratch_.Write("answers.txt", answers)}, {}, false, out_, err_);
  }

  // The text with its line that starts with `start` replaced by `line`
  // (removed when empty).
  static std::string WithLine(const std::string &text, const std::string &start, const std::string &line) {
    // Matches only after a newline, so the very first line of a text cannot be replaced unless a
    // newline is put in front of it. Only the first matching line changes.
    const size_t at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + (line.empty() ? "" : line + "\r\n") + text.substr(end + 1);
  }

  ScratchDirectory scratch_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(VerifyTest, FirmwareThatAnswersAsTheTableAgrees) {
  const std::string names = NamesFile(kSampleTable);
  EXPECT_EQ(names.substr(0, names.find('\n')),
            "# The names of SampleTable.yaml, one NAMESPACE-GUID NAME a line: ZelkDefaultsQuery.efi -f asks the "
            "firmware for each");
  EXPECT_NE(names.find("\n" + kSetupNamespace + " Turbo\n"), std::string::npos) << names;

  struct Case {
    Platform platform;
    std::string agreement;
  };
  // Six answers are expected in each case, because the same names file is asked on each platform;
  // only the values and the platform description vary.
  const std::vector<Case> cases = {
      {{true, 2, kProduct},
       "firmware agrees with the table: 6 answers for SKU 0x2, product \"Ondrix shelf K21 A\" (on the driver's "
       "override list)\n"},
      {{true, 5, std::string("Ondrix cabinet K99 Z")},
       "firmware agrees with the table: 6 answers for SKU 0x5, product \"Ondrix cabinet K99 Z\"\n"},
      {{true, 2, std::nullopt}, "firmware agrees with the table: 6 answers for SKU 0x2, no product name\n"},
      {{false, 0, std::nullopt},
       "firmware agrees with the table: 6 answers for no platform information (the driver's SKU is then 0xFFFF)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.agreement);
    EXPECT_EQ(Verify(kSampleTable, StandIn(kSampleTable, names, c.platform)), kExitSuccess) << err_.str();
    EXPECT_EQ(out_.str(), c.agreement);
  }
}

TEST_F(VerifyTest, EveryNameSurvivesTheTwoFiles) {
  const std::string table = scratch_.Write("Hard.yaml", kHardNamesTable);
  const std::string names = NamesFile(table);
  // Blank and tab become four-digit escapes and the backslash is doubled. U+1F600 is written as
  // two UTF-16 units: 0xF600 remains after subtracting 0x10000, giving D800 + 3D = D83D and DC00 +
  // 200 = DE00. The name `u0041` has no backslash and must stay as it is, not turn into `A`.
  for (const char *written : {" Turbo\\u0020\n", " Back\\\\slash\n", " Tab\\u0009Name\n", " \\u00DCberTakt\n",
                              " \\uD83D\\uDE00\n", " u0041\n"}) {
    EXPECT_NE(names.find(written), std::string::npos) << written << " in\n" << names;
  }
  EXPECT_EQ(Verify(table, StandIn(table, names, {true, 0, std::nullopt})), kExitSuccess) << out_.str() << err_.str();
  EXPECT_EQ(out_.str(), "firmware agrees with the table: 6 answers for SKU 0x0, no product name\n");
}

// The ways firmware can disagree, each named with both answers.
TEST_F(VerifyTest, DifferingAnswersAreNamed) {
  const std::string names = NamesFile(kSampleTable);
  const std::string good = StandIn(kSampleTable, names, {true, 2, kProduct});
  // Followed by `0x0 18 `, this prefix picks the Turbo line: "Disabled" with its terminator is 9
  // UTF-16 units, 18 bytes, while "Enabled" takes 16.
  const std::string turbo = "zelk-answer " + kSetupNamespace + " ";
  struct Case {
    const char *what;
    std::string answers;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"another value", WithLine(good, turbo + "0x0 18 ", turbo + "0x0 4 4F000000 Turbo"),
       {kSetupNamespace + "  \"Turbo\" (answer file line 3):\n  firmware: Success, 4 bytes: \"O\"\n"
                          "  table:    Success, 18 bytes: \"Disabled\", from SKU table 0 (only SKU 0x2), attribute on "
                          "line 18\n",
        "1 name differs: the firmware does not answer what the table says for SKU 0x2, product \"Ondrix shelf K21 "
        "A\" (on the driver's override list)\n"}},
      {"another status", WithLine(good, turbo + "0x0 18 ", turbo + "0x800000000000000E - - Turbo"),
       {"  firmware: Not Found\n  table:    Success, 18 bytes: \"Disabled\""}},
      {"a name left out",
       WithLine(WithLine(good, turbo + "0x0 18 ", ""), "zelk-answers-end", "zelk-answers-end 5"),
       {kSetupNamespace + "  \"Turbo\": not asked of the firmware, but the table answers it (write the names file "
                          "again)\n"}},
      // The driver read SKU 0xFFFF at its entry (dispatched before the
      // platform's module), the platform reports SKU 2 afterwards.
      {"a driver that read no SKU", WithLine(StandIn(kSampleTable, names, {false, 0, std::nullopt}), "zelk-platform",
                                             "zelk-platform sku 0x2 product Ondrix shelf K21 A"),
       {"  firmware: Success, 16 bytes: \"Enabled\"\n  table:    Success, 18 bytes: \"Disabled\"",
        kSetupNamespace + "  \"CECriticalSEL\" (answer file line 6):\n  firmware: Success, 18 bytes: \"Disabled\"\n"
                          "  table:    Success, 16 bytes: \"Enabled\", from the product override",
        "2 names differ"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A disagreement is a finding, not an unusable file, even where the firmware answered with an
    // error status.
    EXPECT_EQ(Verify(kSampleTable, c.answers), kExitFindings) << err_.str();
    for (const std::string &shown : c.shown) {
      EXPECT_NE(out_.str().find(shown), std::string::npos) << shown << "\nin\n" << out_.str();
    }
  }
}

// The answer file as it reaches the host: redirected by the Shell (UTF-16LE
// with a byte-order mark) or inside a console log.
TEST_F(VerifyTest, AnswersAreFoundInARedirectionAndInAConsoleLog) {
  const std::string answers = StandIn(kSampleTable, NamesFile(kSampleTable), {true, 2, kProduct});
  std::string utf16 = "\xff\xfe";
  // Adding a zero byte to each character gives UTF-16LE only for ASCII text.
  for (char character : answers) {
    utf16 += character;
    utf16 += '\0';
  }
  // An escape sequence stands directly before the header on the same line, and a prompt follows
  // the end line, so the answers must be found without relying on clean line starts or on the end
  // of the file.
  const std::string log = "\x1b[2J\x1b[01;01HShell> ZelkDefaultsQuery.efi -f names.txt\r\n\x1b[0m" + answers +
                          "\x1b[1mShell> \x1b[0mreset -s\r\n";
  for (const std::string &text : {utf16, log}) {
    EXPECT_EQ(Verify(kSampleTable, text), kExitSuccess) << err_.str();
    EXPECT_EQ(out_.str().rfind("firmware agrees with the table: 6 answers", 0), 0u) << out_.str();
  }
}

TEST_F(VerifyTest, AnswerFilesThatCannotBeReadAreRefused) {
  const std::string good = StandIn(kSampleTable, NamesFile(kSampleTable), {true, 2, kProduct});
  const std::string turbo = "zelk-answer " + kSetupNamespace + " 0x0 18 ";
  struct Case {
    const char *what;
    std::string answers;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no answers, and what the application said",
       "Shell> ZelkDefaultsQuery.efi -f names.txt\r\nZelkDefaultsQuery: the lookup protocol is not installed (Not "
       "Found)\r\n",
       "answers.txt holds no answers of ZelkDefaultsQuery.efi -f (no `zelk-answers 1` line)\n  the application "
       "printed: ZelkDefaultsQuery: the lookup protocol is not installed (Not Found)\n"},
      {"a run cut short", good.substr(0, good.find("zelk-answers-end")),
       "answers.txt ends before `zelk-answers-end`: the run stopped after 6 answers\n"},
      {"a count that does not match", WithLine(good, "zelk-answers-end", "zelk-answers-end 7"),
       "answers.txt:9: the end line counts 7 answers, the file holds 6\n"},
      {"two runs", good + good, "answers.txt:10: a second run's answers begin (the first began on line 1)"},
      {"a value of the wrong size", WithLine(good, turbo, turbo + "4400 Turbo"),
       "answers.txt:3: the value is not 18 bytes in hex"},
      {"a malformed escape", WithLine(good, turbo, turbo + "440069007300610062006C00650064000000 Tur\\x62o"),
       "answers.txt:3: the name is missing or malformed"},
      {"no platform line", WithLine(good, "zelk-platform", ""), "answers.txt:2: an answer before the platform line"},
      {"another format", WithLine("\n" + good, "zelk-answers 1", "zelk-answers 2"),
       "answers.txt:2: answers of a format other than 1: `zelk-answers 2`"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Verify(kSampleTable, c.answers), kExitUnusable);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << c.message << "\nin\n" << err_.str();
    // A refused file must yield no verdict, not even a partial one; the reason goes to the error
    // stream alone.
    EXPECT_EQ(out_.str(), "");
  }
}

}  // namespace
}  // namespace zelk::defaults::test
