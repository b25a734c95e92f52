// The parsed table laid out in host memory as the records that a provider
// registers, with the strides and counts the driver reads. The records point
// into the model's own names and values, which must outlive this object and
// stay unchanged. Zero-byte values point at a placeholder byte, as in
// generated C, so that every Value is a valid pointer.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <deque>
#include <vector>

#include "TableModel.h"

namespace zelk::defaults {

class InMemoryTable {
 public:
  explicit InMemoryTable(const DefaultTable &model);
  InMemoryTable(const InMemoryTable &) = delete;
  InMemoryTable &operator=(const InMemoryTable &) = delete;

  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *Table() const { return &root_; }
  const PLATFORM_DEFAULT_SKU_TABLE &SkuTable(size_t index) const { return skuTables_[index]; }

 private:
  // Deques keep every element where it is, so the records' pointers stay valid.
  std::deque<EFI_GUID> guids_;
  std::deque<std::vector<PLATFORM_DEFAULT_ATTRIBUTE>> attributes_;
  std::vector<PLATFORM_DEFAULT_SKU_TABLE> skuTables_;
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE root_{};
  static const UINT8 kPlaceholder;
};

}  // namespace zelk::defaults
