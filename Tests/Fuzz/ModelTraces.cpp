// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "ModelTraces.h"

#include "GuidOps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <Library/DebugLib.h>
}

namespace zelk::fuzz::traces {
namespace {

// These names are part of the expected text, since the messages start with the routine that prints
// them. Renaming a routine in the driver means changing its string here too.
constexpr const char *kRequestRoutine = "ZelkGetPlatformNvramDefaultAttributeValue";
constexpr const char *kListRoutine = "IsProductInDefaultOverrideList";

// Most messages are at the verbose level. The few at DEBUG_ERROR build their ExpectedTrace
// directly, so the level is visible where it differs.
ExpectedTrace Verbose(std::string text) { return {DEBUG_VERBOSE, std::move(text)}; }

// The debug library formats into 256 bytes, terminator included.
constexpr size_t kDebugMessageCharacters = 255;

// What %s prints of a value into the ASCII debug buffer: the low byte of each
// UTF-16 character before the first NUL, of at most size / 2 characters.
std::string ValueText(const std::vector<uint8_t> &value) {
  std::string text;
  // Testing i + 1 leaves out an odd last byte: 0x41, 0x00, 0x42 gives "A", and a value of one byte
  // gives an empty text.
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    // Both bytes must be 0 to end the text. The pair 0x00, 0xd8 does not, and adds a NUL character
    // that WithValue later cuts at.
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
ExpectedTrace WithValue(const std::string &before, const std::vector<uint8_t> &value, const std::string &after) {
  // Traced for the value ff fe 0a 00 00 d8 41: ValueText gives 0xff, a newline and a NUL, and
  // drops the 41. The cut at the NUL then removes everything after it, including the closing
  // ".\n".
  std::string formatted = before + ValueText(value) + after;
  std::string buffer;
  // The added "\r" characters take up room in the buffer, so they must be put in before the length
  // is cut.
  for (char c : formatted) {
    if (c == '\n') {
      buffer += '\r';
    }
    buffer += c;
  }
  // Without a NUL, find returns npos, the largest size_t, and the minimum falls back to 255. A
  // shorter buffer is kept whole.
  buffer = buffer.substr(0, std::min(buffer.find('\0'), kDebugMessageCharacters));
  std::string text;
  for (size_t i = 0; i < buffer.size(); ++i) {
    // A "\r" is dropped just when "\n" follows. If the cut falls between the two, the lone "\r"
    // stays as the last character.
    if (!(buffer[i] == '\r' && i + 1 < buffer.size() && buffer[i + 1] == '\n')) {
      text += buffer[i];
    }
  }
  return Verbose(text);
}

}  // namespace

// Gives the text that %r prints for the statuses the model meets. A status newly used in scenarios
// needs a line here first, or the run aborts.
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
  // Stopping here keeps a gap in this table from looking like a wrong message from the driver.
  std::abort();
}

std::string GuidText(const EFI_GUID &guid) { return zelk::host::GuidToString(guid); }

// Upper case without padding or prefix, as %X prints: 5 gives "5" and 0xFFFF gives "FFFF".
std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%X", value);
  return text;
}

// Narrows each UTF-16 unit to a char, which is exact for ASCII text alone. It neither stops at a
// NUL nor limits the length, unlike WithValue, so it suits names and not attribute values.
std::string Ascii(const std::u16string &text) { return std::string(text.begin(), text.end()); }

ExpectedTrace Loading() { return Verbose("Platform Attribute Defaults Loading ....\n"); }

// The GUID is that of the event group and is the same for each call; just the status varies.
ExpectedTrace CreatingEvent(EFI_STATUS status) {
  static const EFI_GUID publishGroup = {0x6272382e, 0x0e89, 0x4cfc, {0x89, 0x18, 0x18, 0x42, 0x5b, 0xf9, 0x25, 0x37}};
  return Verbose("Creating event in group " + StatusText(status) + ".\n    " + GuidText(publishGroup) + "\n");
}

