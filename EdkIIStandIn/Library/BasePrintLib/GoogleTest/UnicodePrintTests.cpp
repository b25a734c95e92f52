// UnicodeSPrint: the same engine with a UTF-16 format and output. Every row
// is checked with a large buffer and with every buffer size from 0 bytes up,
// odd sizes included (see CheckRow).
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "PrintTestSupport.h"

namespace zelk::printtest {
namespace {

// The first three fields print as numbers and the last eight bytes in array order, with a dash
// after the second of them, so the array's A9, B0, DD, 91 appear as "A9B0-DD91" in the rows below.
constexpr GUID kProtocolGuid = {0x452C6CF0, 0x7E80, 0x4778, {0xA9, 0xB0, 0xDD, 0x91, 0x76, 0xAD, 0x53, 0xE8}};

// A typed null keeps the argument pointer-sized in the variadic call; a bare 0 could travel as an
// int where %s, %a and %g read a pointer.
const CHAR8 *const kNullAscii = nullptr;
const CHAR16 *const kNullUnicode = nullptr;
const GUID *const kNullGuid = nullptr;

class UnicodeSPrintTest : public testing::TestWithParam<UnicodeCase> {};

// UnicodeVSPrint halves the byte size, so 7 bytes hold 3 code units: "hello" is cut to "he" plus
// the terminator. Sizes 0 and 1 hold none, and nothing is written.
TEST_P(UnicodeSPrintTest, FormatsAndCutsAtEveryBufferSize) { CheckRow(GetParam()); }

// Newlines are translated only while the format is scanned, hence the unchanged one in the %s
// argument. U+2564 has the low byte of 'd', yet it must print as itself and leave the argument 5
// unread.
const UnicodeCase kLiteralCases[] = {
    UNICODE_CASE("PlainText", u"hello", U(u"hello")),
    UNICODE_CASE("EmptyFormat", u"", U(u"")),
    UNICODE_CASE("PercentSign", u"100%", U(u"100%%")),
    UNICODE_CASE("NonAsciiInFormatCopied", u"\u00E9\u263A=1", U(u"\u00E9\u263A=%d"), 1),
    // Only the whole code unit counts: U+0125 has the low byte of '%'.
    UNICODE_CASE("LowByteOfPercentIsNotPercent", u"\u0125d", U(u"\u0125d")),
    UNICODE_CASE("LowByteOfTypeIsNotType", u"\u2564", U(u"%\u2564"), 5),
    UNICODE_CASE("NewlineBecomesCrLf", u"a\r\nb", U(u"a\nb")),
    UNICODE_CASE("CrLfStaysCrLf", u"a\r\nb", U(u"a\r\nb")),
    UNICODE_CASE("LfCrBecomesCrLf", u"a\r\nb", U(u"a\n\rb")),
    UNICODE_CASE("LoneCrStays", u"a\rb", U(u"a\rb")),
    UNICODE_CASE("NewlineInArgumentUnchanged", u"x\ny", U(u"%s"), U(u"x\ny")),
};
// googletest needs the generated names to be unique within one instantiation.
INSTANTIATE_TEST_SUITE_P(Literals, UnicodeSPrintTest, testing::ValuesIn(kLiteralCases), RowName<UnicodeCase>);

// A '*' reads a UINTN, so the casts must stay. "%5.2s" takes two characters, then pads with 5 - 2
// = 3 blanks. Cuts count code units, so a small buffer can end between the halves of the surrogate
// pair.
const UnicodeCase kStringCases[] = {
    UNICODE_CASE("UnicodeString", u"abc", U(u"%s"), U(u"abc")),
    UNICODE_CASE("NonAsciiCopied", u"caf\u00E9 \u263A", U(u"%s"), U(u"caf\u00E9 \u263A")),
    UNICODE_CASE("SurrogatePairCopied", u"[\U0001F600]", U(u"[%s]"), U(u"\U0001F600")),
    UNICODE_CASE("UnicodeWidthAndPrecision", u"[   ab]", U(u"[%5.2s]"), U(u"abcdef")),
    UNICODE_CASE("UnicodeStarPrecision", u"[abc]", U(u"[%.*s]"), (UINTN)3, U(u"abcdef")),
    UNICODE_CASE("UnicodeLeft", u"[ab  ]", U(u"[%-4s]"), U(u"ab")),
    UNICODE_CASE("AsciiString", u"abc", U(u"%a"), "abc"),
    UNICODE_CASE("AsciiHighByteWidenedAsLatin1", u"caf\u00E9", U(u"%a"), "caf\xE9"),
    UNICODE_CASE("AsciiStarWidthLeft", u"[ab   ]", U(u"[%-*a]"), (UINTN)5, "ab"),
    UNICODE_CASE("AsciiPrecision", u"[ab]", U(u"[%.2a]"), "abcdef"),
    UNICODE_CASE("NullUnicode", u"<null string>", U(u"%s"), kNullUnicode),
    UNICODE_CASE("NullAscii", u"<null string>", U(u"%a"), kNullAscii),
};
INSTANTIATE_TEST_SUITE_P(Strings, UnicodeSPrintTest, testing::ValuesIn(kStringCases), RowName<UnicodeCase>);

// The character 0 gives an empty text, and the default precision of 1 then pads it to one blank.
const UnicodeCase kCharacterCases[] = {
    UNICODE_CASE("Ascii", u"A", U(u"%c"), (CHAR16)'A'),
    UNICODE_CASE("Latin1", u"\u00E9", U(u"%c"), (CHAR16)0x00E9),
    UNICODE_CASE("Bmp", u"\u263A", U(u"%c"), (CHAR16)0x263A),
    UNICODE_CASE("Width", u"[  \u263A]", U(u"[%3c]"), (CHAR16)0x263A),
    UNICODE_CASE("NulPrintsBlank", u"[ ]", U(u"[%c]"), (CHAR16)0),
};
INSTANTIATE_TEST_SUITE_P(Characters, UnicodeSPrintTest, testing::ValuesIn(kCharacterCases), RowName<UnicodeCase>);

// For "%05d" the width becomes the precision: -42 takes 3 characters, so 5 - 3 = 2 zeros go
// between sign and digits. Without 'l' or 'L' only 32 bits count, which turns -1 into 4294967295
// under %u. The smallest INT64 is written as a subtraction because its magnitude does not fit a
// signed literal.
const UnicodeCase kNumberCases[] = {
    UNICODE_CASE("Signed", u"-42", U(u"%d"), -42),
    UNICODE_CASE("SignedZeroPad", u"[-0042]", U(u"[%05d]"), -42),
    UNICODE_CASE("SignedLong", u"-9223372036854775808", U(u"%ld"), (INT64)(-9223372036854775807LL - 1)),
    UNICODE_CASE("Unsigned", u"4294967295", U(u"%u"), -1),
    UNICODE_CASE("UnsignedLong", u"18446744073709551615", U(u"%lu"), ~(UINT64)0),
    UNICODE_CASE("Hex", u"DEADBEEF", U(u"%x"), 0xDEADBEEFu),
    UNICODE_CASE("HexReadsOnlyAnInt", u"34567890", U(u"%x"), (UINT64)0x1234567890ULL),
    UNICODE_CASE("HexLong", u"1234567890", U(u"%Lx"), (UINT64)0x1234567890ULL),
    UNICODE_CASE("HexWidthLeft", u"[1F  ]", U(u"[%-4x]"), 0x1f),
    UNICODE_CASE("BigXPads", u"[0000001F]", U(u"[%8X]"), 0x1f),
    UNICODE_CASE("StarPrecision", u"[0007]", U(u"[%.*u]"), (UINTN)4, 7u),
    UNICODE_CASE("Pointer", u"DEADBEEF", U(u"%p"), (VOID *)0xDEADBEEFULL),
};
INSTANTIATE_TEST_SUITE_P(Numbers, UnicodeSPrintTest, testing::ValuesIn(kNumberCases), RowName<UnicodeCase>);

// Status texts are found by position, so codes 14, 20 and 25 would expose a missing or swapped
// entry before them. Code 100 lies past the table and prints its low 32 bits, 0x64, which drops
// the error bit of a 64-bit status.
const UnicodeCase kTextCases[] = {
    UNICODE_CASE("Guid", u"452C6CF0-7E80-4778-A9B0-DD9176AD53E8", U(u"%g"), &kProtocolGuid),
    UNICODE_CASE("GuidWidth", u"[ 452C6CF0-7E80-4778-A9B0-DD9176AD53E8]", U(u"[%37g]"), &kProtocolGuid),
    UNICODE_CASE("NullGuid", u"<null guid>", U(u"%g"), kNullGuid),
    UNICODE_CASE("StatusSuccess", u"Success", U(u"%r"), RETURN_SUCCESS),
    UNICODE_CASE("StatusNotFound", u"Not Found", U(u"%r"), RETURN_NOT_FOUND),
    UNICODE_CASE("StatusAlreadyStarted", u"Already started", U(u"%r"), RETURN_ALREADY_STARTED),
    UNICODE_CASE("StatusIncompatibleVersion", u"Incompatible Version", U(u"%r"), RETURN_INCOMPATIBLE_VERSION),
    UNICODE_CASE("StatusUnknown", u"00000064", U(u"%r"), ENCODE_ERROR(100)),
    UNICODE_CASE("UnknownType", u"[    q]", U(u"[%5q]")),
    UNICODE_CASE("TrailingPercent", u"x", U(u"x%")),
    UNICODE_CASE("Mixed", u"Attribute: BootMode = 3 (Success)\r\n", U(u"Attribute: %s = %d (%r)\n"), U(u"BootMode"), 3,
                 RETURN_SUCCESS),
};
// Rows run only through such an instantiation, so a new table needs its own.
INSTANTIATE_TEST_SUITE_P(Texts, UnicodeSPrintTest, testing::ValuesIn(kTextCases), RowName<UnicodeCase>);

}  // namespace
}  // namespace zelk::printtest
