// Lays out the scenario's default tables as a provider module would, with
// every piece in a heap allocation of its own and of exactly its size: each
// name, each value (ValueSize bytes, no terminator added), each namespace
// GUID and each record array. AddressSanitizer then reports any read beyond
// a value's ValueSize, a name's terminator or an array's count.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <ZelkPlatformDefaultTable.h>
}

#include <memory>
#include <vector>

#include "Scenario.h"

namespace zelk::fuzz {

class TableMemory {
 public:
  explicit TableMemory(const std::vector<TableSpec> &tables);
  TableMemory(const TableMemory &) = delete;
  TableMemory &operator=(const TableMemory &) = delete;

  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *Table(size_t index) const { return roots_[index].get(); }

 private:
  const CHAR16 *KeepName(const std::u16string &name);
  const VOID *KeepValue(const std::vector<uint8_t> &value);
  const EFI_GUID *KeepGuid(const EFI_GUID &guid);

  std::vector<std::unique_ptr<CHAR16[]>> names_;
  std::vector<std::unique_ptr<uint8_t[]>> values_;
  std::vector<std::unique_ptr<EFI_GUID>> guids_;
  std::vector<std::unique_ptr<PLATFORM_DEFAULT_ATTRIBUTE[]>> attributeArrays_;
  std::vector<std::unique_ptr<PLATFORM_DEFAULT_SKU_TABLE[]>> skuArrays_;
  std::vector<std::unique_ptr<PLATFORM_DEFAULT_ATTRIBUTE_TABLE>> roots_;
};

// An exact-size heap copy of a UTF-16 string with its terminator.
std::unique_ptr<CHAR16[]> HeapString(const std::u16string &text);

}  // namespace zelk::fuzz
