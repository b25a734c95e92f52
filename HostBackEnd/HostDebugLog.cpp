// Host debug back end: records instead of writing to a serial port.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "HostDebugLog.h"

extern "C" {
#include <Library/DebugBackEndLib.h>
#include <Library/DebugLib.h>
}

namespace zelk::host {
namespace {

std::vector<DebugMessage> &Messages() {
  static std::vector<DebugMessage> messages;
  return messages;
}

std::vector<std::string> &Assertions() {
  static std::vector<std::string> assertions;
  return assertions;
}

std::string WithUnixLineEnds(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

void ClearDebugMessages() {
  Messages().clear();
  Assertions().clear();
}

void ResetDebugLog() {
  ClearDebugMessages();
  gDebugLibPropertyMask = DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED | DEBUG_PROPERTY_DEBUG_PRINT_ENABLED;
  gDebugLibPrintErrorLevel = DEBUG_ERROR | DEBUG_VERBOSE | DEBUG_INFO;
}

void SetDebugPropertyMask(UINT8 mask) { gDebugLibPropertyMask = mask; }
void SetDebugLevelMask(UINTN mask) { gDebugLibPrintErrorLevel = mask; }

const std::vector<DebugMessage> &DebugMessages() { return Messages(); }

std::vector<std::string> DebugTexts() {
  std::vector<std::string> texts;
  for (const DebugMessage &message : Messages()) {
    texts.push_back(WithUnixLineEnds(message.text));
  }
  return texts;
}

const std::vector<std::string> &AssertionReports() { return Assertions(); }

}  // namespace zelk::host

extern "C" VOID EFIAPI DebugBackEndWrite(IN UINTN ErrorLevel, IN CONST CHAR8 *Message, IN UINTN Length) {
  zelk::host::Messages().push_back({ErrorLevel, std::string(Message, Length)});
}

// An expected assertion is an outcome a test observes: record it and return,
// whatever the breakpoint and dead-loop bits say.
extern "C" VOID EFIAPI DebugBackEndAssert(IN CONST CHAR8 *Report, IN UINTN Length, IN UINT8 PropertyMask) {
  (void)PropertyMask;
  zelk::host::Assertions().push_back(zelk::host::WithUnixLineEnds(std::string(Report, Length)));
}
