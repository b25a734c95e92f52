// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "TableModel.h"

#include "GuidOps.h"

#include <cstdio>

namespace zelk::defaults {

// Gives match kinds, GUIDs and SKUs the short texts that messages show; a match type that is
// neither `all` nor `only` appears as its number.
std::string DescribeMatch(const SkuTableEntry &skuTable) {
  if (skuTable.matchType == SKU_MATCH_ALL) {
    return "all";
  }
  if (skuTable.matchType == SKU_MATCH_ONLY) {
    return "only SKU " + SkuText(skuTable.skuId);
  }
  return "MatchType " + std::to_string(skuTable.matchType);
}

std::string GuidText(const EFI_GUID &guid) { return zelk::host::GuidToString(guid); }

std::string SkuText(uint16_t skuId) {
  // The longest text, 0xFFFF, takes seven bytes with its terminator.
  char text[8];
  std::snprintf(text, sizeof(text), "0x%X", skuId);
  return text;
}

}  // namespace zelk::defaults
