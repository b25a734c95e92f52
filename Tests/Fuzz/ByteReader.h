// Reads a fuzz input front to back as a stream of small choices. Past the end
// every read gives 0, so any byte string decodes, and a seed is written by
// putting the wanted choices in order (see MakeSeedCorpus.cpp).
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelk::fuzz {

class ByteReader {
 public:
  ByteReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

  bool Exhausted() const { return position_ >= size_; }

  uint8_t Byte() { return Exhausted() ? 0 : data_[position_++]; }

  // A choice among bound values (bound > 0): the byte modulo bound, so that
  // the writer of a seed puts the choice itself.
  size_t Below(size_t bound) { return Byte() % bound; }

  std::vector<uint8_t> Bytes(size_t count) {
    std::vector<uint8_t> bytes;
    bytes.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      bytes.push_back(Byte());
    }
    return bytes;
  }

 private:
  const uint8_t *data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace zelk::fuzz
