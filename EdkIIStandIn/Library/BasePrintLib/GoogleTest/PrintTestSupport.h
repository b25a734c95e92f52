// Shared pieces of the print library tests: the table row types, the checks
// every row goes through (full buffer and every smaller size, with a canary
// after the buffer), and a buffer that ends at an inaccessible page.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Base.h>
#include <Library/PrintLib.h>
}

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace zelk::printtest {

inline const CHAR16 *U(const char16_t *text) { return reinterpret_cast<const CHAR16 *>(text); }
inline const CHAR8 *A(const char *text) { return text; }

// One table row: the expected output and a call that formats into the
// buffer it is given.
template <typename CHAR_TYPE, typename STRING_TYPE>
struct PrintCase {
  const char *Name;
  STRING_TYPE Expected;
  const char *Call;  // the arguments as written, for failure messages
  UINTN (*Format)(CHAR_TYPE *Buffer, UINTN BufferSize);
};

using AsciiCase = PrintCase<CHAR8, std::string>;
using UnicodeCase = PrintCase<CHAR16, std::u16string>;

// Rows of the tables: ASCII_CASE(name, "expected", format, args...).
#define ASCII_CASE(NAME, EXPECTED, ...)                                                      \
  ::zelk::printtest::AsciiCase {                                                             \
    NAME, EXPECTED, #__VA_ARGS__, [](CHAR8 *Buffer, UINTN BufferSize) -> UINTN {             \
      return AsciiSPrint(Buffer, BufferSize, __VA_ARGS__);                                   \
    }                                                                                        \
  }

#define UNICODE_CASE(NAME, EXPECTED, ...)                                                    \
  ::zelk::printtest::UnicodeCase {                                                           \
    NAME, EXPECTED, #__VA_ARGS__, [](CHAR16 *Buffer, UINTN BufferSize) -> UINTN {            \
      return UnicodeSPrint(Buffer, BufferSize, __VA_ARGS__);                                 \
    }                                                                                        \
  }

inline std::string Printable(const std::string &text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\x%02X", c);
      out += escape;
    }
  }
  return out;
}

inline std::string Printable(const std::u16string &text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != u'\\') {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out;
}

template <typename CHAR_TYPE>
constexpr CHAR_TYPE Canary() {
  return sizeof(CHAR_TYPE) == 1 ? static_cast<CHAR_TYPE>(0xA5) : static_cast<CHAR_TYPE>(0xA5A5);
}

// Formats with a buffer of BufferSize bytes followed by a canary zone, all
// pre-filled with the canary, and checks: the return value, the (possibly
// cut) text, the terminator, and that nothing after the terminator changed.
template <typename CHAR_TYPE, typename STRING_TYPE>
void CheckAtSize(const PrintCase<CHAR_TYPE, STRING_TYPE> &row, UINTN bufferSize) {
  constexpr UINTN kCanaryBytes = 32;
  const UINTN totalChars = (bufferSize + kCanaryBytes) / sizeof(CHAR_TYPE) + 1;
  std::vector<CHAR_TYPE> storage(totalChars, Canary<CHAR_TYPE>());
  std::vector<CHAR_TYPE> before = storage;

  const UINTN capacity = bufferSize / sizeof(CHAR_TYPE);  // characters, terminator included
  const UINTN expectedLength = capacity == 0 ? 0 : std::min<UINTN>(row.Expected.size(), capacity - 1);

  SCOPED_TRACE(testing::Message() << row.Name << ": (" << row.Call << ") with BufferSize " << bufferSize);
  const UINTN length = row.Format(storage.data(), bufferSize);
  ASSERT_EQ(length, expectedLength);

  const STRING_TYPE written(storage.begin(), storage.begin() + length);
  EXPECT_EQ(Printable(written), Printable(row.Expected.substr(0, expectedLength)));

  UINTN untouchedFrom = 0;
  if (capacity != 0) {
    EXPECT_EQ(storage[length], 0) << "no terminator";
    untouchedFrom = length + 1;
  }
  // Bytes, not characters: an odd UTF-16 BufferSize must leave its last byte alone too.
  const auto *bytes = reinterpret_cast<const uint8_t *>(storage.data());
  const auto *beforeBytes = reinterpret_cast<const uint8_t *>(before.data());
  for (UINTN index = untouchedFrom * sizeof(CHAR_TYPE); index < totalChars * sizeof(CHAR_TYPE); index++) {
    ASSERT_EQ(bytes[index], beforeBytes[index]) << "byte " << index << " written (BufferSize " << bufferSize << ")";
  }
}

// A full-size call, then every buffer size from 0 bytes to past the output.
template <typename CHAR_TYPE, typename STRING_TYPE>
void CheckRow(const PrintCase<CHAR_TYPE, STRING_TYPE> &row) {
  const UINTN fullSize = (row.Expected.size() + 1) * sizeof(CHAR_TYPE);
  CheckAtSize(row, 1024);
  for (UINTN size = 0; size <= fullSize + sizeof(CHAR_TYPE); size++) {
    CheckAtSize(row, size);
    if (testing::Test::HasFatalFailure() || testing::Test::HasNonfatalFailure()) {
      return;  // one failing size is enough to read
    }
  }
}

// Rows show as their call in gtest's messages.
template <typename CHAR_TYPE, typename STRING_TYPE>
void PrintTo(const PrintCase<CHAR_TYPE, STRING_TYPE> &row, std::ostream *os) {
  *os << "(" << row.Call << ") -> \"" << Printable(row.Expected) << "\"";
}

template <typename ROW>
std::string RowName(const testing::TestParamInfo<ROW> &info) {
  return info.param.Name;
}

// Two pages, the second PROT_NONE: data placed at the end of the first one
// has nothing readable after it.
class GuardedPages {
 public:
  GuardedPages() {
    pageSize_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void *base = mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
      ADD_FAILURE() << "mmap failed";
      return;
    }
    base_ = static_cast<uint8_t *>(base);
    if (mprotect(base_ + pageSize_, pageSize_, PROT_NONE) != 0) {
      ADD_FAILURE() << "mprotect failed";
    }
  }
  ~GuardedPages() {
    if (base_ != nullptr) {
      munmap(base_, 2 * pageSize_);
    }
  }
  GuardedPages(const GuardedPages &) = delete;
  GuardedPages &operator=(const GuardedPages &) = delete;

  // The first byte that cannot be read.
  uint8_t *Guard() const { return base_ + pageSize_; }

  // Copies the characters of text, without a terminator, so that the last one
  // ends right before the guard page.
  template <typename CHAR_TYPE, typename STRING_TYPE>
  const CHAR_TYPE *PlaceAtEnd(const STRING_TYPE &text) const {
    CHAR_TYPE *start = reinterpret_cast<CHAR_TYPE *>(Guard()) - text.size();
    for (size_t index = 0; index < text.size(); index++) {
      start[index] = static_cast<CHAR_TYPE>(text[index]);
    }
    return start;
  }

 private:
  size_t pageSize_ = 0;
  uint8_t *base_ = nullptr;
};

}  // namespace zelk::printtest
