/** @file
  Output over a file descriptor, with the reason of its first failure.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "DescriptorStream.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zelk::defaults {
namespace {

constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

DescriptorBuffer::DescriptorBuffer(int descriptor) : descriptor_(descriptor), buffer_(kBufferSize) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::~DescriptorBuffer() { Close(); }

bool DescriptorBuffer::WriteAll(const char *data, size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t written = write(descriptor_, data, size);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && errno == EPIPE && descriptor_ == STDOUT_FILENO) {
      // The reader is gone (`| head`): end as Unix tools do, quietly and
      // with the status of SIGPIPE.
      std::signal(SIGPIPE, SIG_DFL);
      std::raise(SIGPIPE);
    }
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      break;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return error_ == 0;
}

bool DescriptorBuffer::Flush() {
  const bool ok = WriteAll(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return ok;
}

bool DescriptorBuffer::Close() {
  if (descriptor_ < 0) {
    return error_ == 0;
  }
  Flush();
  if (descriptor_ != STDOUT_FILENO && close(descriptor_) != 0 && error_ == 0) {
    error_ = errno;
  }
  descriptor_ = -1;
  return error_ == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type character) {
  if (!Flush()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(character, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(character);
    pbump(1);
  }
  return traits_type::not_eof(character);
}

int DescriptorBuffer::sync() { return Flush() ? 0 : -1; }

}  // namespace zelk::defaults
