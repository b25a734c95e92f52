/** @file
  The names file and the firmware's answer file.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "FirmwareAnswers.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "OutputFiles.h"
#include "TableAnswers.h"
#include "TableChecker.h"
#include "TableParser.h"
#include "Utf16Text.h"

namespace zelk::defaults {

namespace {

// Writes the list of names a table holds and parses the text printed back for them. The two
// directions meet in one escaping: WriteNamesFile passes names through EscapeName, and
// UnescapeName decodes them when answers are read. Reading goes from raw bytes to UTF-8 text, then
// line by line through PlainLine and Field to the parser for the line's keyword. Field moves a
// shared offset along the line, so the parsers must take fields in their written order and leave
// the name, which may contain blanks, for last.
constexpr const char *kHexDigits = "0123456789ABCDEF";

// Returns -1 for a character that is no hex digit, so callers must test the sign before shifting.
// Lower case is accepted although EscapeName writes upper case.
int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') {
    return digit - '0';
  }
  if (digit >= 'a' && digit <= 'f') {
    return digit - 'a' + 10;
  }
  if (digit >= 'A' && digit <= 'F') {
    return digit - 'A' + 10;
  }
  return -1;
}

// Drops what a terminal takes as a control sequence (the firmware's console
// colours and positions the cursor) and the CR of a CR LF.
std::string PlainLine(const std::string &line) {
  std::string plain;
  for (size_t at = 0; at < line.size(); ++at) {
    const char character = line[at];
    if (character == '\r') {
      continue;
    }
    // An escape character that ends the line has nothing after it to skip and is kept as text.
    if (character != '\x1b' || at + 1 >= line.size()) {
      plain += character;
      continue;
    }
    const char kind = line[++at];
    // For ESC `[1;33m` the loop stops on the last parameter digit, the next step lands on `m`, and
    // the outer loop's increment then resumes with the text after it.
    if (kind == '[') {
      while (at + 1 < line.size() && std::string_view("0123456789;?=").find(line[at + 1]) != std::string_view::npos) {
        ++at;
      }
      ++at;  // the final letter
    } else if (kind == '(' || kind == ')') {
      // These sequences have one more byte after the parenthesis, which is skipped too. With any
      // other kind, just the escape and the byte after it are dropped.
      ++at;
    }
  }
  return plain;
}

// The file's text, as UTF-8 when it is UTF-16LE with a byte-order mark.
bool ReadText(const std::string &path, std::string *text, std::ostream &err) {
  std::string bytes;
  if (path == kStandardStream) {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      err << "error: cannot read " << TerminalText(path, false) << "\n";
      return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  if (bytes.size() >= 2 && bytes[0] == '\xff' && bytes[1] == '\xfe') {
    std::u16string units;
    for (size_t at = 2; at + 1 < bytes.size(); at += 2) {
      // Without the casts to uint8_t, a byte of 0x80 or more would be sign-extended where char is
      // signed and would corrupt the other half of the unit.
      units += static_cast<char16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
    }
    *text = Utf16ToUtf8(units);
  } else {
    *text = std::move(bytes);
  }
  return true;
}

// The next blank-separated field of `line` from `at`.
std::string Field(const std::string &line, size_t *at) {
  // With `zelk-answers-end 3` and an offset of 0, the blank is at 16, so the offset becomes 17 and
  // the rest is `3`. At the end of the line the offset stays at line.size(), where substr still
  // gives an empty string instead of throwing. Two blanks in a row yield an empty field.
  const size_t end = line.find(' ', *at);
  std::string field = line.substr(*at, end == std::string::npos ? std::string::npos : end - *at);
  *at = end == std::string::npos ? line.size() : end + 1;
  return field;
}

// Appends to `bytes` without clearing it, and leaves the pairs already decoded there when a later
// one is bad.
bool ReadHex(const std::string &text, std::vector<uint8_t> *bytes) {
  if (text.size() % 2 != 0) {
    return false;
  }
  for (size_t at = 0; at < text.size(); at += 2) {
    const int high = HexValue(text[at]);
    const int low = HexValue(text[at + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    bytes->push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return true;
}

// One zelk-answer line after its first word; empty, or why it is malformed.
std::string ReadAnswer(const std::string &line, size_t at, FirmwareAnswer *answer) {
  uint64_t number = 0;
  if (!ParseGuid(Field(line, &at), &answer->nameSpace)) {
    return "the namespace is not a GUID";
  }
  if (!ParseNumber(Field(line, &at), &number)) {
    return "the status is not a number";
  }
  answer->status = static_cast<EFI_STATUS>(number);
  const std::string size = Field(line, &at);
  const std::string hex = Field(line, &at);
  if (answer->status == EFI_SUCCESS) {
    if (!ParseNumber(size, &number) || number > 0xFFFF) {
      return "the size is not a number from 0 to 65535";
    }
    // A lone `-` stands for a value of 0 bytes. With any other size it goes to ReadHex, which
    // refuses it for its odd length; `0A` with size 2 decodes, but fails on the count of 1.
    if ((hex != "-" || number != 0) && (!ReadHex(hex, &answer->value) || answer->value.size() != number)) {
      return "the value is not " + std::to_string(number) + " bytes in hex";
    }
  } else if (size != "-" || hex != "-") {
    return "a failed lookup has no size and value";
  }
  // The name comes last and takes the whole remainder, so blanks inside it need no escape.
  if (!UnescapeName(line.substr(at), &answer->name) || answer->name.empty()) {
    return "the name is missing or malformed";
  }
  return "";
}

// The zelk-platform line after its first word; false when malformed.
bool ReadPlatform(const std::string &line, size_t at, std::optional<PlatformIdentity> *platform) {
  const std::string first = Field(line, &at);
  // Text after `none` falls through to the `sku` test below, which refuses it.
  if (first == "none" && at >= line.size()) {
    platform->reset();
    return true;
  }
  uint64_t sku = 0;
  if (first != "sku" || !ParseNumber(Field(line, &at), &sku) || sku > 0xFFFF) {
    return false;
  }
  PlatformIdentity identity;
  identity.skuId = static_cast<uint16_t>(sku);
  const std::string kind = Field(line, &at);
  if (kind == "product") {
    std::u16string product;
    // An empty product name is accepted here, whereas ReadAnswer refuses an empty variable name.
    if (!UnescapeName(line.substr(at), &product)) {
      return false;
    }
    identity.productName = product;
  } else if (kind != "no-product" || at < line.size()) {
    return false;
  }
  *platform = identity;
  return true;
}

}  // namespace

std::string EscapeName(const std::u16string &name) {
  size_t trailingBlanks = 0;
  while (trailingBlanks < name.size() && name[name.size() - 1 - trailingBlanks] == u' ') {
    ++trailingBlanks;
  }
  std::string text;
  for (size_t at = 0; at < name.size(); ++at) {
    const char16_t unit = name[at];
    if (unit == u'\\') {
      text += "\\\\";
    } else if (unit >= 0x20 && unit < 0x7F && (unit != u' ' || at < name.size() - trailingBlanks)) {
      text += static_cast<char>(unit);
    } else {
      text += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) {
        text += kHexDigits[(unit >> shift) & 0xF];
      }
    }
  }
  return text;
}

bool UnescapeName(const std::string &text, std::u16string *name) {
  name->clear();
  for (size_t at = 0; at < text.size(); ++at) {
    const unsigned char character = static_cast<unsigned char>(text[at]);
    // The unsigned copy makes bytes from 0x80 up compare as large values, so they are refused
    // here.
    if (character < 0x20 || character >= 0x7F) {
      return false;
    }
    if (character != '\\') {
      *name += static_cast<char16_t>(character);
      continue;
    }
    if (at + 1 < text.size() && text[at + 1] == '\\') {
      *name += u'\\';
      ++at;
      continue;
    }
    if (at + 5 >= text.size() || text[at + 1] != 'u') {
      return false;
    }
    char16_t unit = 0;
    for (size_t digit = at + 2; digit < at + 6; ++digit) {
      const int value = HexValue(text[digit]);
      if (value < 0) {
        return false;
      }
      unit = static_cast<char16_t>(unit << 4 | value);
    }
    *name += unit;
    // Stops on the last digit, because the loop's own increment steps past it.
    at += 5;
  }
  return true;
}

bool WriteNamesFile(const std::string &path, const NameIndex &index, const std::string &tableFile,
                    std::ostream &err) {
  OutputFileSet files;
  std::ostream *out = files.Open(path, err);
  if (out == nullptr) {
    return false;
  }
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole name.
  // Escaping it below keeps a line break in a file name from ending the `#` line early.
  const std::string fileName = tableFile.substr(tableFile.find_last_of('/') + 1);
  *out << "# The names of " << EscapeName(Utf8ToUtf16(ValidUtf8(fileName)).text)
       << ", one NAMESPACE-GUID NAME a line: ZelkDefaultsQuery.efi -f asks the firmware for each\n";
  for (const NamedEntry &entry : index.Entries()) {
    *out << GuidText(entry.nameSpace) << " " << EscapeName(*entry.name) << "\n";
  }
  // The text is written to a file aside and reaches `path` only through this commit.
  return files.Commit(err);
}

// `answers` must come in empty: the platform line is refused if answers are already there, and the
// end count is compared with the vector's full size. After a failure it may hold the answers read
// so far.
bool ReadFirmwareAnswers(const std::string &path, FirmwareAnswers *answers, std::ostream &err) {
  std::string text;
  if (!ReadText(path, &text, err)) {
    return false;
  }
  const std::string shownPath = TerminalText(DisplayName(path), false);
  std::istringstream lines(text);
  std::string raw;
  size_t lineNumber = 0;
  // Also serves as the flag that the answers have begun, since line numbers start at 1.
  size_t begun = 0;
  bool platformSeen = false;
  std::optional<uint64_t> endCount;
  std::vector<std::string> applicationMessages;
  auto malformed = [&](const std::string &why) {
    err << "error: " << shownPath << ":" << lineNumber << ": " << why << "\n";
    return false;
  };
  while (std::getline(lines, raw)) {
    ++lineNumber;
    const std::string line = PlainLine(raw);
    size_t at = 0;
    const std::string keyword = Field(line, &at);
    if (keyword.rfind("ZelkDefaultsQuery:", 0) == 0) {
      applicationMessages.push_back(line);
    }
    // Handled before the general `zelk-` checks, which would refuse it as a line outside the
    // answers. A second start is refused even after a complete first run.
    if (keyword == "zelk-answers") {
      if (begun != 0) {
        return malformed("a second run's answers begin (the first began on line " + std::to_string(begun) +
                         "): give the answers of one run");
      }
      if (line != "zelk-answers 1") {
        return malformed("answers of a format other than 1: `" + TerminalText(line, false) + "`");
      }
      begun = lineNumber;
      continue;
    }
    // A prefix test at position 0: other console output is skipped, but an unknown `zelk-` word
    // goes on and is reported.
    if (keyword.rfind("zelk-", 0) != 0) {
      continue;
    }
    if (begun == 0 || endCount) {
      return malformed("`" + keyword + "` outside the answers (between `zelk-answers 1` and `zelk-answers-end`)");
    }
    if (keyword == "zelk-platform") {
      if (platformSeen || !answers->answers.empty() || !ReadPlatform(line, at, &answers->platform)) {
        return malformed("a platform line must come once, first, as `zelk-platform sku 0xN product NAME`, "
                         "`zelk-platform sku 0xN no-product` or `zelk-platform none`");
      }
      platformSeen = true;
    } else if (keyword == "zelk-answer") {
      if (!platformSeen) {
        return malformed("an answer before the platform line");
      }
      FirmwareAnswer answer;
      answer.line = lineNumber;
      if (std::string why = ReadAnswer(line, at, &answer); !why.empty()) {
        return malformed(why + ": `" + TerminalText(line, false) + "`");
      }
      answers->answers.push_back(std::move(answer));
    } else if (uint64_t count = 0; keyword == "zelk-answers-end" && ParseNumber(line.substr(at), &count)) {
      // Catches answer lines lost from a log or hidden behind other text on their line, which the
      // keyword test would have skipped silently.
      if (count != answers->answers.size()) {
        return malformed("the end line counts " + std::to_string(count) + " answers, the file holds " +
                         std::to_string(answers->answers.size()));
      }
      // Reading goes on after the end line, so that a second run or a stray `zelk-` line later in
      // the file is still refused.
      endCount = count;
    } else {
      return malformed("not a line of the answers: `" + TerminalText(line, false) + "`");
    }
  }
  if (begun == 0 || !endCount) {
    err << "error: " << shownPath
        << (begun == 0 ? " holds no answers of ZelkDefaultsQuery.efi -f (no `zelk-answers 1` line)"
                       : " ends before `zelk-answers-end`: the run stopped after " +
                             std::to_string(answers->answers.size()) + " answers")
        << "\n";
    // The collected messages are printed just for a missing start or end, where they may tell why
    // the run stopped; a malformed line returns earlier without them.
    for (const std::string &message : applicationMessages) {
      err << "  the application printed: " << TerminalText(message, false) << "\n";
    }
    return false;
  }
  return true;
}

}  // namespace zelk::defaults
