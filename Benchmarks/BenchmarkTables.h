// Synthetic default tables for the lookup benchmarks, laid out the way a
// table generator would emit them: every name back to back in one block, one
// shared namespace GUID, the records in plain arrays with the contract strides.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <ZelkPlatformDefaultTable.h>
}

#include <cstddef>
#include <vector>

namespace zelk::bench {

// How many SKU tables a table holds and how many attributes each holds. Every
// SKU table is SKU_MATCH_ALL for the one namespace, so every record applies and
// pays its full GUID compare.
struct TableShape {
  const char *name;
  UINT16 skuTableCount;
  UINT16 attributesPerSkuTable;
};

inline constexpr TableShape kTableShapes[] = {
    {"Attributes1", 1, 1},         {"Attributes16", 1, 16},     {"Attributes256", 1, 256},
    {"Attributes4096", 1, 4096},   {"Attributes65535", 1, 65535}, {"SkuTables65535", 65535, 1},
};

// Where the requested name lies: the first attribute of the first SKU table,
// the last attribute of the last one, or nowhere (the whole table is scanned).
enum class NamePosition { First, Last, Missing };

inline constexpr NamePosition kNamePositions[] = {NamePosition::First, NamePosition::Last, NamePosition::Missing};

const char *NamePositionName(NamePosition position);

class BenchmarkTable {
 public:
  explicit BenchmarkTable(const TableShape &shape);
  BenchmarkTable(const BenchmarkTable &) = delete;
  BenchmarkTable &operator=(const BenchmarkTable &) = delete;

  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *Table() const { return &table_; }
  // The consumer's own copy of the namespace GUID, as a caller passes it.
  const EFI_GUID *RequestedNamespace() const { return &requestedNamespace_; }
  const CHAR16 *Name(NamePosition position) const;
  // Attribute records whose name the lookup compares for this position.
  UINT32 AttributesCompared(NamePosition position) const;
  // SKU table records that the lookup walks for this position.
  UINT32 SkuTablesWalked(NamePosition position) const;

 private:
  UINT32 AttributeCount() const { return static_cast<UINT32>(attributes_.size()); }

  EFI_GUID namespace_{};
  EFI_GUID requestedNamespace_{};
  std::vector<CHAR16> names_;        // every name, NUL-terminated, back to back
  std::vector<std::size_t> nameOffsets_;  // start of each name in names_
  std::vector<CHAR16> missingName_;
  std::vector<PLATFORM_DEFAULT_ATTRIBUTE> attributes_;
  std::vector<PLATFORM_DEFAULT_SKU_TABLE> skuTables_;
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE table_{};
};

// One table per shape, built on first use and kept for the life of the process.
const BenchmarkTable &TableFor(const TableShape &shape);

}  // namespace zelk::bench
