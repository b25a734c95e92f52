// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "BenchmarkTables.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace zelk::bench {
namespace {

// A namespace GUID of no meaning beyond these benchmarks.
constexpr EFI_GUID kBenchmarkNamespace = {0x5d1e7a93, 0x2c4b, 0x4e8f, {0x9a, 0x61, 0x0b, 0x3d, 0x7c, 0x25, 0xe4, 0x18}};

// Two value strings shared by every attribute: the scan never reads a value,
// only the match's value is copied.
constexpr char16_t kEnabled[] = u"Enabled";
constexpr char16_t kDisabled[] = u"Disabled";

// "Setting", five digits and the terminator.
constexpr std::size_t kNameCharacters = 13;

// Attribute names share a prefix, as the settings of one platform do, and differ
// in a five-digit number: a compare reads 8 to 12 characters before it decides.
void AppendName(std::vector<CHAR16> &names, const char *prefix, UINT32 number) {
  char text[32];
  std::snprintf(text, sizeof(text), "%s%05u", prefix, static_cast<unsigned>(number));
  for (const char *c = text; *c != '\0'; ++c) {
    names.push_back(static_cast<CHAR16>(*c));
  }
  names.push_back(0);
}

}  // namespace

const char *NamePositionName(NamePosition position) {
  switch (position) {
    case NamePosition::First:
      return "First";
    case NamePosition::Last:
      return "Last";
    case NamePosition::Missing:
      return "Missing";
  }
  return "?";
}

BenchmarkTable::BenchmarkTable(const TableShape &shape) : namespace_(kBenchmarkNamespace), requestedNamespace_(kBenchmarkNamespace) {
  const UINT32 attributeCount = UINT32{shape.skuTableCount} * shape.attributesPerSkuTable;
  names_.reserve(std::size_t{attributeCount} * kNameCharacters);
  nameOffsets_.reserve(attributeCount);
  for (UINT32 index = 0; index < attributeCount; ++index) {
    nameOffsets_.push_back(names_.size());
    AppendName(names_, "Setting", index);
  }
  // Same prefix, a number that no table reaches.
  AppendName(missingName_, "Setting", 99999);

  // The name block is complete, so its addresses are stable from here on.
  attributes_.reserve(attributeCount);
  for (UINT32 index = 0; index < attributeCount; ++index) {
    PLATFORM_DEFAULT_ATTRIBUTE attribute{};
    attribute.Name = &names_[nameOffsets_[index]];
    const char16_t *value = (index % 2 == 0) ? kEnabled : kDisabled;
    attribute.Value = value;
    attribute.ValueSize = static_cast<UINT16>(std::char_traits<char16_t>::length(value) * sizeof(CHAR16) + sizeof(CHAR16));
    attributes_.push_back(attribute);
  }

  skuTables_.reserve(shape.skuTableCount);
  for (UINT32 index = 0; index < shape.skuTableCount; ++index) {
    PLATFORM_DEFAULT_SKU_TABLE skuTable{};
    skuTable.MatchType = SKU_MATCH_ALL;
    skuTable.SkuId = static_cast<UINT16>(index);
    skuTable.Namespace = &namespace_;
    skuTable.AttributeCount = shape.attributesPerSkuTable;
    skuTable.Attributes = &attributes_[std::size_t{index} * shape.attributesPerSkuTable];
    skuTables_.push_back(skuTable);
  }

  table_.Version = PLATFORM_DEFAULT_TABLE_VERSION;
  table_.SkuTableCount = shape.skuTableCount;
  table_.SkuTables = skuTables_.data();
}

const CHAR16 *BenchmarkTable::Name(NamePosition position) const {
  switch (position) {
    case NamePosition::First:
      return attributes_.front().Name;
    case NamePosition::Last:
      return attributes_.back().Name;
    case NamePosition::Missing:
      return missingName_.data();
  }
  return nullptr;
}

UINT32 BenchmarkTable::AttributesCompared(NamePosition position) const {
  return position == NamePosition::First ? 1 : AttributeCount();
}

UINT32 BenchmarkTable::SkuTablesWalked(NamePosition position) const {
  return position == NamePosition::First ? 1 : static_cast<UINT32>(skuTables_.size());
}

const BenchmarkTable &TableFor(const TableShape &shape) {
  static std::map<const TableShape *, std::unique_ptr<BenchmarkTable>> tables;
  std::unique_ptr<BenchmarkTable> &table = tables[&shape];
  if (!table) {
    table = std::make_unique<BenchmarkTable>(shape);
  }
  return *table;
}

}  // namespace zelk::bench
