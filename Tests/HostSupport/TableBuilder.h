// Builds default tables in memory with the exact record strides, so that a
// test states a table as data and the builder keeps every string and array
// alive for as long as the builder lives.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <ZelkPlatformDefaultTable.h>
}

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace zelk::test {

struct AttributeSpec {
  std::u16string name;
  // A value given as text is stored as UTF-16 with its terminator, and
  // ValueSize counts the terminator; raw bytes are stored as they are.
  std::optional<std::u16string> text;
  std::vector<UINT8> bytes;
  // Overrides the computed ValueSize when set (e.g. to drop the terminator).
  std::optional<UINT16> valueSize;
};

AttributeSpec Text(const std::u16string &name, const std::u16string &value);
AttributeSpec Bytes(const std::u16string &name, const std::vector<UINT8> &value);

struct SkuTableSpec {
  UINT32 matchType;
  UINT16 skuId;
  EFI_GUID nameSpace;
  std::vector<AttributeSpec> attributes;
};

class TableBuilder {
 public:
  explicit TableBuilder(std::vector<SkuTableSpec> skuTables, UINT16 version = PLATFORM_DEFAULT_TABLE_VERSION);
  TableBuilder(const TableBuilder &) = delete;
  TableBuilder &operator=(const TableBuilder &) = delete;

  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *Table() const { return &table_; }
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE *MutableTable() { return &table_; }

 private:
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE table_{};
  std::deque<EFI_GUID> guids_;
  std::deque<std::u16string> strings_;
  std::deque<std::vector<UINT8>> byteValues_;
  std::deque<std::vector<PLATFORM_DEFAULT_ATTRIBUTE>> attributeArrays_;
  std::vector<PLATFORM_DEFAULT_SKU_TABLE> skuTables_;
};

}  // namespace zelk::test
