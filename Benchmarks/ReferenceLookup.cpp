// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "ReferenceLookup.h"

#include <cstring>

extern "C" {
#include <Library/UefiBootServicesTableLib.h>
}

namespace zelk::bench {
namespace {

// Scans the SKU tables in order and copies the first matching attribute's value into a pool buffer
// that the caller frees. A SKU table is searched only if its match type and namespace apply, and
// names must agree up to and including the terminator. The arguments and the table version are
// checked before any record is read.
bool NamesEqual(const CHAR16 *first, const CHAR16 *second) {
  while (*first != 0 && *first == *second) {
    ++first;
    ++second;
  }
  return *first == *second;
}

bool SkuTableApplies(const PLATFORM_DEFAULT_SKU_TABLE &skuTable, const EFI_GUID *nameSpace, UINT16 skuId) {
  // A SKU_MATCH_ONLY table for SKU 2 is skipped when SKU 3 is requested; SKU_MATCH_ALL ignores
  // SkuId.
  bool skuMatches = skuTable.MatchType == SKU_MATCH_ALL || (skuTable.MatchType == SKU_MATCH_ONLY && skuTable.SkuId == skuId);
  return skuMatches && std::memcmp(skuTable.Namespace, nameSpace, sizeof(EFI_GUID)) == 0;
}

}  // namespace

EFI_STATUS ReferenceDefaultLookup(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table, const EFI_GUID *nameSpace, UINT16 skuId,
                                  const CHAR16 *name, UINT16 *size, VOID **value) {
  if (nameSpace == nullptr || name == nullptr || size == nullptr || value == nullptr || table == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  if (table->Version != PLATFORM_DEFAULT_TABLE_VERSION) {
    return EFI_INCOMPATIBLE_VERSION;
  }

  // With 65535 tables the index stops at 65535, just before a UINT16 would wrap.
  for (UINT16 skuIndex = 0; skuIndex < table->SkuTableCount; ++skuIndex) {
    const PLATFORM_DEFAULT_SKU_TABLE &skuTable = table->SkuTables[skuIndex];
    if (!SkuTableApplies(skuTable, nameSpace, skuId)) {
      continue;
    }
    for (UINT16 index = 0; index < skuTable.AttributeCount; ++index) {
      const PLATFORM_DEFAULT_ATTRIBUTE &attribute = skuTable.Attributes[index];
      if (!NamesEqual(attribute.Name, name)) {
        continue;
      }
      VOID *buffer = nullptr;
      // A failed allocation ends the scan with size and value untouched.
      if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, attribute.ValueSize, &buffer))) {
        return EFI_OUT_OF_RESOURCES;
      }
      // An empty value skips the copy, so its Value pointer is not read, and still succeeds with
      // size 0.
      if (attribute.ValueSize != 0) {
        std::memcpy(buffer, attribute.Value, attribute.ValueSize);
      }
      *size = attribute.ValueSize;
      *value = buffer;
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}

}  // namespace zelk::bench
