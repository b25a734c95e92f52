// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "Utf16Text.h"

#include <cstdio>

namespace zelk::defaults {
namespace {

// Converts text between UTF-8, UTF-16 and raw bytes, and renders it for messages. One strict
// decoder reads UTF-8 for the conversion to UTF-16, the repair of damaged text and the terminal
// output, while one encoder writes the code points that the other functions produce. Surrogates
// pass through the decoder, so each path settles them itself: the repair replaces them, the
// terminal output escapes them, and the conversion to UTF-16 keeps them for a separate search. The
// functions share no state and can be called in any order.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Does not check its input: a surrogate would come out as three bytes, and a value above 0x10FFFF
// as garbage. The callers here replace or escape lone surrogates first.
void AppendUtf8(std::string &out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// The length of the UTF-8 sequence at `i` and its code point, or 0 when the
// bytes there are no UTF-8. A surrogate written out in the bytes (ED A0..BF ..)
// is decoded as it is: the callers judge it.
size_t DecodeUtf8(const std::string &utf8, size_t i, uint32_t *codePoint) {
  // `i` must be below `utf8.size()`. On failure `*codePoint` may hold a partial value, so look at
  // the returned length first.
  const auto lead = static_cast<unsigned char>(utf8[i]);
  size_t length = 0;
  unsigned char secondMin = 0x80;
  unsigned char secondMax = 0xBF;
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  }
  // C0 and C1 are left out because they could only encode values below 0x80, which have a one-byte
  // form.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    *codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    *codePoint = lead & 0x0F;
    // E0 needs A0.. to avoid overlong forms.
    secondMin = (lead == 0xE0) ? 0xA0 : 0x80;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    *codePoint = lead & 0x07;
    // F0 needs 90.. to avoid overlong forms, and F4 stops at 8F because 0x10FFFF is the last code
    // point.
    secondMin = (lead == 0xF0) ? 0x90 : 0x80;
    secondMax = (lead == 0xF4) ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // Checked before the loop, so that a sequence cut off by the end of the text is never read past
  // it.
  if (i + length > utf8.size()) {
    return 0;
  }
  // Each further byte adds six bits. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
  for (size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(utf8[i + k]);
    const bool inRange = (k == 1) ? (byte >= secondMin && byte <= secondMax) : IsContinuation(byte);
    if (!inRange) {
      return 0;
    }
    *codePoint = (*codePoint << 6) | (byte & 0x3F);
  }
  return length;
}

bool IsSurrogate(uint32_t codePoint) { return codePoint >= 0xD800 && codePoint <= 0xDFFF; }

// Characters that a terminal does not show as themselves: C0 and C1 controls,
// DEL, and the bidirectional controls, which reorder what a reader sees.
bool IsHiddenOnTerminal(uint32_t codePoint) {
  // Controls, bidirectional controls, and the characters that take no width
  // (soft hyphen, zero-width space and joiners, word joiner and invisible
  // operators, byte order mark), which would make two names look the same.
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x00AD || codePoint == 0x061C ||
         codePoint == 0x180E || (codePoint >= 0x200B && codePoint <= 0x200F) ||
         (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2060 && codePoint <= 0x2069) ||
         codePoint == 0xFEFF;
}

std::string Escape(const char *format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

}  // namespace

Utf16Conversion Utf8ToUtf16(const std::string &utf8) {
  Utf16Conversion result;
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t codePoint = 0;
    const size_t length = DecodeUtf8(utf8, i, &codePoint);
    // `text` keeps what was converted before the bad byte, so callers must look at `invalidByte`
    // before using it.
    if (length == 0) {
      result.invalidByte = i;
      return result;
    }
    // For U+1F600 the rest is 0xF600: its upper ten bits give D83D and its lower ten give DE00.
    if (codePoint >= 0x10000) {
      codePoint -= 0x10000;
      result.text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
      result.text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    } else {
      result.text += static_cast<char16_t>(codePoint);
    }
    i += length;
  }
  return result;
}

std::string ValidUtf8(const std::string &bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    uint32_t codePoint = 0;
    const size_t length = DecodeUtf8(bytes, i, &codePoint);
    if (length == 0 || IsSurrogate(codePoint)) {
      AppendUtf8(out, 0xFFFD);
      // Moves on by one byte only, so that a valid character right after a broken lead is kept. A
      // surrogate written as three bytes therefore becomes three U+FFFD.
      ++i;
    } else {
      out.append(bytes, i, length);
      i += length;
    }
  }
  return out;
}

