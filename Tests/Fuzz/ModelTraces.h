// The trace lines of the documented rules, as the reference model expects to
// read them in the host debug log (line ends as "\n"). The texts are built from
// the documented formats (the test side's statement of them,
// Tests/Facts/DriverTraces.h) and the print library's conventions, not taken
// from the driver.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace zelk::fuzz {

// One expected debug message, exactly.
struct ExpectedTrace {
  UINTN level = 0;
  std::string text;
};

namespace traces {

std::string StatusText(EFI_STATUS status);  // as %r prints it
std::string GuidText(const EFI_GUID &guid);  // as %g prints it
std::string Hex(unsigned value);             // as %x prints it
std::string Ascii(const std::u16string &text);

ExpectedTrace Loading();
ExpectedTrace CreatingEvent(EFI_STATUS status);
ExpectedTrace DelayedInstall(EFI_STATUS status);
ExpectedTrace ProtocolInstall(EFI_STATUS status);
ExpectedTrace BuiltInTableReplaced();

ExpectedTrace Request();
ExpectedTrace ProductName(const std::u16string &product);
ExpectedTrace InOverrideList(const std::u16string &entry);
ExpectedTrace Overriding();
ExpectedTrace NotOverriding();

ExpectedTrace LookupEntered();
ExpectedTrace InvalidParameter();
ExpectedTrace IncompatibleVersion();
ExpectedTrace Searching(const std::u16string &name, UINT16 skuId, const EFI_GUID &nameSpace);
ExpectedTrace SkuTable(UINT32 matchType, UINT16 skuId, const EFI_GUID &nameSpace);
ExpectedTrace StartChecking(UINT16 skuId);
// A value is printed as UTF-16 text, never beyond its ValueSize bytes: at
// most ValueSize / 2 characters, up to its first NUL.
ExpectedTrace Attribute(const std::u16string &name, const std::vector<uint8_t> &value);
ExpectedTrace NextAttribute();
ExpectedTrace NextSkuTable();
ExpectedTrace Found(const std::u16string &name, const std::vector<uint8_t> &value);
ExpectedTrace LookupExit(EFI_STATUS status);

}  // namespace traces
}  // namespace zelk::fuzz
