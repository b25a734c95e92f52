// The driver's trace messages of DriverTraces.h for host C++ (the host tests'
// expected traces and the fuzzer's reference model): each message's level and
// format, the text a format gives with its arguments, and the level of a
// message text. Host code only.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
#include <Library/DebugLib.h>
}

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace zelk::facts {

struct DriverTrace {
  UINTN level;
  const char *format;
};

// kLoading, kCreatingEvent, ...: one per message of DriverTraces.h.
#define TEST_DRIVER_TRACE(Name, Level, Format) inline constexpr DriverTrace k##Name = {Level, Format};
#include "DriverTraces.h"
#undef TEST_DRIVER_TRACE

// The message's text: each conversion of its format (%s, %x, %g, %r) replaced
// by the next argument, which the caller has already put as the print library
// prints it. A count that does not fit the format is a fault of the test.
inline std::string TraceText(const DriverTrace &trace, std::initializer_list<std::string> arguments) {
  std::string text;
  const std::string *next = arguments.begin();
  for (const char *at = trace.format; *at != '\0'; ++at) {
    if (*at != '%') {
      text += *at;
      continue;
    }
    if (next == arguments.end()) {
      std::fprintf(stderr, "TraceText: too few arguments for \"%s\"\n", trace.format);
      std::abort();
    }
    text += *next++;
    ++at;
  }
  if (next != arguments.end()) {
    std::fprintf(stderr, "TraceText: too many arguments for \"%s\"\n", trace.format);
    std::abort();
  }
  return text;
}

// Whether Text is the message of Trace with some arguments: the format's
// pieces between its conversions appear in Text in order, the first at its
// start and the last at its end.
inline bool IsTraceOf(const DriverTrace &trace, const std::string &text) {
  std::string format = trace.format;
  size_t at = 0;
  size_t piece = 0;
  for (bool first = true;; first = false) {
    size_t conversion = format.find('%', piece);
    std::string literal = format.substr(piece, conversion == std::string::npos ? std::string::npos : conversion - piece);
    if (conversion == std::string::npos && first) {
      return text == literal;
    }
    if (conversion == std::string::npos) {
      return text.size() >= at + literal.size() && text.compare(text.size() - literal.size(), literal.size(), literal) == 0;
    }
    size_t found = first ? (text.compare(0, literal.size(), literal) == 0 ? 0 : std::string::npos) : text.find(literal, at);
    if (found == std::string::npos) {
      return false;
    }
    at = found + literal.size();
    piece = conversion + 2;
  }
}

// The level of the first message of DriverTraces.h that Text is, and
// DEBUG_VERBOSE for a text that is none of them.
inline UINTN LevelOfTraceText(const std::string &text) {
  static const DriverTrace kAll[] = {
#define TEST_DRIVER_TRACE(Name, Level, Format) k##Name,
#include "DriverTraces.h"
#undef TEST_DRIVER_TRACE
  };
  for (const DriverTrace &trace : kAll) {
    if (IsTraceOf(trace, text)) {
      return trace.level;
    }
  }
  return DEBUG_VERBOSE;
}

}  // namespace zelk::facts
