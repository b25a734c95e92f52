// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "ModelTraces.h"

#include "GuidOps.h"
#include "TraceText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <Library/DebugLib.h>
}

namespace zelk::fuzz::traces {
namespace {

// Arguments arrive as finished text, so callers convert statuses, GUIDs and numbers first. The
// result is not cut to the debug buffer; a caller whose text may outgrow it passes it through
// AsLogged.
ExpectedTrace Trace(const facts::DriverTrace &trace, std::initializer_list<std::string> arguments) {
  return {trace.level, facts::TraceText(trace, arguments)};
}

// The debug library formats into 256 bytes, terminator included.
constexpr size_t kDebugMessageCharacters = 255;

// What %s prints of a value into the ASCII debug buffer: the low byte of each
// UTF-16 character before the first NUL, of at most size / 2 characters.
std::string ValueText(const std::vector<uint8_t> &value) {
  std::string text;
  // Testing i + 1 leaves an odd last byte unread: 5 bytes yield at most 2 characters, and an empty
  // value yields none.
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    // Only a unit with both bytes zero ends the value. A unit such as 0x0100 adds a NUL byte to
    // the text, and AsLogged later cuts the message there.
    if ((value[i] | value[i + 1]) == 0) {
      break;
    }
    text += static_cast<char>(value[i]);
  }
  return text;
}

// The message as the host log keeps it: the formatted buffer ("\n" printed
// as "\r\n") cut to its 255 characters and at its first NUL byte (a
// character whose low byte is 0 ends it), then with "\r\n" read as "\n".
ExpectedTrace AsLogged(const ExpectedTrace &formatted) {
  std::string buffer;
  for (char c : formatted.text) {
    // Expansion has to come before the cut, because each added '\r' uses up one of the 255
    // characters.
    if (c == '\n') {
      buffer += '\r';
    }
    buffer += c;
  }
  // Without a NUL, find returns npos, the largest size_t, so the minimum is then 255; substr
  // accepts a count beyond the end of a shorter buffer.
  buffer = buffer.substr(0, std::min(buffer.find('\0'), kDebugMessageCharacters));
  std::string text;
  for (size_t i = 0; i < buffer.size(); ++i) {
    // Only a '\r' directly before '\n' is dropped. With 254 characters before the newline, the cut
    // falls between the two, and the text ends in a lone '\r'.
    if (!(buffer[i] == '\r' && i + 1 < buffer.size() && buffer[i + 1] == '\n')) {
      text += buffer[i];
    }
  }
  return {formatted.level, text};
}

}  // namespace

// A status without a case aborts the run instead of yielding a guessed text, so a new status that
// reaches a trace needs its case here first.
std::string StatusText(EFI_STATUS status) {
  switch (status) {
    case EFI_SUCCESS: return "Success";
    case EFI_LOAD_ERROR: return "Load Error";
    case EFI_INVALID_PARAMETER: return "Invalid Parameter";
    case EFI_UNSUPPORTED: return "Unsupported";
    case EFI_BUFFER_TOO_SMALL: return "Buffer Too Small";
    case EFI_DEVICE_ERROR: return "Device Error";
    case EFI_OUT_OF_RESOURCES: return "Out of Resources";
    case EFI_NOT_FOUND: return "Not Found";
    case EFI_ALREADY_STARTED: return "Already started";
    case EFI_INCOMPATIBLE_VERSION: return "Incompatible Version";
    default: break;
  }
  std::fprintf(stderr, "ModelTraces: no %%r text is known for status 0x%llx\n", static_cast<unsigned long long>(status));
  std::abort();
}

std::string GuidText(const EFI_GUID &guid) { return zelk::host::GuidToString(guid); }

std::string Hex(unsigned value) {
  // A 32-bit value needs at most 8 digits and a terminator. Digits are uppercase without padding:
  // 0xFFFF gives "FFFF", 0 gives "0".
  char text[16];
  std::snprintf(text, sizeof(text), "%X", value);
  return text;
}

