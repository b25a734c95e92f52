/** @file
  Lines and columns of byte offsets, in the file's own encoding.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "InputPosition.h"

namespace zelk::defaults {

void InputPosition::Advance(const char *bytes, size_t count) {
  size_t i = 0;
  while (i < count) {
    // The usual run, in a tight loop: ASCII other than CR, in UTF-8, with no
    // character begun before it. Anything else goes byte by byte.
    if (encoding_ == Encoding::Utf8 && pending_ == 0 && !afterCarriageReturn_) {
      size_t line = line_;
      size_t column = column_;
      size_t end = i;
      for (; end < count; ++end) {
        const auto byte = static_cast<uint8_t>(bytes[end]);
        if (byte == '\n') {
          ++line;
          column = 0;
        } else if (byte >= 0x80 || byte == '\r') {
          break;
        } else {
          ++column;
        }
      }
      offset_ += end - i;
      line_ = line;
      column_ = column;
      i = end;
      if (i == count) {
        return;
      }
    }
    Byte(static_cast<uint8_t>(bytes[i++]));
  }
}

SourcePosition InputPosition::Position() const {
  return {static_cast<int>(line_) + 1, static_cast<int>(column_) + 1};
}

void InputPosition::Byte(uint8_t byte) {
  const size_t offset = offset_++;
  if (encoding_ == Encoding::Unknown) {
    // libyaml's rule: a UTF-16 byte-order mark, or else UTF-8. A mark is no
    // character of the first line.
    if (offset == 0 && (byte == 0xFF || byte == 0xFE)) {
      head_[0] = byte;
      return;
    }
    if (offset == 1 && ((head_[0] == 0xFF && byte == 0xFE) || (head_[0] == 0xFE && byte == 0xFF))) {
      encoding_ = head_[0] == 0xFF ? Encoding::Utf16Le : Encoding::Utf16Be;
      return;
    }
    encoding_ = Encoding::Utf8;
    if (offset == 1) {
      Byte(head_[0]);
      --offset_;
    }
  }

  if (encoding_ != Encoding::Utf8) {
    if (pending_ == 0) {
      partial_ = byte;
      pending_ = 1;
      return;
    }
    pending_ = 0;
    const uint32_t unit = encoding_ == Encoding::Utf16Le ? (partial_ | byte << 8) : (partial_ << 8 | byte);
    // The second half of a surrogate pair adds no character.
    if (unit < 0xDC00 || unit > 0xDFFF) {
      Character(unit);
    }
    return;
  }

  if ((byte & 0xC0) == 0x80 && pending_ > 0) {
    partial_ = partial_ << 6 | (byte & 0x3F);
    if (--pending_ == 0) {
      if (partial_ == 0xFEFF && offset == 2) {
        --column_;  // a byte-order mark at the start is no character
      } else if (partial_ == 0x85 || partial_ == 0x2028 || partial_ == 0x2029) {
        ++line_;
        column_ = 0;
      }
    }
    return;
  }
  pending_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
  partial_ = byte & (0x3F >> pending_);
  // The breaks of several bytes are seen when they are complete.
  Character(byte < 0x80 ? byte : 0x80);
}

void InputPosition::Character(uint32_t codePoint) {
  const bool lineFeedOfPair = codePoint == '\n' && afterCarriageReturn_;
  afterCarriageReturn_ = codePoint == '\r';
  if (lineFeedOfPair) {
    return;
  }
  if (codePoint == '\n' || codePoint == '\r' || codePoint == 0x85 || codePoint == 0x2028 || codePoint == 0x2029) {
    ++line_;
    column_ = 0;
    return;
  }
  ++column_;
}

}  // namespace zelk::defaults
