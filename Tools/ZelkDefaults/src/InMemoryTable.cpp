// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "InMemoryTable.h"

namespace zelk::defaults {

// Builds the driver's records from the leaves up: the attribute array of a SKU table, then the
// record that points at it, then the root. Each array's address is taken once the array has
// stopped growing.
const UINT8 InMemoryTable::kPlaceholder = 0;

InMemoryTable::InMemoryTable(const DefaultTable &model) {
  for (const SkuTableEntry &entry : model.skuTables) {
    std::vector<PLATFORM_DEFAULT_ATTRIBUTE> &records = attributes_.emplace_back();
    records.reserve(entry.attributes.size());
    for (const AttributeEntry &attribute : entry.attributes) {
      PLATFORM_DEFAULT_ATTRIBUTE record{};
      // u16string keeps a terminator after its text: the driver's CHAR16 string.
      record.Name = reinterpret_cast<const CHAR16 *>(attribute.name.c_str());
      record.Value = attribute.value.empty() ? &kPlaceholder : attribute.value.data();
      record.ValueSize = static_cast<UINT16>(attribute.value.size());
      records.push_back(record);
    }

    PLATFORM_DEFAULT_SKU_TABLE skuTable{};
    skuTable.MatchType = entry.matchType;
    skuTable.SkuId = entry.skuId;
    skuTable.Namespace = &guids_.emplace_back(entry.nameSpace);
    skuTable.AttributeCount = static_cast<UINT16>(records.size());
    // Read after the last push_back, when the array is final. A SKU table without attributes gets
    // a count of 0 and a null pointer.
    skuTable.Attributes = records.empty() ? nullptr : records.data();
    skuTables_.push_back(skuTable);
  }

  root_.Version = model.version;
  root_.SkuTableCount = static_cast<UINT16>(skuTables_.size());
  // skuTables_ is a vector whose elements may move while it grows, so its address is read only
  // after the loop.
  root_.SkuTables = skuTables_.empty() ? nullptr : skuTables_.data();
}

}  // namespace zelk::defaults
