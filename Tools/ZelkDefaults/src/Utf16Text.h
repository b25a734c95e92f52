// Conversions between the UTF-8 of YAML files and command lines and the
// UTF-16LE of the default table, and the quoted forms used in messages.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelk::defaults {

struct Utf16Conversion {
  std::u16string text;
  // Byte offset of the first sequence that is not UTF-8, if any; text is then
  // incomplete.
  std::optional<size_t> invalidByte;
};

// Decodes UTF-8. A surrogate code point written out in the bytes (ED A0..BF ..)
// becomes that code unit as it is, so that the caller can judge the UTF-16
// that results; every other malformed sequence stops the conversion.
Utf16Conversion Utf8ToUtf16(const std::string &utf8);

// Index of the first surrogate code unit that is not part of a pair.
std::optional<size_t> FindUnpairedSurrogate(const std::u16string &text);

// Index of the first NUL code unit.
std::optional<size_t> FindNul(const std::u16string &text);

// The text in double quotes, as UTF-8, with quotes, backslashes, control
// characters (C0, DEL and C1), bidirectional controls and unpaired
// surrogates escaped.
std::string QuoteUtf16(const std::u16string &text);

// The text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string &text);

// The bytes as UTF-8: each byte that is not part of a UTF-8 sequence (or is
// part of a surrogate's) becomes U+FFFD.
std::string ValidUtf8(const std::string &bytes);

// Each byte as the Latin-1 character of that number, in UTF-8: the driver's
// ASCII print keeps the low byte of each UTF-16 character it prints.
std::string Latin1ToUtf8(const std::string &bytes);

// The bytes for a terminal: C0 controls, DEL and bytes that are no UTF-8 as
// \xNN, C1 and bidirectional controls as \uNNNN; line ends kept when asked.
std::string TerminalText(const std::string &bytes, bool keepLineEnds);

// The code units little-endian, with a terminator when asked.
std::vector<uint8_t> Utf16LeBytes(const std::u16string &text, bool withTerminator);

// The value read as a UTF-16 string: an even number of bytes that ends in a
// terminator, with no NUL before it and no unpaired surrogate.
std::optional<std::u16string> ValueAsUtf16String(const std::vector<uint8_t> &value);

// "01 00 FF".
std::string HexBytes(const std::vector<uint8_t> &bytes);

}  // namespace zelk::defaults