// Each UTF-16 unit is narrowed to its low byte, so 0x0141 becomes 'A'.
std::string Ascii(const std::u16string &text) { return std::string(text.begin(), text.end()); }

ExpectedTrace Loading() { return Trace(facts::kLoading, {}); }

ExpectedTrace CreatingEvent(EFI_STATUS status) {
  static const EFI_GUID publishGroup = {0x6272382e, 0x0e89, 0x4cfc, {0x89, 0x18, 0x18, 0x42, 0x5b, 0xf9, 0x25, 0x37}};
  return Trace(facts::kCreatingEvent, {StatusText(status), GuidText(publishGroup)});
}

// Used on both publishing paths: Enter traces it for the lookup protocol when a built-in table
// exists, Signal when the event fires.
ExpectedTrace DelayedInstall(EFI_STATUS status) { return Trace(facts::kDelayedInstall, {StatusText(status)}); }
ExpectedTrace ProtocolInstall(EFI_STATUS status) { return Trace(facts::kProtocolInstall, {StatusText(status)}); }
ExpectedTrace BuiltInTableReplaced() { return Trace(facts::kBuiltInTableReplaced, {}); }

ExpectedTrace Request() { return Trace(facts::kRequest, {}); }
ExpectedTrace ProductName(const std::u16string &product) { return Trace(facts::kProductName, {Ascii(product)}); }
// Request passes the list's entry, not the platform's product name; the two may differ after the
// 32 compared characters.
ExpectedTrace InOverrideList(const std::u16string &entry) { return Trace(facts::kInOverrideList, {Ascii(entry)}); }
ExpectedTrace Overriding() { return Trace(facts::kOverriding, {}); }
ExpectedTrace NotOverriding() { return Trace(facts::kNotOverriding, {}); }

ExpectedTrace LookupEntered() { return Trace(facts::kLookupEntered, {}); }
ExpectedTrace InvalidParameter() { return Trace(facts::kInvalidParameter, {}); }
ExpectedTrace IncompatibleVersion() { return Trace(facts::kIncompatibleVersion, {}); }

ExpectedTrace Searching(const std::u16string &name, UINT16 skuId, const EFI_GUID &nameSpace) {
  return Trace(facts::kSearching, {Ascii(name), Hex(skuId), GuidText(nameSpace)});
}

// Any match type other than 2 gets the "only" text, even one that Lookup then treats as not
// applying.
ExpectedTrace SkuTable(UINT32 matchType, UINT16 skuId, const EFI_GUID &nameSpace) {
  return Trace(matchType == 2 ? facts::kSkuTableAll : facts::kSkuTableOnly, {Hex(skuId), GuidText(nameSpace)});
}

ExpectedTrace StartChecking(UINT16 skuId) { return Trace(facts::kStartChecking, {Hex(skuId)}); }

// Lookup traces this before comparing names, so the matching attribute appears here too, ahead of
// its Found line.
ExpectedTrace Attribute(const std::u16string &name, const std::vector<uint8_t> &value) {
  return AsLogged(Trace(facts::kAttribute, {Ascii(name), ValueText(value)}));
}

ExpectedTrace NextAttribute() { return Trace(facts::kNextAttribute, {}); }
ExpectedTrace NextSkuTable() { return Trace(facts::kNextSkuTable, {}); }

ExpectedTrace Found(const std::u16string &name, const std::vector<uint8_t> &value) {
  return AsLogged(Trace(facts::kFound, {Ascii(name), ValueText(value)}));
}

// Closes a lookup that reached the search, whether or not it found a match; the early returns for
// a missing namespace or wrong table version skip it.
ExpectedTrace LookupExit(EFI_STATUS status) { return Trace(facts::kLookupExit, {StatusText(status)}); }

}  // namespace zelk::fuzz::traces
