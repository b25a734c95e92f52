#include "TableModel.h"

#include <cstdio>

namespace zelk::defaults {

std::string DescribeMatch(const SkuTableEntry &skuTable) {
  if (skuTable.matchType == SKU_MATCH_ALL) {
    return "all";
  }
  if (skuTable.matchType == SKU_MATCH_ONLY) {
    return "only SKU " + SkuText(skuTable.skuId);
  }
  return "MatchType " + std::to_string(skuTable.matchType);
}

std::string GuidText(const EFI_GUID &guid) {
  char text[40];
  std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

std::string SkuText(uint16_t skuId) {
  char text[8];
  std::snprintf(text, sizeof(text), "0x%X", skuId);
  return text;
}

}  // namespace zelk::defaults
