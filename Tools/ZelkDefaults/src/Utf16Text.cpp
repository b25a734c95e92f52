// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "Utf16Text.h"

#include <cstdio>

namespace zelk::defaults {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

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

}  // namespace

Utf16Conversion Utf8ToUtf16(const std::string &utf8) {
  Utf16Conversion result;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t length = 0;
    uint32_t codePoint = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead < 0x80) {
      length = 1;
      codePoint = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0F;
      // E0 needs A0.. to avoid overlong forms; ED A0..BF (surrogates) is let
      // through on purpose.
      secondMin = (lead == 0xE0) ? 0xA0 : 0x80;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07;
      secondMin = (lead == 0xF0) ? 0x90 : 0x80;
      secondMax = (lead == 0xF4) ? 0x8F : 0xBF;
    } else {
      result.invalidByte = i;
      return result;
    }

    if (i + length > utf8.size()) {
      result.invalidByte = i;
      return result;
    }
    for (size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(utf8[i + k]);
      const bool inRange = (k == 1) ? (byte >= secondMin && byte <= secondMax) : IsContinuation(byte);
      if (!inRange) {
        result.invalidByte = i;
        return result;
      }
      codePoint = (codePoint << 6) | (byte & 0x3F);
    }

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

std::optional<size_t> FindUnpairedSurrogate(const std::u16string &text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i])) {
      if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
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
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      std::snprintf(escape, sizeof(escape), "\\u%04X", static_cast<unsigned>(unit));
      out += escape;
    } else if (unit == u'"' || unit == u'\\') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit == u'\n') {
      out += "\\n";
    } else if (unit == u'\t') {
      out += "\\t";
    } else if (unit < 0x20 || unit == 0x7F) {
      std::snprintf(escape, sizeof(escape), "\\x%02X", static_cast<unsigned>(unit));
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
      AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? 0xFFFD : unit);
    }
  }
  return out;
}

std::vector<uint8_t> Utf16LeBytes(const std::u16string &text, bool withTerminator) {
  std::vector<uint8_t> bytes;
  bytes.reserve((text.size() + 1) * 2);
  for (char16_t unit : text) {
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
  for (size_t i = 0; i + 2 < value.size(); i += 2) {
    text += static_cast<char16_t>(value[i] | (value[i + 1] << 8));
  }
  const bool terminated = value[value.size() - 2] == 0 && value[value.size() - 1] == 0;
  if (!terminated || FindNul(text) || FindUnpairedSurrogate(text)) {
    return std::nullopt;
  }
  return text;
}

std::string HexBytes(const std::vector<uint8_t> &bytes) {
  std::string out;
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