std::string Latin1ToUtf8(const std::string &bytes) {
  std::string out;
  for (char byte : bytes) {
    // Without the cast, a signed `char` such as E9 would turn into a huge code point instead of
    // 0xE9.
    AppendUtf8(out, static_cast<unsigned char>(byte));
  }
  return out;
}

std::string TerminalText(const std::string &bytes, bool keepLineEnds) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    uint32_t codePoint = 0;
    const size_t length = DecodeUtf8(bytes, i, &codePoint);
    if (length == 0 || IsSurrogate(codePoint)) {
      out += Escape("\\x%02X", static_cast<unsigned char>(bytes[i]));
      ++i;
      continue;
    }
    // Only the line feed is exempt; a carriage return or a tab is still escaped.
    if (keepLineEnds && codePoint == '\n') {
      out += '\n';
    } else if (codePoint < 0x80 && IsHiddenOnTerminal(codePoint)) {
      out += Escape("\\x%02X", codePoint);
    } else if (IsHiddenOnTerminal(codePoint)) {
      out += Escape("\\u%04X", codePoint);
    } else {
      out.append(bytes, i, length);
    }
    i += length;
  }
  return out;
}

std::optional<size_t> FindUnpairedSurrogate(const std::u16string &text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i])) {
      if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        // Skips the low half, so any low surrogate that the check below meets has no high one
        // before it.
        ++i;
        continue;
      }
      return i;
    }
    if (IsLowSurrogate(text[i])) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<size_t> FindNul(const std::u16string &text) {
  size_t index = text.find(u'\0');
  if (index == std::u16string::npos) {
    return std::nullopt;
  }
  return index;
}

std::string QuoteUtf16(const std::u16string &text) {
  std::string out = "\"";
  char escape[16];
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // The pair must be tested first, or both halves would be escaped as if unpaired.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      std::snprintf(escape, sizeof(escape), "\\u%04X", static_cast<unsigned>(unit));
      out += escape;
    } else if (unit == u'"' || unit == u'\\') {
      // Escaped so that a quote or backslash in the text can't be taken for the closing quote or
      // for an escape written here.
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit == u'\n') {
      out += "\\n";
    } else if (unit == u'\t') {
      out += "\\t";
    } else if (unit < 0x20 || unit == 0x7F) {
      std::snprintf(escape, sizeof(escape), "\\x%02X", static_cast<unsigned>(unit));
      out += escape;
    } else if (IsHiddenOnTerminal(unit)) {
      std::snprintf(escape, sizeof(escape), "\\u%04X", static_cast<unsigned>(unit));
      out += escape;
    } else {
      AppendUtf8(out, unit);
    }
  }
  out += '"';
  return out;
}

std::string Utf16ToUtf8(const std::u16string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      // U+FFFD makes the output valid UTF-8, but the original unit can't be recovered from it.
      AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? 0xFFFD : unit);
    }
  }
  return out;
}

std::vector<uint8_t> Utf16LeBytes(const std::u16string &text, bool withTerminator) {
  std::vector<uint8_t> bytes;
  bytes.reserve((text.size() + 1) * 2);
  for (char16_t unit : text) {
    // Low byte first whatever the host's byte order: 0x0041 becomes 41 00. Unpaired surrogates are
    // written unchanged.
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  if (withTerminator) {
    bytes.push_back(0);
    bytes.push_back(0);
  }
  return bytes;
}

std::optional<std::u16string> ValueAsUtf16String(const std::vector<uint8_t> &value) {
  if (value.size() < 2 || value.size() % 2 != 0) {
    return std::nullopt;
  }
  std::u16string text;
  // Stops before the last two bytes, which must be the terminator: 41 00 00 00 yields "A", and 00
  // 00 alone yields an empty text.
  for (size_t i = 0; i + 2 < value.size(); i += 2) {
    text += static_cast<char16_t>(value[i] | (value[i + 1] << 8));
  }
  const bool terminated = value[value.size() - 2] == 0 && value[value.size() - 1] == 0;
  // Both searches return an optional, which counts as true even for index 0, so a NUL or unpaired
  // surrogate at the very start is refused too.
  if (!terminated || FindNul(text) || FindUnpairedSurrogate(text)) {
    return std::nullopt;
  }
  return text;
}

std::string HexBytes(const std::vector<uint8_t> &bytes) {
  std::string out;
  // Room for two digits and the terminating NUL.
  char hex[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof(hex), "%02X", bytes[i]);
    if (i != 0) {
      out += ' ';
    }
    out += hex;
  }
  return out;
}

}  // namespace zelk::defaults
