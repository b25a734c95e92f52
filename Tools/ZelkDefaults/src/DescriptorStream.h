/** @file
  An output stream over a file descriptor that remembers why its first write
  failed (errno), so that the message names the system's reason even when the
  failure came long before the stream was closed.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <ostream>
#include <streambuf>
#include <vector>

namespace zelk::defaults {

class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int descriptor);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer &) = delete;
  DescriptorBuffer &operator=(const DescriptorBuffer &) = delete;

  // Writes what is buffered; false when this or any earlier write failed.
  bool Flush();
  // Flushes and closes the descriptor (unless it is standard output).
  bool Close();
  // errno of the first failure, 0 when there was none.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type character) override;
  int sync() override;

 private:
  bool WriteAll(const char *data, size_t size);

  int descriptor_;
  int error_ = 0;
  std::vector<char> buffer_;
};

// A std::ostream that owns its DescriptorBuffer.
class DescriptorStream : public std::ostream {
 public:
  explicit DescriptorStream(int descriptor) : std::ostream(nullptr), buffer_(descriptor) { rdbuf(&buffer_); }
  DescriptorBuffer &Buffer() { return buffer_; }

 private:
  DescriptorBuffer buffer_;
};

}  // namespace zelk::defaults
