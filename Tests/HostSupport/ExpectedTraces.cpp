// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "ExpectedTraces.h"

extern "C" {
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <ZelkPlatformDefaultTable.h>
}

#include <cstdio>

#include "FakeBootServices.h"
#include "TraceText.h"

namespace zelk::test::trace {

using facts::TraceText;

// Builds expected trace lines by pairing a text from the test side's facts with its arguments,
// already turned into strings. SKU numbers pass through Hex, which gives upper-case digits with no
// prefix or leading zeros, so 0x1234 becomes "1234" and 0 becomes "0". GUIDs go through the host's
// GuidToString. The results carry no level; DriverTest::ExpectTraces works that out from the text.
std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%X", value);
  return text;
}

std::string LookupEntered() { return TraceText(facts::kLookupEntered, {}); }
std::string InvalidParameter() { return TraceText(facts::kInvalidParameter, {}); }
std::string IncompatibleVersion() { return TraceText(facts::kIncompatibleVersion, {}); }

// The arguments are listed as name, SKU, namespace; all are strings by then, so the compiler would
// not notice two of them swapped.
std::string Searching(const std::string &name, UINT16 skuId, const EFI_GUID &nameSpace) {
  return TraceText(facts::kSearching, {name, Hex(skuId), zelk::host::GuidToString(nameSpace)});
}

// Any match type other than SKU_MATCH_ALL selects the "only" text, including values that name no
// match type.
std::string SkuTable(UINT32 matchType, UINT16 skuId, const EFI_GUID &nameSpace) {
  return TraceText(matchType == SKU_MATCH_ALL ? facts::kSkuTableAll : facts::kSkuTableOnly,
                   {Hex(skuId), zelk::host::GuidToString(nameSpace)});
}

std::string StartChecking(UINT16 skuId) { return TraceText(facts::kStartChecking, {Hex(skuId)}); }
// The value is used as given, so the caller passes it in the form in which the trace shows it.
std::string Attribute(const std::string &name, const std::string &value) {
  return TraceText(facts::kAttribute, {name, value});
}
std::string NextAttribute() { return TraceText(facts::kNextAttribute, {}); }
std::string NextSkuTable() { return TraceText(facts::kNextSkuTable, {}); }
std::string Found(const std::string &name, const std::string &value) { return TraceText(facts::kFound, {name, value}); }
// Takes the status as the text a log shows, not as an EFI_STATUS, so the caller does the
// conversion.
std::string LookupExit(const std::string &statusText) { return TraceText(facts::kLookupExit, {statusText}); }

std::string Request() { return TraceText(facts::kRequest, {}); }
std::string ProductName(const std::string &product) { return TraceText(facts::kProductName, {product}); }
std::string InOverrideList(const std::string &product) { return TraceText(facts::kInOverrideList, {product}); }
std::string Overriding() { return TraceText(facts::kOverriding, {}); }
std::string NotOverriding() { return TraceText(facts::kNotOverriding, {}); }

std::string Loading() { return TraceText(facts::kLoading, {}); }
// The GUID is always that of the publish event group, so a test states just the status.
std::string CreatingEvent(const std::string &statusText) {
  return TraceText(facts::kCreatingEvent,
                   {statusText, zelk::host::GuidToString(gZelkPlatformDefaultAttributePublishEventGuid)});
}
std::string DelayedInstall(const std::string &statusText) { return TraceText(facts::kDelayedInstall, {statusText}); }
std::string ProtocolInstall(const std::string &statusText) { return TraceText(facts::kProtocolInstall, {statusText}); }
std::string BuiltInTableReplaced() { return TraceText(facts::kBuiltInTableReplaced, {}); }

}  // namespace zelk::test::trace
