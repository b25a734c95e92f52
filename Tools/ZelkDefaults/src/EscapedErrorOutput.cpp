/** @file
  Standard error with terminal controls escaped.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "EscapedErrorOutput.h"

#include <iostream>

#include "Utf16Text.h"

namespace zelk::defaults {

EscapingBuffer::int_type EscapingBuffer::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) {
    return traits_type::not_eof(character);
  }
  line_ += traits_type::to_char_type(character);
  return character == '\n' && !Pass(false) ? traits_type::eof() : character;
}

std::streamsize EscapingBuffer::xsputn(const char *data, std::streamsize size) {
  line_.append(data, static_cast<size_t>(size));
  return Pass(false) ? size : 0;
}

int EscapingBuffer::sync() { return Pass(true) && target_->pubsync() == 0 ? 0 : -1; }

bool EscapingBuffer::Pass(bool all) {
  // A line is escaped whole, so that a character of several bytes is never
  // split between two writes.
  const size_t end = all ? line_.size() : line_.rfind('\n') + 1;
  if (end == 0) {  // no line end held, or nothing held
    return true;
  }
  const std::string shown = TerminalText(line_.substr(0, end), true);
  line_.erase(0, end);
  return target_->sputn(shown.data(), static_cast<std::streamsize>(shown.size())) ==
         static_cast<std::streamsize>(shown.size());
}

EscapedErrorOutput::EscapedErrorOutput() : previous_(std::cerr.rdbuf()), buffer_(previous_) {
  std::cerr.rdbuf(&buffer_);
}

EscapedErrorOutput::~EscapedErrorOutput() {
  std::cerr.flush();
  std::cerr.rdbuf(previous_);
}

}  // namespace zelk::defaults