ExpectedTrace DelayedInstall(EFI_STATUS status) {
  return Verbose("Platform Attribute Defaults delayed protocol install " + StatusText(status) + ".\n");
}

ExpectedTrace ProtocolInstall(EFI_STATUS status) {
  return Verbose("Platform Attribute Defaults protocol install " + StatusText(status) + ".\n");
}

// Logged as an error, so it is expected even when verbose messages are off.
ExpectedTrace BuiltInTableReplaced() {
  return {DEBUG_ERROR, "Platform Attribute Defaults built-in table replaced by a registration.\n"};
}

// The attribute name is fixed in the text because this message belongs to the override check for
// that one attribute.
ExpectedTrace Request() {
  return Verbose(std::string(kRequestRoutine) + "(): Request for \"CECriticalSEL\" Default Value\n");
}

ExpectedTrace ProductName(const std::u16string &product) {
  return Verbose(std::string(kListRoutine) + "():  ProductName is \"" + Ascii(product) + "\".\n");
}

// Takes the list entry that matched, while ProductName takes the name the platform reported.
ExpectedTrace InOverrideList(const std::u16string &entry) {
  return {DEBUG_ERROR, std::string(kListRoutine) + "():  " + Ascii(entry) + " in Default Override List\n"};
}

ExpectedTrace Overriding() {
  return {DEBUG_ERROR, "\n" + std::string(kRequestRoutine) + "(): Overriding Default set to Enabled\n\n"};
}

ExpectedTrace NotOverriding() { return Verbose("\n" + std::string(kRequestRoutine) + "(): NOT Overriding Default\n\n"); }

ExpectedTrace LookupEntered() { return Verbose("Platform Attribute Default Lookup Entered.\n"); }
ExpectedTrace InvalidParameter() { return Verbose("Platform Attribute Default Invalid Parameter.\n"); }
ExpectedTrace IncompatibleVersion() { return Verbose("Platform Attribute Default Incompatible Version.\n"); }

ExpectedTrace Searching(const std::u16string &name, UINT16 skuId, const EFI_GUID &nameSpace) {
  return Verbose("Searching for Attribute " + Ascii(name) + ", SKU " + Hex(skuId) + ".\n    namespace " +
                 GuidText(nameSpace) + ".\n");
}

// Any match type other than 2 is printed as "Only", including unknown ones: types 0 and 3 give the
// same text as 1.
ExpectedTrace SkuTable(UINT32 matchType, UINT16 skuId, const EFI_GUID &nameSpace) {
  return Verbose(std::string("SKU Table for Match ") + (matchType == 2 ? "All" : "Only") + " " + Hex(skuId) +
                 ".\n    namespace " + GuidText(nameSpace) + ".\n");
}

ExpectedTrace StartChecking(UINT16 skuId) { return Verbose("Start checking attributes for SKU " + Hex(skuId) + ".\n"); }

// The value may be any bytes, so the message goes through WithValue for its cuts; a long value can
// lose the final ".\n".
ExpectedTrace Attribute(const std::u16string &name, const std::vector<uint8_t> &value) {
  return WithValue("Attribute: " + Ascii(name) + ", with Default ", value, ".\n");
}

ExpectedTrace NextAttribute() { return Verbose("Checking next attribute.\n"); }
ExpectedTrace NextSkuTable() { return Verbose("Checking Next SKU Table\n"); }

// Shares the cutting rules of Attribute, but the different text before the value moves the point
// where a long value is cut.
ExpectedTrace Found(const std::u16string &name, const std::vector<uint8_t> &value) {
  return WithValue("Found " + Ascii(name) + " default value ", value, ".\n");
}

// The status is the result of the lookup, so each result the model can predict must be known to
// StatusText.
ExpectedTrace LookupExit(EFI_STATUS status) {
  return Verbose("Platform Attribute Default Exit, " + StatusText(status) + ".\n");
}

}  // namespace zelk::fuzz::traces
