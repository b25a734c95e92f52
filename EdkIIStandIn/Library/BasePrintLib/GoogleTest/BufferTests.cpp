// Buffer handling of the print library: sizes with no room, cuts, NULL
// arguments, huge widths, the VA_LIST entry points, and precision bounding the
// reads of a string that has no terminator (placed right before a PROT_NONE
// page).
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "PrintTestSupport.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "HostDebugLog.h"

namespace zelk::printtest {
namespace {

constexpr UINTN kMaxUintn = ~(UINTN)0;
constexpr UINTN kMaxIntn = kMaxUintn >> 1;

#if defined(MDEPKG_NDEBUG)
constexpr bool kAssertionsCompiledIn = false;
#else
constexpr bool kAssertionsCompiledIn = true;
#endif

// EFIAPI variadic forwarders, as DebugPrint is: they hand their VA_LIST on.
UINTN EFIAPI ForwardAscii(CHAR8 *Buffer, UINTN BufferSize, const CHAR8 *Format, ...) {
  VA_LIST Marker;
  VA_START(Marker, Format);
  UINTN Length = AsciiVSPrint(Buffer, BufferSize, Format, Marker);
  VA_END(Marker);
  return Length;
}

UINTN EFIAPI ForwardUnicode(CHAR16 *Buffer, UINTN BufferSize, const CHAR16 *Format, ...) {
  VA_LIST Marker;
  VA_START(Marker, Format);
  UINTN Length = UnicodeVSPrint(Buffer, BufferSize, Format, Marker);
  VA_END(Marker);
  return Length;
}

// Takes its first variadic argument itself: the list handed on starts after it.
UINTN EFIAPI ForwardAsciiAfterOne(CHAR8 *Buffer, UINTN BufferSize, const CHAR8 *Format, ...) {
  VA_LIST Marker;
  VA_START(Marker, Format);
  (void)VA_ARG(Marker, UINTN);
  UINTN Length = AsciiVSPrint(Buffer, BufferSize, Format, Marker);
  VA_END(Marker);
  return Length;
}

std::u16string Str16(const CHAR16 *text) { return std::u16string(reinterpret_cast<const char16_t *>(text)); }

class PrintBufferTest : public testing::Test {
 protected:
  static constexpr CHAR8 kMark = static_cast<CHAR8>(0xA5);
  static constexpr CHAR16 kMark16 = 0xA5A5;

  void SetUp() override {
    std::memset(ascii_, kMark, sizeof(ascii_));
    for (CHAR16 &c : unicode_) {
      c = kMark16;
    }
  }

