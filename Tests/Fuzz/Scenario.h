// One simulated boot, as plain data: the platform and debug settings the
// driver is loaded with, the default tables a provider holds, and the
// operations that other modules then perform. Decoded from a fuzz input.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
}

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zelk::fuzz {

struct DebugPlan {
  bool printSwitch = false;
  bool assertionChecks = false;
  UINTN levelMask = 0;
};

enum class PlatformInfoMode {
  Absent,           // no platform-information protocol installed
  NoRecord,         // installed, but GetPlatformInfo supplies no record
  NullInterface,    // the GUID installed with a NULL interface
  NullGetPlatformInfo,  // an interface whose GetPlatformInfo is NULL
  NullProductName,  // a record whose ProductName is NULL
  Product,          // a record with a product name
};

struct PlatformInfoPlan {
  PlatformInfoMode mode = PlatformInfoMode::Absent;
  std::u16string product;
  UINT16 skuId = 0;
};

// A boot-service failure during the entry. The InstallMultipleProtocolInterfaces
// calls are the driver's own (no library constructor installs anything); the
// immediate path makes two, so a third never comes.
enum class EntryFault {
  None,
  FirstLocateFails,
  SecondLocateFails,
  PublishEventFails,  // CreateEventEx
  FirstInstallFails,
  SecondInstallFails,
  ThirdInstallFails,
};

struct EntryPlan {
  EntryFault fault = EntryFault::None;
  EFI_STATUS status = EFI_SUCCESS;
};

// What the built-in table hook answers at entry: no table as the default
// hook does, one of the scenario's tables with EFI_SUCCESS, or a table
// pointer with a status other than EFI_SUCCESS (an error or a warning).
enum class BuiltInTableMode { None, Table, ErrorWithTable, WarningWithTable };

struct BuiltInTablePlan {
  BuiltInTableMode mode = BuiltInTableMode::None;
  size_t table = 0;
};

struct AttributeSpec {
  std::u16string name;
  std::vector<uint8_t> value;  // ValueSize is its size
};

struct SkuTableSpec {
  UINT32 matchType = 0;
  UINT16 skuId = 0;
  size_t nameSpace = 0;  // index into NamespaceChoices()
  std::vector<AttributeSpec> attributes;
};

struct TableSpec {
  UINT16 version = 1;
  std::vector<SkuTableSpec> skuTables;
};

// RegisterTable with one of the scenario's tables, or NULL.
struct RegisterOp {
  std::optional<size_t> table;
};

// A signal of the publish event group, optionally with the lookup protocol's
// installation failing.
struct SignalOp {
  std::optional<EFI_STATUS> installFailure;
};

struct RequestOp {
  std::optional<size_t> nameSpace;  // nullopt: NULL NamespaceGuid
  std::optional<std::u16string> name;  // nullopt: NULL AttributeName
  bool nullSize = false;
  bool nullValue = false;
  bool failAllocation = false;  // the request's first AllocatePool fails
  std::optional<EFI_STATUS> locateFailure;  // the request's first LocateProtocol fails
  bool keepBuffer = false;  // the caller frees a returned buffer only at the end of boot
};

// The platform-information protocol changes later in boot: nullopt removes it.
struct PlatformInfoOp {
  std::optional<PlatformInfoPlan> plan;
};

using Operation = std::variant<RegisterOp, SignalOp, RequestOp, PlatformInfoOp>;

struct Scenario {
  DebugPlan debug;
  PlatformInfoPlan platformInfo;
  EntryPlan entry;
  std::vector<TableSpec> tables;
  BuiltInTablePlan builtInTable;
  std::vector<Operation> operations;
};

// Bounds that keep one boot small and every trace line far below the debug
// library's 256-byte message buffer.
constexpr size_t kMaxTables = 3;
constexpr size_t kMaxSkuTables = 8;
constexpr size_t kMaxAttributes = 8;
constexpr size_t kMaxRawValueSize = 64;
constexpr size_t kMaxOperations = 48;

Scenario DecodeScenario(const uint8_t *data, size_t size);

}  // namespace zelk::fuzz
