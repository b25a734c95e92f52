// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "TableBuilder.h"

namespace zelk::test {

// Filling text rather than bytes is what selects the builder's UTF-16 branch. Text(u"A", u"On")
// becomes a 6-byte value: two characters and the terminator at 2 bytes each. An empty value still
// counts as text and gives 2 bytes.
AttributeSpec Text(const std::u16string &name, const std::u16string &value) {
  AttributeSpec spec;
  spec.name = name;
  spec.text = value;
  return spec;
}

AttributeSpec Bytes(const std::u16string &name, const std::vector<UINT8> &value) {
  AttributeSpec spec;
  spec.name = name;
  spec.bytes = value;
  return spec;
}

// Records hold raw pointers into the deques, whose existing elements stay put when more are
// appended at the end.
TableBuilder::TableBuilder(std::vector<SkuTableSpec> skuTables, UINT16 version) {
  for (const SkuTableSpec &sku : skuTables) {
    const EFI_GUID *nameSpace = &guids_.emplace_back(sku.nameSpace);
    std::vector<PLATFORM_DEFAULT_ATTRIBUTE> &attributes = attributeArrays_.emplace_back();
    for (const AttributeSpec &spec : sku.attributes) {
      PLATFORM_DEFAULT_ATTRIBUTE attribute{};
      attribute.Name = reinterpret_cast<const CHAR16 *>(strings_.emplace_back(spec.name).c_str());
      if (spec.text.has_value()) {
        const std::u16string &value = strings_.emplace_back(*spec.text);
        attribute.Value = value.c_str();
        attribute.ValueSize = static_cast<UINT16>((value.size() + 1) * sizeof(CHAR16));
      } else {
        const std::vector<UINT8> &value = byteValues_.emplace_back(spec.bytes);
        attribute.Value = value.empty() ? nullptr : value.data();
        attribute.ValueSize = static_cast<UINT16>(value.size());
      }
      // Replaces only the size, not the stored data: "On" with a valueSize of 4 still has its
      // terminator in memory.
      if (spec.valueSize.has_value()) {
        attribute.ValueSize = *spec.valueSize;
      }
      attributes.push_back(attribute);
    }
    PLATFORM_DEFAULT_SKU_TABLE record{};
    record.MatchType = sku.matchType;
    record.SkuId = sku.skuId;
    record.Namespace = nameSpace;
    record.AttributeCount = static_cast<UINT16>(attributes.size());
    // Taken after the inner loop, because push_back may move the vector's storage.
    record.Attributes = attributes.empty() ? nullptr : attributes.data();
    skuTables_.push_back(record);
  }
  table_.Version = version;
  table_.SkuTableCount = static_cast<UINT16>(skuTables_.size());
  // Likewise taken only once the last record is in.
  table_.SkuTables = skuTables_.empty() ? nullptr : skuTables_.data();
}

}  // namespace zelk::test
