// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent
//
// Our print library against a recording of MdePkg's BasePrintLib
// (MdePkgPrintRecording.txt, written by Scripts/record-edk2-print-table.py):
// every recorded call is made again with the same buffer, size, format and
// arguments, and must return the same value, leave the same bytes in the
// buffer and after it, and assert as often (where assertions are compiled in).

extern "C" {
#include <Base.h>
#include <Library/PrintLib.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostDebugLog.h"

#ifndef ZELK_MDEPKG_PRINT_RECORDING
#error "ZELK_MDEPKG_PRINT_RECORDING names the recording"
#endif

namespace zelk::printtest {
namespace {

#if defined(MDEPKG_NDEBUG)
constexpr bool kAssertionsCompiledIn = false;
#else
constexpr bool kAssertionsCompiledIn = true;
#endif

// Replay fills the buffer with this byte and ParseCall pads the expected bytes with it, so a stray
// write shows up as a plain difference between the two.
constexpr uint8_t kCanary = 0xA5;
constexpr size_t kGuardBytes = 16;
// Caps how much of a buffer is stored and compared. A recorded size of 1000000 is replayed on 4096
// + 16 = 4112 bytes.
constexpr size_t kMaxShown = 4096;
// Replay spells out slots[0] to slots[11] in both of its calls, so a change here has to be made
// there too.
constexpr size_t kMaxArguments = 12;

// Empty fields between separators are kept, but getline yields nothing after a final separator:
// "a,b," split at commas gives two fields.
std::vector<std::string> Split(const std::string &text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, separator)) {
    fields.push_back(field);
  }
  return fields;
}

// Reads a quoted string at text[*at] (escapes \" \\ \n \r \t \xHH \uHHHH)
// into code units, leaving *at after the closing quote.
std::vector<uint16_t> Unquote(const std::string &text, size_t *at) {
  std::vector<uint16_t> units;
  // at() throws at the end of the text, so a missing quote or an unterminated string ends in an
  // exception and not in a read past the end.
  if (text.at(*at) != '"') {
    throw std::runtime_error("expected a quoted string at " + text.substr(*at));
  }
  for (++*at; text.at(*at) != '"'; ++*at) {
    char c = text[*at];
    if (c != '\\') {
      // Going through uint8_t keeps a byte above 0x7F from being sign-extended: 0xE9 becomes
      // 0x00E9, not 0xFFE9.
      units.push_back(static_cast<uint8_t>(c));
      continue;
    }
    char kind = text.at(++*at);
    switch (kind) {
      case 'n': units.push_back('\n'); break;
      case 'r': units.push_back('\r'); break;
      case 't': units.push_back('\t'); break;
      case 'x':
      case 'u': {
        size_t digits = kind == 'x' ? 2 : 4;
        units.push_back(static_cast<uint16_t>(std::stoul(text.substr(*at + 1, digits), nullptr, 16)));
        *at += digits;
        break;
      }
      // Covers \" and \\, where the character stands for itself.
      default: units.push_back(static_cast<uint8_t>(kind)); break;
    }
  }
  ++*at;
  return units;
}

std::vector<uint8_t> HexBytes(const std::string &hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// Bytes of code units, one or two bytes each.
std::vector<uint8_t> UnitBytes(const std::vector<uint16_t> &units, size_t width) {
  std::vector<uint8_t> bytes;
  for (uint16_t unit : units) {
    // Low byte first, as a little-endian host stores a CHAR16: 0x263A becomes 3A 26. With width 1
    // the high byte is dropped.
    bytes.push_back(static_cast<uint8_t>(unit));
    if (width == 2) {
      bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
  }
  return bytes;
}

// integers, data and offsets run in parallel, one entry per argument. For each argument exactly
// one of integers[i] and data[i] is set, and Replay relies on that when it dereferences them.
struct RecordedCall {
  int line = 0;
  std::string text;  // the recording's line, for failure messages
  bool unicode = false;
  bool nullBuffer = false;
  UINTN bufferSize = 0;
  std::optional<std::vector<uint16_t>> format;
  std::vector<std::optional<uint64_t>> integers;        // one per argument: the slot's value, or
  std::vector<std::optional<std::vector<uint8_t>>> data;  // the bytes it points to
  std::vector<size_t> offsets;
  UINTN returned = 0;
  unsigned assertions = 0;
  std::optional<std::vector<uint8_t>> buffer;  // every byte shown; nullopt: untouched
};

// The columns are function, buffer, size, format, arguments, return value, assertion count and
// resulting buffer. Malformed input throws instead of being skipped.
RecordedCall ParseCall(const std::string &text, int line) {
  RecordedCall call;
  call.line = line;
  call.text = text;
  std::vector<std::string> fields = Split(text, '\t');
  if (fields.size() != 8) {
    throw std::runtime_error("8 tab-separated fields expected");
  }
  call.unicode = fields[0] == "UnicodeSPrint";
  call.nullBuffer = fields[1] == "NULL";
  call.bufferSize = std::stoull(fields[2]);
  if (fields[3] != "NULL") {
    size_t at = 0;
    call.format = Unquote(fields[3], &at);
  }
  const size_t charWidth = call.unicode ? 2 : 1;

  const std::string &args = fields[4];
  // A lone "-" means no arguments. Given int:2A astr@1:"ab", the first pass stores the integer 42
  // at offset 0, and the second stores the bytes 61 62 00 at offset 1.
  for (size_t at = 0; args != "-" && at < args.size();) {
    size_t colon = args.find(':', at);
    size_t end = args.find(' ', at);
    // "null" has no colon, so its kind ends at the space: in "null int:5" the space at 4 comes
    // before the colon at 8. A separator that is not found is npos, the largest value, and so
    // loses to one that is.
    std::string kind = args.substr(at, std::min(colon, end) - at);
    size_t offset = 0;
    if (size_t sign = kind.find('@'); sign != std::string::npos) {
      offset = std::stoul(kind.substr(sign + 1));
      kind = kind.substr(0, sign);
    }
    call.offsets.push_back(offset);
    if (kind == "null") {
      // A zero slot reaches the print call as a null pointer.
      call.integers.push_back(0);
      call.data.push_back(std::nullopt);
      at = end == std::string::npos ? args.size() : end + 1;
      continue;
    }
    at = colon + 1;
    if (kind == "int") {
      end = args.find(' ', at);
      call.integers.push_back(std::stoull(args.substr(at, end - at), nullptr, 16));
      call.data.push_back(std::nullopt);
    } else if (kind == "astr" || kind == "ustr") {
      size_t width = kind == "astr" ? 1 : 2;
      std::vector<uint8_t> bytes = UnitBytes(Unquote(args, &at), width);
      // The recording leaves out the terminator, so it is added here, one or two bytes wide.
      bytes.insert(bytes.end(), width, 0);
      call.integers.push_back(std::nullopt);
      call.data.push_back(bytes);
      // The string may contain spaces, so the end found earlier can lie inside the quotes. Unquote
      // has left at just past the closing quote.
      end = at;
    } else if (kind == "guid" || kind == "time") {
      end = args.find(' ', at);
      call.integers.push_back(std::nullopt);
      call.data.push_back(HexBytes(args.substr(at, end - at)));
    } else {
      throw std::runtime_error("unknown argument kind " + kind);
    }
    at = end == std::string::npos ? args.size() : end + 1;
  }
  // Replay indexes a fixed array of kMaxArguments slots without a check of its own, so longer
  // lists must be stopped here.
  if (call.integers.size() > kMaxArguments) {
    throw std::runtime_error("too many arguments");
  }

  call.returned = std::stoull(fields[5]);
  call.assertions = static_cast<unsigned>(std::stoul(fields[6]));
  // Must stay the same formula as in Replay, because the comparison of the two vectors includes
  // their length.
  const size_t shown = std::min<size_t>(call.bufferSize, kMaxShown) + kGuardBytes;
  const std::string &result = fields[7];
  if (result.rfind("bytes:", 0) == 0) {
    call.buffer = HexBytes(result.substr(6));
  } else if (result != "untouched") {
    size_t at = 0;
    std::vector<uint8_t> bytes = UnitBytes(Unquote(result, &at), charWidth);
    bytes.insert(bytes.end(), charWidth, 0);
    // For an ASCII call of size 8 that printed "ab", this gives 61 62 00 followed by canaries up
    // to 8 + 16 = 24 bytes.
    bytes.resize(shown, kCanary);
    call.buffer = bytes;
  }
  return call;
}

// Parsed once, on first use, and shared by the tests. A file that cannot be opened gives an empty
// list, which the size check in the first test catches.
std::vector<RecordedCall> &Recording() {
  static std::vector<RecordedCall> calls = [] {
    std::vector<RecordedCall> parsed;
    std::ifstream in(ZELK_MDEPKG_PRINT_RECORDING);
    std::string text;
    // Comment and blank lines are counted as well, so the number in a failure message is the line
    // in the recording.
    for (int line = 1; std::getline(in, text); ++line) {
      if (!text.empty() && text[0] != '#') {
        parsed.push_back(ParseCall(text, line));
      }
    }
    return parsed;
  }();
  return calls;
}

struct CallResult {
  UINTN returned;
  std::vector<uint8_t> buffer;
  size_t assertions;
};

CallResult Replay(const RecordedCall &call) {
  const size_t shown = std::min<size_t>(call.bufferSize, kMaxShown) + kGuardBytes;
  // 8-byte aligned storage for the buffer, the format and each argument, so
  // that an "@N" offset places data exactly N bytes past an 8-byte boundary.
  std::vector<uint64_t> buffer(shown / 8 + 1);
  std::memset(buffer.data(), kCanary, shown);

  std::vector<uint64_t> format;
  if (call.format) {
    std::vector<uint8_t> bytes = UnitBytes(*call.format, call.unicode ? 2 : 1);
    bytes.insert(bytes.end(), call.unicode ? 2 : 1, 0);
    // The division rounds down, so the extra word makes room for the rest: 9 bytes need 9 / 8 + 1
    // = 2 words.
    format.resize(bytes.size() / 8 + 1);
    std::memcpy(format.data(), bytes.data(), bytes.size());
  }

  // Declared outside the loop because the slots hold addresses into these vectors, which must live
  // until the print call has returned.
  std::vector<std::vector<uint64_t>> storage(call.data.size());
  UINT64 slots[kMaxArguments] = {};
  for (size_t i = 0; i < call.data.size(); ++i) {
    if (call.data[i]) {
      storage[i].resize((call.offsets[i] + call.data[i]->size()) / 8 + 1);
      auto *place = reinterpret_cast<uint8_t *>(storage[i].data()) + call.offsets[i];
      std::memcpy(place, call.data[i]->data(), call.data[i]->size());
      slots[i] = reinterpret_cast<UINT64>(place);
    } else {
      slots[i] = *call.integers[i];
    }
  }

  // With a null buffer the storage still exists and keeps its canaries, so the result can be
  // compared like any other.
  VOID *start = call.nullBuffer ? nullptr : buffer.data();
  const VOID *fmt = call.format ? format.data() : nullptr;
  // Reports add up across calls, so they are cleared here to count those of this call alone.
  zelk::host::ClearDebugMessages();
  CallResult result;
  if (call.unicode) {
    // All twelve slots are passed whatever the format uses, since a variadic function ignores
    // surplus arguments. The size is the recorded one, not the capped one, so the output of a call
    // with a larger size has to fit in the storage.
    result.returned = UnicodeSPrint(static_cast<CHAR16 *>(start), call.bufferSize, static_cast<const CHAR16 *>(fmt),
                                    slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6], slots[7],
                                    slots[8], slots[9], slots[10], slots[11]);
  } else {
    result.returned = AsciiSPrint(static_cast<CHAR8 *>(start), call.bufferSize, static_cast<const CHAR8 *>(fmt),
                                  slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6], slots[7],
                                  slots[8], slots[9], slots[10], slots[11]);
  }
  result.assertions = zelk::host::AssertionReports().size();
  const auto *bytes = reinterpret_cast<const uint8_t *>(buffer.data());
  result.buffer.assign(bytes, bytes + shown);
  return result;
}

TEST(MdePkgRecordingTest, RecordingNamesItsEdkIICommitAndHoldsCalls) {
  std::ifstream in(ZELK_MDEPKG_PRINT_RECORDING);
  std::string text;
  bool namesCommit = false;
  while (std::getline(in, text)) {
    namesCommit = namesCommit || text.rfind("# edk2-commit: ", 0) == 0;
  }
  EXPECT_TRUE(namesCommit);
  EXPECT_GT(Recording().size(), 1000u);
}

TEST(MdePkgRecordingTest, EveryRecordedCallPrintsTheSameBytes) {
  size_t mismatches = 0;
  for (const RecordedCall &call : Recording()) {
    SCOPED_TRACE(testing::Message() << "recording line " << call.line << ": " << call.text);
    CallResult result = Replay(call);
    // An untouched buffer is expected to hold canaries throughout.
    std::vector<uint8_t> expected = call.buffer.value_or(std::vector<uint8_t>(result.buffer.size(), kCanary));
    bool same = result.returned == call.returned && result.buffer == expected;
    EXPECT_EQ(result.returned, call.returned);
    EXPECT_EQ(result.buffer, expected);
    EXPECT_EQ(result.assertions, kAssertionsCompiledIn ? call.assertions : 0u);
    // Only calls that differ in return value or bytes count towards the limit; a differing
    // assertion count is reported but does not add to it. FAIL returns from the test, which keeps
    // a broad breakage from flooding the log.
    if (!same && ++mismatches == 20) {
      FAIL() << "stopping after 20 differing calls";
    }
  }
}

}  // namespace
}  // namespace zelk::printtest
