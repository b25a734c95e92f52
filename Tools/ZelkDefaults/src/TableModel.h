// The default table as an integrator writes it in YAML, after parsing: SKU
// tables in search order, each with its attributes in search order and the
// place in the source file of everything a finding can point at.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
#include <ZelkPlatformDefaultTable.h>
}

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zelk::defaults {

// 1-based, as editors count; 0 means "the file as a whole".
struct SourcePosition {
  int line = 0;
  int column = 0;
};

enum class Severity { Error, Warning };

struct Diagnostic {
  Severity severity;
  SourcePosition position;
  std::string message;
  // A stable name for the kind of finding ("shadowed-by-all"): what JSON and
  // SARIF output carry, and what a warning is suppressed by.
  const char *id = "";
};

// No `suppress:` list: see FindingScope.
inline constexpr uint32_t kNoSuppression = UINT32_MAX;

struct AttributeEntry {
  std::u16string name;
  // The bytes that ValueSize counts and a lookup hands out. A text value holds
  // its UTF-16LE code units and the terminator.
  std::vector<uint8_t> value;
  bool valueIsText = false;
  uint32_t suppression = kNoSuppression;  // its `suppress:` list
  SourcePosition position;                // of the name, where its findings point
  SourcePosition start;                   // where the attribute begins, as answers name it
};

struct SkuTableEntry {
  // SKU_MATCH_ONLY, SKU_MATCH_ALL, or any raw number the file asked for.
  uint32_t matchType = SKU_MATCH_ALL;
  uint16_t skuId = 0;
  bool skuGiven = false;
  uint32_t suppression = kNoSuppression;  // its `suppress:` list
  EFI_GUID nameSpace{};
  std::vector<AttributeEntry> attributes;
  SourcePosition position;  // of the SKU table's first key
};

struct DefaultTable {
  uint16_t version = PLATFORM_DEFAULT_TABLE_VERSION;
  SourcePosition versionPosition;
  std::vector<SkuTableEntry> skuTables;
  SourcePosition skuTablesPosition;
};

// "All", "Only SKU 0x21" or "MatchType 3", for messages.
std::string DescribeMatch(const SkuTableEntry &skuTable);

// "0x21", as messages write a SKU.
std::string SkuText(uint16_t skuId);

// 8-4-4-4-12 upper-case hexadecimal, as the driver's traces print a GUID.
std::string GuidText(const EFI_GUID &guid);

inline bool SameGuid(const EFI_GUID &a, const EFI_GUID &b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::equal(a.Data4, a.Data4 + 8, b.Data4);
}

}  // namespace zelk::defaults