  CHAR8 ascii_[64];
  CHAR16 unicode_[32];
};

TEST_F(PrintBufferTest, AsciiSizeZeroWritesNothing) {
  EXPECT_EQ(AsciiSPrint(ascii_, 0, "abc"), 0u);
  EXPECT_EQ(ascii_[0], kMark);
}

TEST_F(PrintBufferTest, AsciiSizeOneWritesOnlyTheTerminator) {
  EXPECT_EQ(AsciiSPrint(ascii_, 1, "abc"), 0u);
  EXPECT_EQ(ascii_[0], 0);
  EXPECT_EQ(ascii_[1], kMark);
}

TEST_F(PrintBufferTest, UnicodeSizeOneHasNoRoomForATerminator) {
  EXPECT_EQ(UnicodeSPrint(unicode_, 1, U(u"abc")), 0u);
  EXPECT_EQ(unicode_[0], kMark16);
}

TEST_F(PrintBufferTest, UnicodeOddSizeUsesWholeCharactersOnly) {
  // 5 bytes hold two CHAR16: one character and the terminator; byte 4 stays.
  EXPECT_EQ(UnicodeSPrint(unicode_, 5, U(u"abc")), 1u);
  EXPECT_EQ(unicode_[0], u'a');
  EXPECT_EQ(unicode_[1], 0);
  EXPECT_EQ(unicode_[2], kMark16);
}

TEST_F(PrintBufferTest, CutOutputIsTerminatedAndCountsWhatWasWritten) {
  EXPECT_EQ(AsciiSPrint(ascii_, 6, "value %d!", 12345), 5u);
  EXPECT_STREQ(ascii_, "value");
  EXPECT_EQ(ascii_[6], kMark);

  EXPECT_EQ(UnicodeSPrint(unicode_, 12, U(u"value %d!"), 12345), 5u);
  EXPECT_EQ(Str16(unicode_), u"value");
  EXPECT_EQ(unicode_[6], kMark16);
}

TEST_F(PrintBufferTest, CutMayFallBetweenCrAndLf) {
  EXPECT_EQ(AsciiSPrint(ascii_, 4, "ab\n"), 3u);
  EXPECT_STREQ(ascii_, "ab\r");
}

TEST_F(PrintBufferTest, ExactFitKeepsEverything) {
  EXPECT_EQ(AsciiSPrint(ascii_, 4, "%a", "abc"), 3u);
  EXPECT_STREQ(ascii_, "abc");
  EXPECT_EQ(ascii_[4], kMark);
}

TEST_F(PrintBufferTest, NullBufferGivesZero) {
  EXPECT_EQ(AsciiSPrint(nullptr, 16, "abc"), 0u);
  EXPECT_EQ(UnicodeSPrint(nullptr, 16, U(u"abc")), 0u);
}

TEST_F(PrintBufferTest, NullFormatAssertsAndWritesNothing) {
  zelk::host::ClearDebugMessages();
  EXPECT_EQ(AsciiSPrint(ascii_, sizeof(ascii_), nullptr), 0u);
  EXPECT_EQ(ascii_[0], kMark);
  EXPECT_EQ(UnicodeSPrint(unicode_, sizeof(unicode_), nullptr), 0u);
  EXPECT_EQ(unicode_[0], kMark16);
  EXPECT_EQ(zelk::host::AssertionReports().size(), kAssertionsCompiledIn ? 2u : 0u);
}

// The engine stops at the end of the buffer: a width or precision of
// MAX_INTN costs no more than the buffer. Padding is counted as signed, so a
// width or precision above MAX_INTN pads nothing.
TEST_F(PrintBufferTest, HugeStarWidthFillsBufferAndStops) {
  EXPECT_EQ(AsciiSPrint(ascii_, 8, "%*d", kMaxIntn, 5), 7u);
  EXPECT_STREQ(ascii_, "       ");
  EXPECT_EQ(ascii_[8], kMark);
  EXPECT_EQ(AsciiSPrint(ascii_, 8, "%*d", kMaxUintn, 5), 1u);
  EXPECT_STREQ(ascii_, "5");
}

TEST_F(PrintBufferTest, HugeStarPrecisionFillsBufferWithZeros) {
  EXPECT_EQ(AsciiSPrint(ascii_, 8, "%.*x", kMaxIntn, 5), 7u);
  EXPECT_STREQ(ascii_, "0000000");
  EXPECT_EQ(AsciiSPrint(ascii_, 8, "%.*x", kMaxUintn, 5), 1u);
  EXPECT_STREQ(ascii_, "5");
}

TEST_F(PrintBufferTest, HugeWrittenWidthSaturates) {
  EXPECT_EQ(AsciiSPrint(ascii_, 8, "%-99999999999999999999999a|", "ab"), 7u);
  EXPECT_STREQ(ascii_, "ab     ");
}

// BufferSize is a limit, not a length to touch, up to the longest string
// the library accepts (1,000,000 characters); a larger one is an assertion.
TEST_F(PrintBufferTest, HugeBufferSize) {
  EXPECT_EQ(AsciiSPrint(ascii_, 1000000, "%a-%d", "x", 1), 3u);
  EXPECT_STREQ(ascii_, "x-1");
  EXPECT_EQ(ascii_[4], kMark);
  EXPECT_EQ(UnicodeSPrint(unicode_, 2000001, U(u"%a-%d"), "x", 1), 3u);
  EXPECT_EQ(Str16(unicode_), u"x-1");

  zelk::host::ClearDebugMessages();
  std::fill(std::begin(ascii_), std::end(ascii_), kMark);
  EXPECT_EQ(AsciiSPrint(ascii_, 1000001, "%a-%d", "x", 1), 0u);
  EXPECT_EQ(AsciiSPrint(ascii_, kMaxUintn, "%a-%d", "x", 1), 0u);
  EXPECT_EQ(ascii_[0], kMark);
  EXPECT_EQ(zelk::host::AssertionReports().size(), kAssertionsCompiledIn ? 2u : 0u);
}

TEST_F(PrintBufferTest, AsciiVSPrintReadsTheList) {
  EXPECT_EQ(ForwardAscii(ascii_, sizeof(ascii_), "%a %d %lx %s %r", "a", -3, (UINT64)0xABCDEF012345ULL, U(u"w"),
                         RETURN_NOT_FOUND),
            29u);
  EXPECT_STREQ(ascii_, "a -3 ABCDEF012345 w Not Found");
}

TEST_F(PrintBufferTest, UnicodeVSPrintReadsTheList) {
  EXPECT_EQ(ForwardUnicode(unicode_, sizeof(unicode_), U(u"%s=%u%c"), U(u"key"), 7u, (CHAR16)0x263A), 6u);
  EXPECT_EQ(Str16(unicode_), u"key=7\u263A");
}

TEST_F(PrintBufferTest, VSPrintStartsWhereTheListStands) {
  EXPECT_EQ(ForwardAsciiAfterOne(ascii_, sizeof(ascii_), "%d,%d", (UINTN)99, 1, 2), 3u);
  EXPECT_STREQ(ascii_, "1,2");
}

TEST_F(PrintBufferTest, VSPrintCutsLikeSPrint) {
  EXPECT_EQ(ForwardAscii(ascii_, 3, "%d", 12345), 2u);
  EXPECT_STREQ(ascii_, "12");
  EXPECT_EQ(ForwardUnicode(unicode_, 6, U(u"%d"), 12345), 2u);
  EXPECT_EQ(Str16(unicode_), u"12");
}

// Values that are not NUL-terminated end right before an inaccessible page:
// reading one character past the precision faults.
class PrecisionBoundsReadsTest : public testing::Test {
 protected:
  GuardedPages pages_;
  CHAR8 ascii_[64] = {};
  CHAR16 unicode_[64] = {};
};

TEST_F(PrecisionBoundsReadsTest, AsciiStringStarPrecision) {
  const CHAR8 *value = pages_.PlaceAtEnd<CHAR8>(std::string("abcdef"));
  EXPECT_EQ(AsciiSPrint(ascii_, sizeof(ascii_), "[%.*a]", (UINTN)6, value), 8u);
  EXPECT_STREQ(ascii_, "[abcdef]");
}

TEST_F(PrecisionBoundsReadsTest, AsciiStringWrittenPrecisionWithWidth) {
  const CHAR8 *value = pages_.PlaceAtEnd<CHAR8>(std::string("abc"));
  EXPECT_EQ(AsciiSPrint(ascii_, sizeof(ascii_), "[%-6.3a][%6.3a]", value, value), 16u);
  EXPECT_STREQ(ascii_, "[abc   ][   abc]");
}

TEST_F(PrecisionBoundsReadsTest, UnicodeStringInAsciiOutput) {
  const CHAR16 *value = pages_.PlaceAtEnd<CHAR16>(std::u16string(u"Fast"));
  EXPECT_EQ(AsciiSPrint(ascii_, sizeof(ascii_), "Default %.*s.", (UINTN)4, value), 13u);
  EXPECT_STREQ(ascii_, "Default Fast.");
}

TEST_F(PrecisionBoundsReadsTest, UnicodeStringInUnicodeOutput) {
  const CHAR16 *value = pages_.PlaceAtEnd<CHAR16>(std::u16string(u"caf\u00E9"));
  EXPECT_EQ(UnicodeSPrint(unicode_, sizeof(unicode_), U(u"<%.*s>"), (UINTN)4, value), 6u);
  EXPECT_EQ(Str16(unicode_), u"<caf\u00E9>");
}

TEST_F(PrecisionBoundsReadsTest, AsciiStringInUnicodeOutput) {
  const CHAR8 *value = pages_.PlaceAtEnd<CHAR8>(std::string("xyz"));
  EXPECT_EQ(UnicodeSPrint(unicode_, sizeof(unicode_), U(u"%.3a"), value), 3u);
  EXPECT_EQ(Str16(unicode_), u"xyz");
}

TEST_F(PrecisionBoundsReadsTest, PrecisionZeroReadsNothing) {
  const void *guard = pages_.Guard();
  EXPECT_EQ(AsciiSPrint(ascii_, sizeof(ascii_), "[%.0a][%.*s][%3.0a]", (const CHAR8 *)guard, (UINTN)0,
                        (const CHAR16 *)guard, (const CHAR8 *)guard),
            9u);
  EXPECT_STREQ(ascii_, "[][][   ]");
}

TEST_F(PrecisionBoundsReadsTest, TerminatorBeforePrecisionStops) {
  const CHAR8 *value = pages_.PlaceAtEnd<CHAR8>(std::string("ab\0", 3));
  EXPECT_EQ(AsciiSPrint(ascii_, sizeof(ascii_), "%.5a", value), 5u);
  EXPECT_STREQ(ascii_, "   ab");
}

TEST_F(PrecisionBoundsReadsTest, CutOutputDoesNotNeedMoreOfTheString) {
  const CHAR8 *value = pages_.PlaceAtEnd<CHAR8>(std::string("abcdef"));
  EXPECT_EQ(AsciiSPrint(ascii_, 4, "%.6a", value), 3u);
  EXPECT_STREQ(ascii_, "abc");
}

// The guard is real: without a precision the same value is read past its end.
TEST_F(PrecisionBoundsReadsTest, GuardPageFaultsWithoutPrecision) {
  const CHAR8 *value = pages_.PlaceAtEnd<CHAR8>(std::string("abcdef"));
  EXPECT_DEATH(AsciiSPrint(ascii_, sizeof(ascii_), "%a", value), "");
}

}  // namespace
}  // namespace zelk::printtest
