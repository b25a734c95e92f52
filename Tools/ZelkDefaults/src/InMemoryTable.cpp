// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "InMemoryTable.h"

namespace zelk::defaults {

InMemoryTable::InMemoryTable(const DefaultTable &model) {
  for (const SkuTableEntry &entry : model.skuTables) {
    std::vector<PLATFORM_DEFAULT_ATTRIBUTE> &records = attributes_.emplace_back();
    for (const AttributeEntry &attribute : entry.attributes) {
      const std::u16string &name = names_.emplace_back(attribute.name);
      std::vector<uint8_t> &value = values_.emplace_back(attribute.value);
      if (value.empty()) {
        value.push_back(0);
      }
      PLATFORM_DEFAULT_ATTRIBUTE record{};
      record.Name = reinterpret_cast<const CHAR16 *>(name.c_str());
      record.Value = value.data();
      record.ValueSize = static_cast<UINT16>(attribute.value.size());
      records.push_back(record);
    }

    PLATFORM_DEFAULT_SKU_TABLE skuTable{};
    skuTable.MatchType = entry.matchType;
    skuTable.SkuId = entry.skuId;
    skuTable.Namespace = &guids_.emplace_back(entry.nameSpace);
    skuTable.AttributeCount = static_cast<UINT16>(records.size());
    skuTable.Attributes = records.empty() ? nullptr : records.data();
    skuTables_.push_back(skuTable);
  }

  root_.Version = model.version;
  root_.SkuTableCount = static_cast<UINT16>(skuTables_.size());
  root_.SkuTables = skuTables_.empty() ? nullptr : skuTables_.data();
}

}  // namespace zelk::defaults
