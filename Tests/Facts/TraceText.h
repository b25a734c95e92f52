// The driver's trace messages of DriverTraces.h for host C++ (the host tests'
// expected traces and the fuzzer's reference model): each message's level and
// format, and the text a format gives with its arguments. Host code only.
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

}  // namespace zelk::facts
