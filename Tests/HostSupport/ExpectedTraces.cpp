// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "ExpectedTraces.h"

extern "C" {
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <ZelkPlatformDefaultTable.h>
}

#include <cstdio>

#include "FakeBootServices.h"

namespace zelk::test::trace {

// Composes the expected trace texts from fixed wording and the caller's values, without any state.
// Tests compare them character by character, so double spaces, indents and line ends are part of
// the contract with the driver. Hex writes upper-case digits without prefix or padding, so 0x001A
// becomes "1A", and the SKU texts rely on it.
std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%X", value);
  return text;
}

// Both lines form one string, because they count as a single element when ExpectTraces compares
// the lists.
std::string Searching(const std::string &name, UINT16 skuId, const EFI_GUID &nameSpace) {
  return "Searching for Attribute " + name + ", SKU " + Hex(skuId) + ".\n    namespace " +
         zelk::host::GuidToString(nameSpace) + ".\n";
}

std::string SkuTable(UINT32 matchType, UINT16 skuId, const EFI_GUID &nameSpace) {
  // Any match type other than SKU_MATCH_ALL reads as "Only", so SKU 5 then gives "SKU Table for
  // Match Only 5."
  return std::string("SKU Table for Match ") + (matchType == SKU_MATCH_ALL ? "All" : "Only") + " " + Hex(skuId) +
         ".\n    namespace " + zelk::host::GuidToString(nameSpace) + ".\n";
}

std::string StartChecking(UINT16 skuId) { return "Start checking attributes for SKU " + Hex(skuId) + ".\n"; }

std::string Attribute(const std::string &name, const std::string &value) {
  return "Attribute: " + name + ", with Default " + value + ".\n";
}

std::string Found(const std::string &name, const std::string &value) {
  return "Found " + name + " default value " + value + ".\n";
}

// The status text is inserted as given: "Success" yields "Platform Attribute Default Exit,
// Success."
std::string LookupExit(const std::string &statusText) { return "Platform Attribute Default Exit, " + statusText + ".\n"; }

std::string Request() {
  return "ZelkGetPlatformNvramDefaultAttributeValue(): Request for \"CECriticalSEL\" Default Value\n";
}

std::string ProductName(const std::string &product) {
  // The product stands in quotes here but without them in InOverrideList.
  return "IsProductInDefaultOverrideList():  ProductName is \"" + product + "\".\n";
}

std::string InOverrideList(const std::string &product) {
  return "IsProductInDefaultOverrideList():  " + product + " in Default Override List\n";
}

// The line ends before and after the text are part of the message and leave blank lines in the
// log.
std::string Overriding() { return "\nZelkGetPlatformNvramDefaultAttributeValue(): Overriding Default set to Enabled\n\n"; }

std::string NotOverriding() { return "\nZelkGetPlatformNvramDefaultAttributeValue(): NOT Overriding Default\n\n"; }

std::string CreatingEvent(const std::string &statusText) {
  // Uses the same group GUID that DriverTest::SignalPublish signals.
  return "Creating event in group " + statusText + ".\n    " +
         zelk::host::GuidToString(gZelkPlatformDefaultAttributePublishEventGuid) + "\n";
}

// Differs from ProtocolInstall only by the word "delayed", which tells the two install paths
// apart.
std::string DelayedInstall(const std::string &statusText) {
  return "Platform Attribute Defaults delayed protocol install " + statusText + ".\n";
}

std::string ProtocolInstall(const std::string &statusText) {
  return "Platform Attribute Defaults protocol install " + statusText + ".\n";
}

}  // namespace zelk::test::trace
