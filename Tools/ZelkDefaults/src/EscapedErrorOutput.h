/** @file
  Standard error as the terminal must see it: every message passes through
  TerminalText line by line, so that a control or bidirectional character
  that came from input (a file name, an option's value, CLI11's quote of
  it) is printed escaped, whichever message carries it.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace zelk::defaults {

// Escapes each line written to it and hands it on to `target`.
class EscapingBuffer : public std::streambuf {
 public:
  explicit EscapingBuffer(std::streambuf *target) : target_(target) {}

 protected:
  int_type overflow(int_type character) override;
  std::streamsize xsputn(const char *data, std::streamsize size) override;
  int sync() override;

 private:
  // Hands on the complete lines held; with `all`, the rest too.
  bool Pass(bool all);

  std::streambuf *target_;
  std::string line_;
};

// std::cerr escaped while the object lives. Construct one before anything
// is written there.
class EscapedErrorOutput {
 public:
  EscapedErrorOutput();
  ~EscapedErrorOutput();
  EscapedErrorOutput(const EscapedErrorOutput &) = delete;
  EscapedErrorOutput &operator=(const EscapedErrorOutput &) = delete;

 private:
  std::streambuf *previous_;
  EscapingBuffer buffer_;
};

}  // namespace zelk::defaults
