// The host's debug output: MdePkg's BaseDebugLibSerialPort formats every
// message and assertion report and writes it through SerialPortLib; this is
// the host's SerialPortLib instance, which records what is written. The
// linker wraps DebugPrint and DebugAssert (HostBackEnd/CMakeLists.txt) so
// that each write is known as a message of its level or as an assertion
// report; the wrappers hand the call on to the library unchanged.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "HostDebugLog.h"

extern "C" {
#include "AutoGen/AutoGen.h"
#include <Library/DebugLib.h>
#include <Library/SerialPortLib.h>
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

// What the library is writing now: the level of DebugPrint's message, or an
// assertion report.
struct Writer {
  UINTN level = 0;
  bool asserting = false;
  bool formatting = true;
};

Writer &CurrentWriter() {
  static Writer writer;
  return writer;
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
  CurrentWriter().formatting = true;
  SetDebugPropertyMask(DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED | DEBUG_PROPERTY_DEBUG_PRINT_ENABLED);
  SetDebugLevelMask(DEBUG_ERROR | DEBUG_VERBOSE | DEBUG_INFO);
}

void SetDebugPropertyMask(UINT8 mask) { PatchPcdSet8(PcdDebugPropertyMask, mask); }
void SetDebugFormatting(bool format) { CurrentWriter().formatting = format; }
void SetDebugLevelMask(UINTN mask) { PatchPcdSet32(PcdDebugPrintErrorLevel, static_cast<UINT32>(mask)); }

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

extern "C" {

RETURN_STATUS EFIAPI SerialPortInitialize(VOID) { return RETURN_SUCCESS; }

UINTN EFIAPI SerialPortWrite(IN UINT8 *Buffer, IN UINTN NumberOfBytes) {
  std::string text(reinterpret_cast<const char *>(Buffer), NumberOfBytes);
  zelk::host::Writer &writer = zelk::host::CurrentWriter();
  if (writer.asserting) {
    zelk::host::Assertions().push_back(zelk::host::WithUnixLineEnds(text));
  } else {
    zelk::host::Messages().push_back({writer.level, text});
  }
  return NumberOfBytes;
}

// The linker's names for the library's own functions and their wrappers.
VOID EFIAPI __real_DebugAssert(IN CONST CHAR8 *FileName, IN UINTN LineNumber, IN CONST CHAR8 *Description);

VOID EFIAPI __wrap_DebugPrint(IN UINTN ErrorLevel, IN CONST CHAR8 *Format, ...) {
  VA_LIST Marker;

  zelk::host::Writer &writer = zelk::host::CurrentWriter();
  writer.level = ErrorLevel;
  if (!writer.formatting) {
    if (DebugPrintEnabled() && DebugPrintLevelEnabled(ErrorLevel)) {
      zelk::host::Messages().push_back({ErrorLevel, Format});
    }
    return;
  }
  VA_START(Marker, Format);
  DebugVPrint(ErrorLevel, Format, Marker);
  VA_END(Marker);
}

VOID EFIAPI __wrap_DebugAssert(IN CONST CHAR8 *FileName, IN UINTN LineNumber, IN CONST CHAR8 *Description) {
  zelk::host::Writer &writer = zelk::host::CurrentWriter();
  writer.asserting = true;
  __real_DebugAssert(FileName, LineNumber, Description);
  writer.asserting = false;
}

}  // extern "C"
