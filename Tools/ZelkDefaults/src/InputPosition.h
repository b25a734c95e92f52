/** @file
  Lines and columns of a byte offset in a YAML file, counted as libyaml
  counts its marks: columns in characters (UTF-8 or UTF-16, as the file's
  byte-order mark says), lines ended by CR, LF, CR LF, NEL, LS or PS. libyaml's
  reader places its errors by byte offset only; this gives them the place a
  reader sees, however long the line and whatever the encoding.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <cstddef>
#include <cstdint>

#include "TableModel.h"

namespace zelk::defaults {

class InputPosition {
 public:
  // Moves past the next bytes of the file, in file order from its start.
  void Advance(const char *bytes, size_t count);

  size_t Offset() const { return offset_; }
  // 1-based, as editors count.
  SourcePosition Position() const;

 private:
  enum class Encoding { Unknown, Utf8, Utf16Le, Utf16Be };

  void Byte(uint8_t byte);
  void Character(uint32_t codePoint);

  Encoding encoding_ = Encoding::Unknown;
  uint8_t head_[2] = {};  // the first bytes, until the encoding is known
  size_t offset_ = 0;
  size_t line_ = 0;
  size_t column_ = 0;
  bool afterCarriageReturn_ = false;
  // A character that began in bytes already seen.
  uint32_t partial_ = 0;
  int pending_ = 0;  // UTF-8: continuation bytes still to come; UTF-16: 1 after the first byte of a unit
};

}  // namespace zelk::defaults
