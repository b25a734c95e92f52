// The driver's trace lines as a boot log shows them, from the test side's
// statement of the texts (Tests/Facts/DriverTraces.h) and their arguments, so
// that tests state whole trace sequences readably.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
}

#include <string>

namespace zelk::test::trace {

std::string Hex(unsigned value);  // as %x prints it

std::string LookupEntered();
std::string InvalidParameter();
std::string IncompatibleVersion();
std::string Searching(const std::string &name, UINT16 skuId, const EFI_GUID &nameSpace);
std::string SkuTable(UINT32 matchType, UINT16 skuId, const EFI_GUID &nameSpace);
std::string StartChecking(UINT16 skuId);
std::string Attribute(const std::string &name, const std::string &value);
std::string NextAttribute();
std::string NextSkuTable();
std::string Found(const std::string &name, const std::string &value);
std::string LookupExit(const std::string &statusText);

std::string Request();
std::string ProductName(const std::string &product);
std::string InOverrideList(const std::string &product);
std::string Overriding();
std::string NotOverriding();

std::string Loading();
std::string CreatingEvent(const std::string &statusText);
std::string DelayedInstall(const std::string &statusText);
std::string ProtocolInstall(const std::string &statusText);
std::string BuiltInTableReplaced();

}  // namespace zelk::test::trace
