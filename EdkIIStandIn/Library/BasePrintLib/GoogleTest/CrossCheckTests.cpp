// Where our conventions agree with C's printf (integers, and the width and
// precision of strings), the host C library is an independent oracle: every
// combination of flags, width, precision and length below must give the same
// text as snprintf. Our %x is upper case, so it is compared with C's %X, and
// our 'l' with C's "ll". A bare '.' leaves EDK II's precision at 1 where C's
// becomes 0, so it is compared with C's ".1"; and a string's precision is
// also its fewest characters, which C writes as a width of the cut string.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "PrintTestSupport.h"

#include <cinttypes>

namespace zelk::printtest {
namespace {

const char *const kFlags[] = {"", "-", "0", "-0"};
const char *const kWidths[] = {"", "1", "2", "5", "12", "25"};
const char *const kPrecisions[] = {"", ".", ".0", ".1", ".3", ".12", ".25"};

const int kInts[] = {0, 1, -1, 7, -7, 42, 255, -255, 65535, 123456789, 2147483647, -2147483647 - 1};
const int64_t kInt64s[] = {0, 1, -1, 4294967296LL, -4294967296LL, 0x123456789ABCDEFLL, INT64_MAX, INT64_MIN};

std::string CPrecision(const char *precision) { return std::string(precision) == "." ? ".1" : precision; }

struct Conversion {
  char Ours;
  char Theirs;
};
const Conversion kConversions[] = {{'d', 'd'}, {'u', 'u'}, {'x', 'X'}};

template <typename VALUE>
void CompareWithC(const std::string &ours, const std::string &theirs, VALUE value) {
  char expected[128];
  char actual[128];
  const int expectedLength = std::snprintf(expected, sizeof(expected), theirs.c_str(), value);
  const UINTN actualLength = AsciiSPrint(actual, sizeof(actual), ours.c_str(), value);
  ASSERT_GE(expectedLength, 0);
  EXPECT_EQ(actualLength, static_cast<UINTN>(expectedLength)) << ours << " with " << value;
  EXPECT_STREQ(actual, expected) << ours << " against C's " << theirs << " with " << value;
}

TEST(PrintCrossCheckTest, IntegersMatchCPrintf) {
  for (const char *flags : kFlags) {
    for (const char *width : kWidths) {
      for (const char *precision : kPrecisions) {
        for (const Conversion &conversion : kConversions) {
          const std::string spec = std::string("[%") + flags + width + precision;
          const std::string theirs = std::string("[%") + flags + width + CPrecision(precision);
          for (int value : kInts) {
            CompareWithC(spec + conversion.Ours + "]", theirs + conversion.Theirs + "]", value);
          }
          for (int64_t value : kInt64s) {
            CompareWithC(spec + "l" + conversion.Ours + "]", theirs + "ll" + conversion.Theirs + "]",
                         static_cast<long long>(value));
          }
          if (HasFailure()) {
            return;
          }
        }
      }
    }
  }
}

// Our %X is C's %0X.
TEST(PrintCrossCheckTest, BigXIsZeroFlaggedHex) {
  for (const char *flags : kFlags) {
    for (const char *width : kWidths) {
      for (const char *precision : kPrecisions) {
        const std::string ours = std::string("[%") + flags + width + precision + "X]";
        const std::string theirs = std::string("[%0") + flags + width + CPrecision(precision) + "X]";
        for (int value : kInts) {
          CompareWithC(ours, theirs, value);
        }
      }
    }
  }
}

TEST(PrintCrossCheckTest, StringWidthAndPrecisionMatchCPrintf) {
  const char *const strings[] = {"", "a", "abc", "abcdefghijklmnopqrstuvwxyz"};
  for (const char *flags : {"", "-"}) {
    for (const char *width : kWidths) {
      for (const char *precision : kPrecisions) {
        const std::string spec = std::string("[%") + flags + width + precision;
        const std::string cPrecision = CPrecision(precision);
        for (const char *text : strings) {
          char cut[128];
          char expected[128];
          char actual[128];
          const std::string cutFormat =
              cPrecision.empty() ? std::string("%s") : "%" + cPrecision.substr(1) + cPrecision + "s";
          std::snprintf(cut, sizeof(cut), cutFormat.c_str(), text);
          std::snprintf(expected, sizeof(expected), (std::string("[%") + flags + width + "s]").c_str(), cut);
          AsciiSPrint(actual, sizeof(actual), (spec + "a]").c_str(), text);
          EXPECT_STREQ(actual, expected) << spec << "a] with \"" << text << "\"";
        }
      }
    }
  }
}

}  // namespace
}  // namespace zelk::printtest
