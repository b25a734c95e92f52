// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "TableMemory.h"

#include <cstring>

#include "Vocabulary.h"

namespace zelk::fuzz {

// Copies table specs into the firmware's record layout, working from the inside out: names, values
// and GUIDs first, then the attribute array, the SKU array and the root. The records hold plain
// pointers, while the member vectors own the memory, so a table is valid only as long as its
// TableMemory. A vector that grows moves just its unique_ptrs, never the blocks they own.
std::unique_ptr<CHAR16[]> HeapString(const std::u16string &text) {
  std::unique_ptr<CHAR16[]> copy(new CHAR16[text.size() + 1]);
  for (size_t i = 0; i < text.size(); ++i) {
    copy[i] = static_cast<CHAR16>(text[i]);
  }
  copy[text.size()] = 0;
  return copy;
}

TableMemory::TableMemory(const std::vector<TableSpec> &tables) {
  for (const TableSpec &table : tables) {
    // new[] without an initializer leaves the records unset, so each one is cleared below before
    // its fields are filled.
    std::unique_ptr<PLATFORM_DEFAULT_SKU_TABLE[]> skuTables(new PLATFORM_DEFAULT_SKU_TABLE[table.skuTables.size()]);
    for (size_t s = 0; s < table.skuTables.size(); ++s) {
      const SkuTableSpec &sku = table.skuTables[s];
      std::unique_ptr<PLATFORM_DEFAULT_ATTRIBUTE[]> attributes(new PLATFORM_DEFAULT_ATTRIBUTE[sku.attributes.size()]);
      for (size_t a = 0; a < sku.attributes.size(); ++a) {
        attributes[a] = PLATFORM_DEFAULT_ATTRIBUTE{};
        attributes[a].Name = KeepName(sku.attributes[a].name);
        attributes[a].Value = KeepValue(sku.attributes[a].value);
        // Sizes and counts are narrowed to UINT16, so a spec must stay within 65535 bytes or
        // entries; 65536 would become 0.
        attributes[a].ValueSize = static_cast<UINT16>(sku.attributes[a].value.size());
      }
      skuTables[s] = PLATFORM_DEFAULT_SKU_TABLE{};
      skuTables[s].MatchType = sku.matchType;
      skuTables[s].SkuId = sku.skuId;
      skuTables[s].Namespace = KeepGuid(NamespaceChoices()[sku.nameSpace]);
      skuTables[s].AttributeCount = static_cast<UINT16>(sku.attributes.size());
      // Take the pointer before the move on the next line, which leaves attributes empty.
      skuTables[s].Attributes = attributes.get();
      attributeArrays_.push_back(std::move(attributes));
    }
    auto root = std::make_unique<PLATFORM_DEFAULT_ATTRIBUTE_TABLE>();
    root->Version = table.version;
    root->SkuTableCount = static_cast<UINT16>(table.skuTables.size());
    root->SkuTables = skuTables.get();
    skuArrays_.push_back(std::move(skuTables));
    // Roots are added in the order of the specs, so Table(i) belongs to tables[i].
    roots_.push_back(std::move(root));
  }
}

const CHAR16 *TableMemory::KeepName(const std::u16string &name) {
  names_.push_back(HeapString(name));
  return names_.back().get();
}

const VOID *TableMemory::KeepValue(const std::vector<uint8_t> &value) {
  // new[] of zero bytes still gives a distinct allocation, none of which may be read.
  std::unique_ptr<uint8_t[]> copy(new uint8_t[value.size()]);
  // data() of an empty vector may be null, and memcpy must not be given a null pointer even for
  // zero bytes.
  if (!value.empty()) {
    std::memcpy(copy.get(), value.data(), value.size());
  }
  values_.push_back(std::move(copy));
  return values_.back().get();
}

const EFI_GUID *TableMemory::KeepGuid(const EFI_GUID &guid) {
  guids_.push_back(std::make_unique<EFI_GUID>(guid));
  return guids_.back().get();
}

}  // namespace zelk::fuzz
