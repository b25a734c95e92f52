// AsciiSPrint: one row per conversion, flag, width, precision and argument
// kind. Every row is checked with a large buffer and with every buffer size
// from 0 bytes up (see CheckRow).
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "PrintTestSupport.h"

namespace zelk::printtest {
namespace {

// Pins down the exact text AsciiSPrint produces, with one table of rows for each group of
// conversions. A row holds its name, the expected output, the format and then the arguments, so
// the expected text comes before the format. Each INSTANTIATE_TEST_SUITE_P line feeds its table to
// the one TEST_P body, which passes the row on to CheckRow. Variable arguments carry no type, so
// the casts in the rows matter: they give an argument the width its conversion reads.
constexpr GUID kProtocolGuid = {0x452C6CF0, 0x7E80, 0x4778, {0xA9, 0xB0, 0xDD, 0x91, 0x76, 0xAD, 0x53, 0xE8}};
constexpr GUID kDebugMaskGuid = {0x4c8a2451, 0xc207, 0x405b, {0x96, 0x94, 0x99, 0xea, 0x13, 0x25, 0x13, 0x41}};
// Small values in every field show that each is filled up to its full width with zeros: 0x2 has to
// print as 0002.
constexpr GUID kSmallFieldsGuid = {0x1, 0x2, 0x3, {0x0, 0x4, 0x0, 0x0, 0x0, 0x0, 0x0, 0x5}};
constexpr GUID kZeroGuid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// kProtocolGuid's bytes at an odd address.
alignas(8) constexpr UINT8 kUnalignedGuidBytes[17] = {0x00, 0xF0, 0x6C, 0x2C, 0x45, 0x80, 0x7E, 0x78, 0x47,
                                                     0xA9, 0xB0, 0xDD, 0x91, 0x76, 0xAD, 0x53, 0xE8};

// Typed null pointers, so that a row passes the kind of pointer its conversion takes.
const CHAR8 *const kNullAscii = nullptr;
const CHAR16 *const kNullUnicode = nullptr;
const GUID *const kNullGuid = nullptr;

// Holds no state. It ties the row type to the suite name shared by all the tables below.
class AsciiSPrintTest : public testing::TestWithParam<AsciiCase> {};

// The only test body here, so a new case needs just a row in a table, not new code.
TEST_P(AsciiSPrintTest, FormatsAndCutsAtEveryBufferSize) { CheckRow(GetParam()); }

// Line ends are translated in the format only: "\n", "\r\n" and "\n\r" each give one CR LF, and a
// lone CR stays. A newline inside a %a argument passes through unchanged. The percent sign is
// padded like any other conversion, so %3% prints two blanks and the sign.
const AsciiCase kLiteralCases[] = {
    ASCII_CASE("PlainText", "hello, world", "hello, world"),
    ASCII_CASE("EmptyFormat", "", ""),
    ASCII_CASE("PercentSign", "100%", "100%%"),
    ASCII_CASE("PercentSignWidth", "[  %]", "[%3%]"),
    ASCII_CASE("PercentSignLeft", "[%  ]", "[%-3%]"),
    ASCII_CASE("HighBytesInFormatCopied", "caf\xC3\xA9 1", "caf\xC3\xA9 %d", 1),
    ASCII_CASE("NewlineBecomesCrLf", "a\r\nb", "a\nb"),
    ASCII_CASE("CrLfStaysCrLf", "a\r\nb", "a\r\nb"),
    ASCII_CASE("LfCrBecomesCrLf", "a\r\nb", "a\n\rb"),
    ASCII_CASE("LoneCrStays", "a\rb", "a\rb"),
    ASCII_CASE("TwoNewlines", "\r\n\r\n", "\n\n"),
    ASCII_CASE("NewlineAfterConversion", "7\r\n", "%d\n", 7),
    ASCII_CASE("NewlineInArgumentUnchanged", "x\ny", "%a", "x\ny"),
};
// A table runs only through a line like this one. The first argument prefixes the test names and
// has to differ from that of the other tables, so row names such as "Zero" may recur across tables
// but not within one.
INSTANTIATE_TEST_SUITE_P(Literals, AsciiSPrintTest, testing::ValuesIn(kLiteralCases), RowName<AsciiCase>);

// For strings a precision is both the most and the fewest characters: %.2a cuts "abcdef" to "ab",
// and %.10a puts 7 blanks before "abc". The cut comes first and the width is filled after it, so
// %5.2a gives 3 blanks and "ab". Strings are padded with blanks even under the 0 flag. A width or
// precision given by a star is passed as a UINTN ahead of the string, width first.
const AsciiCase kAsciiStringCases[] = {
    ASCII_CASE("String", "abc", "%a", "abc"),
    ASCII_CASE("EmptyString", "[]", "[%a]", ""),
    ASCII_CASE("Width", "[   ab]", "[%5a]", "ab"),
    ASCII_CASE("WidthSmallerThanString", "[abcdef]", "[%3a]", "abcdef"),
    ASCII_CASE("LeftJustify", "[ab   ]", "[%-5a]", "ab"),
    ASCII_CASE("ZeroFlagPadsWithSpaces", "[   ab]", "[%05a]", "ab"),
    ASCII_CASE("Precision", "[ab]", "[%.2a]", "abcdef"),
    ASCII_CASE("PrecisionZero", "[]", "[%.0a]", "abcdef"),
    // A precision is also the fewest characters: blanks go before a shorter string.
    ASCII_CASE("PrecisionBeyondStringPadsBefore", "[       abc]", "[%.10a]", "abc"),
    ASCII_CASE("ZeroFlagDoesNotPadPrecisionWithZeros", "[   ab]", "[%0.5a]", "ab"),
    ASCII_CASE("WidthAndPrecision", "[   ab]", "[%5.2a]", "abcdef"),
    ASCII_CASE("LeftWidthAndPrecision", "[ab   ]", "[%-5.2a]", "abcdef"),
    ASCII_CASE("StarWidth", "[   ab]", "[%*a]", (UINTN)5, "ab"),
    ASCII_CASE("StarWidthLeft", "[ab   ]", "[%-*a]", (UINTN)5, "ab"),
    ASCII_CASE("StarPrecision", "[ab]", "[%.*a]", (UINTN)2, "abcdef"),
    ASCII_CASE("StarWidthAndPrecision", "[   abc]", "[%*.*a]", (UINTN)6, (UINTN)3, "abcdef"),
    ASCII_CASE("LongFlagIgnored", "abc", "%la", "abc"),
    ASCII_CASE("HighBytesCopied", "caf\xC3\xA9", "%a", "caf\xC3\xA9"),
    ASCII_CASE("Null", "<null string>", "%a", kNullAscii),
    ASCII_CASE("NullWidth", "[  <null string>]", "[%15a]", kNullAscii),
    ASCII_CASE("NullLeft", "[<null string>  ]", "[%-15a]", kNullAscii),
    ASCII_CASE("NullCutToPrecision", "[<nu]", "[%.3a]", kNullAscii),
};
// A null pointer is replaced by a 13-character text that then obeys width and precision like any
// string: width 15 adds 2 blanks, and precision 3 leaves "<nu".
INSTANTIATE_TEST_SUITE_P(AsciiStrings, AsciiSPrintTest, testing::ValuesIn(kAsciiStringCases), RowName<AsciiCase>);

// Output has one byte for each 16-bit unit, not UTF-8: U+0141 loses its high byte and prints as
// 0x41, 'A'. The surrogate row gives its expected text as a std::string with the length 4, because
// a plain literal would end at the NUL that D83D DE00 leaves behind '='. Width and precision count
// these units, so %.*s with 5 puts 2 blanks before "An2".
const AsciiCase kUnicodeStringCases[] = {
    ASCII_CASE("String", "abc", "%s", U(u"abc")),
    ASCII_CASE("EmptyString", "[]", "[%s]", U(u"")),
    ASCII_CASE("Width", "[   ab]", "[%5s]", U(u"ab")),
    ASCII_CASE("LeftJustify", "[ab    ]", "[%-6s]", U(u"ab")),
    ASCII_CASE("Precision", "[ab]", "[%.2s]", U(u"abcdef")),
    ASCII_CASE("StarPrecision", "[abc]", "[%.*s]", (UINTN)3, U(u"abcdef")),
    ASCII_CASE("StarWidthAndPrecision", "[  abc]", "[%*.*s]", (UINTN)5, (UINTN)3, U(u"abcdef")),
    // A UTF-16 character keeps its low byte in ASCII output.
    ASCII_CASE("NonAsciiKeepsLowByte", "caf\xE9", "%s", U(u"caf\u00E9")),
    ASCII_CASE("HighByteDropped", "A", "%s", U(u"\u0141")),
    ASCII_CASE("PaddedUnicodePrecision", "[  An2]", "[%.*s]", (UINTN)5, U(u"An2")),
    // U+1F600 is D83D DE00: the second low byte is a NUL inside the output.
    ASCII_CASE("SurrogatePairKeepsLowBytes", std::string("[=\0]", 4), "[%s]", U(u"\U0001F600")),
    ASCII_CASE("Null", "<null string>", "%s", kNullUnicode),
    ASCII_CASE("NullWidth", "[  <null string>]", "[%15s]", kNullUnicode),
};
INSTANTIATE_TEST_SUITE_P(UnicodeStrings, AsciiSPrintTest, testing::ValuesIn(kUnicodeStringCases), RowName<AsciiCase>);

// A NUL character prints as a blank, so it can't end the text early: %2c gives one blank of
// padding and one for the character. As in %s, only the low byte is kept.
const AsciiCase kCharacterCases[] = {
    ASCII_CASE("Character", "A", "%c", (CHAR16)'A'),
    ASCII_CASE("Width", "[  A]", "[%3c]", (CHAR16)'A'),
    ASCII_CASE("LeftJustify", "[A  ]", "[%-3c]", (CHAR16)'A'),
    ASCII_CASE("NonAsciiKeepsLowByte", "\xE9", "%c", (CHAR16)0x00E9),
    ASCII_CASE("NulPrintsBlank", "[ ]", "[%c]", (CHAR16)0),
    ASCII_CASE("NulWithWidth", "[  ]", "[%2c]", (CHAR16)0),
    ASCII_CASE("Several", "xyz", "%c%c%c", (CHAR16)'x', (CHAR16)'y', (CHAR16)'z'),
};
INSTANTIATE_TEST_SUITE_P(Characters, AsciiSPrintTest, testing::ValuesIn(kCharacterCases), RowName<AsciiCase>);

// The width counts the sign but the precision doesn't: %05d and %.4d both turn -42 into -0042. The
// 0 flag gives way to the - flag and to a precision, so %06.3d prints 3 blanks and 042. The
// smallest int is written as -2147483647 - 1 because 2147483648 doesn't fit an int before the
// minus is applied. Likewise 0x1FFFFFFFF prints as -1 under %d, which sees FFFFFFFF, and as
// 8589934591 under %ld.
const AsciiCase kSignedCases[] = {
    ASCII_CASE("Zero", "0", "%d", 0),
    ASCII_CASE("Positive", "42", "%d", 42),
    ASCII_CASE("Negative", "-42", "%d", -42),
    ASCII_CASE("IntMax", "2147483647", "%d", 2147483647),
    ASCII_CASE("IntMin", "-2147483648", "%d", (int)(-2147483647 - 1)),
    // Without l only an int is read: the upper half of the 64-bit slot is ignored.
    ASCII_CASE("ReadsOnlyAnInt", "-1", "%d", (UINT64)0x1FFFFFFFFULL),
    ASCII_CASE("LongReads64Bits", "8589934591", "%ld", (INT64)0x1FFFFFFFFLL),
    ASCII_CASE("UpperLongReads64Bits", "-8589934591", "%Ld", (INT64)-0x1FFFFFFFFLL),
    ASCII_CASE("DoubleLong", "-1", "%lld", (INT64)-1),
    ASCII_CASE("Int64Min", "-9223372036854775808", "%ld", (INT64)(-9223372036854775807LL - 1)),
    ASCII_CASE("Int64Max", "9223372036854775807", "%ld", (INT64)9223372036854775807LL),
    ASCII_CASE("Width", "[   42]", "[%5d]", 42),
    ASCII_CASE("WidthNegative", "[  -42]", "[%5d]", -42),
    ASCII_CASE("WidthSmallerThanNumber", "[12345]", "[%2d]", 12345),
    ASCII_CASE("LeftJustify", "[42   ]", "[%-5d]", 42),
    ASCII_CASE("ZeroPad", "[00042]", "[%05d]", 42),
    ASCII_CASE("ZeroPadNegative", "[-0042]", "[%05d]", -42),
    ASCII_CASE("ZeroPadNarrowNegative", "[-5]", "[%02d]", -5),
    ASCII_CASE("ZeroPadWidthOneNegative", "[-5]", "[%01d]", -5),
    ASCII_CASE("LeftBeatsZero", "[-42  ]", "[%-05d]", -42),
    ASCII_CASE("LeftBeatsZeroEitherOrder", "[42   ]", "[%0-5d]", 42),
    ASCII_CASE("Precision", "[0042]", "[%.4d]", 42),
    ASCII_CASE("PrecisionNegative", "[-0042]", "[%.4d]", -42),
    ASCII_CASE("WidthAndPrecision", "[ -0042]", "[%6.4d]", -42),
    ASCII_CASE("PrecisionBeatsZero", "[   042]", "[%06.3d]", 42),
    ASCII_CASE("PrecisionZeroValueZero", "[]", "[%.0d]", 0),
    ASCII_CASE("PrecisionZeroValueZeroWidth", "[   ]", "[%3.0d]", 0),
    ASCII_CASE("PrecisionZeroValueSeven", "[7]", "[%.0d]", 7),
    // A bare '.' leaves the precision at 1.
    ASCII_CASE("BareDotKeepsPrecisionOne", "[0]", "[%.d]", 0),
    ASCII_CASE("StarWidth", "[   7]", "[%*d]", (UINTN)4, 7),
    ASCII_CASE("StarWidthZeroPad", "[0007]", "[%0*d]", (UINTN)4, 7),
    ASCII_CASE("StarPrecision", "[007]", "[%.*d]", (UINTN)3, 7),
    ASCII_CASE("StarWidthAndPrecision", "[   -07]", "[%*.*d]", (UINTN)6, (UINTN)2, -7),
    ASCII_CASE("LongWithWidth", "[     -100000000000]", "[%18ld]", (INT64)-100000000000LL),
    ASCII_CASE("PlusFlag", "[+5]", "[%+d]", 5),
    ASCII_CASE("PlusFlagNegative", "[-5]", "[%+d]", -5),
    ASCII_CASE("PlusFlagZeroPad", "[+0005]", "[%+05d]", 5),
    ASCII_CASE("BlankFlag", "[ 5]", "[% d]", 5),
    ASCII_CASE("PlusBeatsBlank", "[+5]", "[% +d]", 5),
    ASCII_CASE("CommaGroupsByThree", "[-1,234,567]", "[%,d]", -1234567),
    ASCII_CASE("CommaIgnoresZeroFlag", "[    12,345]", "[%,010d]", 12345),
    ASCII_CASE("CommaIgnoresPrecision", "[12,345]", "[%,.8d]", 12345),
};
// Two edge cases here are easy to break: %.0d prints no digit for the value 0 but still fills its
// width, and a comma switches off both zero padding and precision, so %,010d turns 12345 into 4
// blanks and "12,345".
INSTANTIATE_TEST_SUITE_P(SignedDecimal, AsciiSPrintTest, testing::ValuesIn(kSignedCases), RowName<AsciiCase>);

// The same 32 bits are read as for %d but without a sign, so -1 prints as 4294967295. A 64-bit
// value needs %lu or %Lu, otherwise its upper half is dropped.
const AsciiCase kUnsignedCases[] = {
    ASCII_CASE("Zero", "0", "%u", 0u),
    ASCII_CASE("Value", "42", "%u", 42u),
    ASCII_CASE("MinusOneIsUintMax", "4294967295", "%u", -1),
    ASCII_CASE("ReadsOnlyAnInt", "4294967295", "%u", (UINT64)0x1FFFFFFFFULL),
    ASCII_CASE("LongMax", "18446744073709551615", "%lu", ~(UINT64)0),
    ASCII_CASE("UpperLong", "10000000000", "%Lu", (UINT64)10000000000ULL),
    ASCII_CASE("Width", "[    7]", "[%5u]", 7u),
    ASCII_CASE("ZeroPad", "[00007]", "[%05u]", 7u),
    ASCII_CASE("LeftJustify", "[7    ]", "[%-5u]", 7u),
    ASCII_CASE("Precision", "[007]", "[%.3u]", 7u),
};
INSTANTIATE_TEST_SUITE_P(UnsignedDecimal, AsciiSPrintTest, testing::ValuesIn(kUnsignedCases), RowName<AsciiCase>);

const AsciiCase kHexCases[] = {
    ASCII_CASE("Zero", "0", "%x", 0),
    ASCII_CASE("UpperCaseDigits", "1F", "%x", 0x1f),
    ASCII_CASE("DeadBeef", "DEADBEEF", "%x", 0xDEADBEEFu),
    ASCII_CASE("MinusOne", "FFFFFFFF", "%x", -1),
    ASCII_CASE("ReadsOnlyAnInt", "34567890", "%x", (UINT64)0x1234567890ULL),
    ASCII_CASE("Long", "123456789ABCDEF0", "%lx", (UINT64)0x123456789ABCDEF0ULL),
    ASCII_CASE("UpperLong", "1234567890", "%Lx", (UINT64)0x1234567890ULL),
    ASCII_CASE("LongMax", "FFFFFFFFFFFFFFFF", "%lx", ~(UINT64)0),
    ASCII_CASE("Width", "[      1F]", "[%8x]", 0x1f),
    ASCII_CASE("ZeroPad", "[0000001F]", "[%08x]", 0x1f),
    ASCII_CASE("LeftJustify", "[1F      ]", "[%-8x]", 0x1f),
    ASCII_CASE("Precision", "[001F]", "[%.4x]", 0x1f),
    ASCII_CASE("WidthAndPrecision", "[  001F]", "[%6.4x]", 0x1f),
    ASCII_CASE("StarWidthZeroPad", "[000A]", "[%0*x]", (UINTN)4, 0xA),
    ASCII_CASE("BigX", "1F", "%X", 0x1f),
    ASCII_CASE("BigXPadsWithZeros", "[0000001F]", "[%8X]", 0x1f),
    ASCII_CASE("BigXLeftPadsWithSpaces", "[1F      ]", "[%-8X]", 0x1f),
    ASCII_CASE("BigXPrecisionPadsWidthWithSpaces", "[    001F]", "[%8.4X]", 0x1f),
    ASCII_CASE("BigXStarWidth", "[000A]", "[%*X]", (UINTN)4, 0xA),
    ASCII_CASE("BigXLong", "[0000000000001234]", "[%16lX]", (UINT64)0x1234),
    ASCII_CASE("BigXLongMax", "FFFFFFFFFFFFFFFF", "%lX", ~(UINT64)0),
    ASCII_CASE("BigXReadsOnlyAnInt", "34567890", "%X", (UINT64)0x1234567890ULL),
};
INSTANTIATE_TEST_SUITE_P(Hexadecimal, AsciiSPrintTest, testing::ValuesIn(kHexCases), RowName<AsciiCase>);

// All 64 bits are printed without an l flag, in upper case and with no 0x in front, and null is a
// plain 0. A precision sets the fewest digits, so %.20p puts 16 zeros before 1234. Unlike %d, %p
// ignores the + flag.
const AsciiCase kPointerCases[] = {
    ASCII_CASE("NoLeadingZeros", "1234", "%p", (VOID *)0x1234),
    ASCII_CASE("Null", "0", "%p", (VOID *)nullptr),
    ASCII_CASE("High", "FFFF800012345678", "%p", (VOID *)0xFFFF800012345678ULL),
    // %p pads a width with zeros, as %X does.
    ASCII_CASE("WidthPadsWithZeros", "[00000000000000001234]", "[%20p]", (VOID *)0x1234),
    ASCII_CASE("LeftJustify", "[1234                ]", "[%-20p]", (VOID *)0x1234),
    ASCII_CASE("PrecisionIsMinimumDigits", "[00000000000000001234]", "[%.20p]", (VOID *)0x1234),
    ASCII_CASE("SignFlagsIgnored", "[1234]", "[%+p]", (VOID *)0x1234),
};
INSTANTIATE_TEST_SUITE_P(Pointers, AsciiSPrintTest, testing::ValuesIn(kPointerCases), RowName<AsciiCase>);

// The argument is a pointer to the GUID, not the GUID itself. The text has 36 characters, so width
// 40 adds 4 blanks, and a null pointer gives an 11-character text padded the same way. The
// unaligned row points at byte 1 of an 8-aligned array, an odd address. Its first three fields are
// stored low byte first, so F0 6C 2C 45 has to print as 452C6CF0, while the last eight bytes print
// in storage order.
const AsciiCase kGuidCases[] = {
    ASCII_CASE("Guid", "452C6CF0-7E80-4778-A9B0-DD9176AD53E8", "%g", &kProtocolGuid),
    ASCII_CASE("LowerCaseSourceUpperCaseText", "4C8A2451-C207-405B-9694-99EA13251341", "%g", &kDebugMaskGuid),
    ASCII_CASE("FieldsZeroPadded", "00000001-0002-0003-0004-000000000005", "%g", &kSmallFieldsGuid),
    ASCII_CASE("Zero", "00000000-0000-0000-0000-000000000000", "%g", &kZeroGuid),
    ASCII_CASE("Unaligned", "452C6CF0-7E80-4778-A9B0-DD9176AD53E8", "%g", (const GUID *)&kUnalignedGuidBytes[1]),
    ASCII_CASE("Width", "[    452C6CF0-7E80-4778-A9B0-DD9176AD53E8]", "[%40g]", &kProtocolGuid),
    ASCII_CASE("LeftJustify", "[452C6CF0-7E80-4778-A9B0-DD9176AD53E8    ]", "[%-40g]", &kProtocolGuid),
    ASCII_CASE("Null", "<null guid>", "%g", kNullGuid),
    ASCII_CASE("NullWidth", "[ <null guid>]", "[%12g]", kNullGuid),
    ASCII_CASE("InText", "{452C6CF0-7E80-4778-A9B0-DD9176AD53E8} already installed in database",
               "{%g} already installed in database", &kProtocolGuid),
};
INSTANTIATE_TEST_SUITE_P(Guids, AsciiSPrintTest, testing::ValuesIn(kGuidCases), RowName<AsciiCase>);

// The lookup has separate limits for errors and warnings: error 35 and warning 7 still have a
// text, error 36 and warning 8 don't. A code with no text prints as 8 hex digits without its error
// bit, so ENCODE_ERROR(100) gives 00000064. Plain numbers are cast to RETURN_STATUS so that a full
// 64-bit value is passed. The texts are compared exactly, including the small s in "Already
// started".
const AsciiCase kStatusCases[] = {
    ASCII_CASE("Success", "Success", "%r", RETURN_SUCCESS),
    ASCII_CASE("LoadError", "Load Error", "%r", RETURN_LOAD_ERROR),
    ASCII_CASE("InvalidParameter", "Invalid Parameter", "%r", RETURN_INVALID_PARAMETER),
    ASCII_CASE("Unsupported", "Unsupported", "%r", RETURN_UNSUPPORTED),
    ASCII_CASE("BadBufferSize", "Bad Buffer Size", "%r", RETURN_BAD_BUFFER_SIZE),
    ASCII_CASE("BufferTooSmall", "Buffer Too Small", "%r", RETURN_BUFFER_TOO_SMALL),
    ASCII_CASE("NotReady", "Not Ready", "%r", RETURN_NOT_READY),
    ASCII_CASE("DeviceError", "Device Error", "%r", RETURN_DEVICE_ERROR),
    ASCII_CASE("WriteProtected", "Write Protected", "%r", RETURN_WRITE_PROTECTED),
    ASCII_CASE("OutOfResources", "Out of Resources", "%r", RETURN_OUT_OF_RESOURCES),
    ASCII_CASE("NotFound", "Not Found", "%r", RETURN_NOT_FOUND),
    ASCII_CASE("AccessDenied", "Access Denied", "%r", RETURN_ACCESS_DENIED),
    ASCII_CASE("AlreadyStarted", "Already started", "%r", RETURN_ALREADY_STARTED),
    ASCII_CASE("Aborted", "Aborted", "%r", RETURN_ABORTED),
    ASCII_CASE("IncompatibleVersion", "Incompatible Version", "%r", RETURN_INCOMPATIBLE_VERSION),
    // A code without a text prints its low 32 bits.
    ASCII_CASE("UnknownErrorAsLow32Bits", "00000064", "%r", ENCODE_ERROR(100)),
    ASCII_CASE("VolumeCorrupted", "Volume Corrupt", "%r", ENCODE_ERROR(10)),
    ASCII_CASE("HttpError", "HTTP Error", "%r", ENCODE_ERROR(35)),
    ASCII_CASE("ErrorBeyondTheTexts", "00000024", "%r", ENCODE_ERROR(36)),
    ASCII_CASE("ErrorBitAloneAsLow32Bits", "00000000", "%r", ENCODE_ERROR(0)),
    ASCII_CASE("WarningUnknownGlyph", "Warning Unknown Glyph", "%r", (RETURN_STATUS)1),
    ASCII_CASE("WarningResetRequired", "Warning Reset Required", "%r", (RETURN_STATUS)7),
    ASCII_CASE("WarningBeyondTheTexts", "00000008", "%r", (RETURN_STATUS)8),
    ASCII_CASE("LargeNonErrorAsLow32Bits", "345678AB", "%r", (RETURN_STATUS)0x12345678ABULL),
    ASCII_CASE("Precision", "[Not]", "[%.3r]", RETURN_NOT_FOUND),
    ASCII_CASE("PrecisionPadsBefore", "[   Not Found]", "[%.12r]", RETURN_NOT_FOUND),
    ASCII_CASE("Width", "[   Not Found]", "[%12r]", RETURN_NOT_FOUND),
    ASCII_CASE("LeftJustify", "[Not Found   ]", "[%-12r]", RETURN_NOT_FOUND),
    ASCII_CASE("UnknownWidth", "[  00000010]", "[%10r]", (RETURN_STATUS)0x10),
    ASCII_CASE("InText", "Install: Invalid Parameter.\r\n", "Install: %r.\n", RETURN_INVALID_PARAMETER),
};
// A status text follows the string rules: precision 3 cuts "Not Found" to "Not", and precision 12
// puts 3 blanks before its 9 characters. The hex form is padded to the width with blanks.
INSTANTIATE_TEST_SUITE_P(Statuses, AsciiSPrintTest, testing::ValuesIn(kStatusCases), RowName<AsciiCase>);

// A conversion we do not know prints its character in the field; a format
// that ends inside a conversion prints only the field's blanks.
const AsciiCase kUnknownCases[] = {
    ASCII_CASE("UnknownType", "q", "%q"),
    ASCII_CASE("UnknownTypeWithFlags", "[  q     ]", "[%-08.3lq]"),
    ASCII_CASE("UnknownTypeThenConversion", "q 5", "%q %d", 5),
    ASCII_CASE("StarArgumentStillTaken", "  q7", "%*q%d", (UINTN)3, 7),
    ASCII_CASE("HashFlagUnknown", "#x", "%#x", 0x1F),
        ASCII_CASE("TrailingPercent", "abc", "abc%"),
    ASCII_CASE("TrailingIncompleteConversion", "abc     ", "abc%-5"),
    ASCII_CASE("TrailingLength", "", "%l"),
    ASCII_CASE("PercentThenNewline", "\r\n", "%\n"),
    ASCII_CASE("LastPrecisionWins", "001", "%.5.3d", 1),
};
// In %-08.3lq the precision makes "  q" and the left-justified width adds 5 blanks, 8 characters
// in all. A star takes its argument even before an unknown type; otherwise %d would print 3
// instead of 7. In %#x the unknown character is '#', so the x after it is ordinary text and 0x1F
// is never read. A newline right after % is still written as CR LF.
INSTANTIATE_TEST_SUITE_P(Unknown, AsciiSPrintTest, testing::ValuesIn(kUnknownCases), RowName<AsciiCase>);

// Arguments of every kind taken in order, and the driver's own messages.
const AsciiCase kMixedCases[] = {
    ASCII_CASE("EveryKindInOrder", "abc=-1 Not Found wide Z 1F 10 18446744073709551615 %",
               "%a=%d %r %s %c %x %p %lu %%", "abc", -1, RETURN_NOT_FOUND, U(u"wide"), (CHAR16)'Z', 0x1f,
               (VOID *)0x10, ~(UINT64)0),
    ASCII_CASE("AssertReport", "ASSERT [ZelkPlatformAttributeDefaultsDxe] Driver.c(42): Status == 0\r\n",
               "ASSERT [%a] %a(%d): %a\n", "ZelkPlatformAttributeDefaultsDxe", "Driver.c", (INT32)42, "Status == 0"),
    ASCII_CASE("SkuTrace", "Start checking attributes for SKU 1A2B.\r\n", "Start checking attributes for SKU %x.\n",
               (UINT16)0x1A2B),
    ASCII_CASE("AttributeTrace", "Attribute: BootMode, with Default Fast.\r\n", "Attribute: %s, with Default %s.\n",
               U(u"BootMode"), U(u"Fast")),
};
// The first row shows that each conversion takes exactly one argument and %% none, since one too
// many or too few would spoil all the output after it. The UINT16 in the SKU row needs no cast to
// a wider type: it is promoted to int when passed, which is what %x reads.
INSTANTIATE_TEST_SUITE_P(Mixed, AsciiSPrintTest, testing::ValuesIn(kMixedCases), RowName<AsciiCase>);

}  // namespace
}  // namespace zelk::printtest
