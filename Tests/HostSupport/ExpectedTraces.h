// The driver's trace lines as a boot log shows them, built from their parts,
// so that tests state whole trace sequences readably.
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

inline std::string LookupEntered() { return "Platform Attribute Default Lookup Entered.\n"; }
inline std::string InvalidParameter() { return "Platform Attribute Default Invalid Parameter.\n"; }
inline std::string IncompatibleVersion() { return "Platform Attribute Default Incompatible Version.\n"; }
std::string Searching(const std::string &name, UINT16 skuId, const EFI_GUID &nameSpace);
std::string SkuTable(UINT32 matchType, UINT16 skuId, const EFI_GUID &nameSpace);
std::string StartChecking(UINT16 skuId);
std::string Attribute(const std::string &name, const std::string &value);
inline std::string NextAttribute() { return "Checking next attribute.\n"; }
inline std::string NextSkuTable() { return "Checking Next SKU Table\n"; }
std::string Found(const std::string &name, const std::string &value);
std::string LookupExit(const std::string &statusText);

std::string Request();
std::string ProductName(const std::string &product);
std::string InOverrideList(const std::string &product);
std::string Overriding();
std::string NotOverriding();

inline std::string Loading() { return "Platform Attribute Defaults Loading ....\n"; }
std::string CreatingEvent(const std::string &statusText);
std::string DelayedInstall(const std::string &statusText);
std::string ProtocolInstall(const std::string &statusText);
inline std::string BuiltInTableReplaced() { return "Platform Attribute Defaults built-in table replaced by a registration.\n"; }

}  // namespace zelk::test::trace
