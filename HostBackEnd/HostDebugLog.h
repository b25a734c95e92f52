// The capture of the host's debug output: every message and assertion report
// that MdePkg's debug library formats is recorded, so that tests compare
// exact trace sequences, and the test sets the library's switches (the
// patchable PCDs PcdDebugPropertyMask and PcdDebugPrintErrorLevel). As on
// the platform, a property mask with the breakpoint or dead-loop bit stops at
// a failed assertion; the defaults have neither.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Base.h>
}

#include <string>
#include <vector>

namespace zelk::host {

struct DebugMessage {
  UINTN level;
  std::string text;  // as formatted: line ends are "\r\n"
};

// Clears the log and restores the defaults: assertion checks and the print
// switch on, levels DEBUG_ERROR | DEBUG_VERBOSE | DEBUG_INFO.
void ResetDebugLog();

// Drops the recorded messages and assertion reports; keeps the switches.
void ClearDebugMessages();

void SetDebugPropertyMask(UINT8 mask);
void SetDebugLevelMask(UINTN mask);
// Off: each message that the switches let through is recorded as its format
// string, not formatted (for callers that only tell which messages were
// printed, which then cost no formatting). On again with ResetDebugLog.
void SetDebugFormatting(bool format);

const std::vector<DebugMessage> &DebugMessages();
// The messages' texts with "\r\n" turned back into "\n", as the driver wrote them.
std::vector<std::string> DebugTexts();
// Assertion reports, "\r\n" turned into "\n".
const std::vector<std::string> &AssertionReports();

}  // namespace zelk::host
