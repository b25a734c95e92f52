// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "LookupPaths.h"

#include <cstring>

#include "ReferenceLookup.h"

extern "C" {
#include <Library/UefiBootServicesTableLib.h>
}

#include "DriverLoader.h"

namespace zelk::bench {

// Turns a benchmark case into a ready call and checks that call's answer against the table it was
// built from. The constructor resolves the table, namespace and name and brings the platform into
// the state the path needs, so that Run only has to dispatch. Cases share the one platform, so
// preparing another case replaces the driver state of the previous one.
const char *LookupPathName(LookupPath path) {
  switch (path) {
    case LookupPath::Lookup:
      return "Lookup";
    case LookupPath::Request:
      return "Request";
    case LookupPath::Reference:
      return "Reference";
  }
  return "?";
}

// Gives "Lookup/PrintOff/Attributes16/Last", for example, but "Reference/Attributes16/Last" for
// the reference.
std::string LookupCase::Name() const {
  std::string name = LookupPathName(path);
  if (path != LookupPath::Reference) {
    name += std::string("/") + DebugConfigName(config);
  }
  return name + "/" + shape->name + "/" + NamePositionName(position);
}

PreparedLookup::PreparedLookup(const LookupCase &lookupCase)
    : lookupCase_(lookupCase),
      table_(TableFor(*lookupCase.shape)),
      nameSpace_(table_.RequestedNamespace()),
      name_(table_.Name(lookupCase.position)) {
  BenchmarkPlatform &platform = BenchmarkPlatform::Get();
  if (lookupCase.path == LookupPath::Request) {
    protocol_ = platform.LoadDriverWithTable(table_.Table());
  } else {
    platform.UnloadDriver();
  }
  // Comes after the load, so messages recorded while loading are dropped and cannot fail the case.
  ApplyDebugConfig(lookupCase.config);
}

EFI_STATUS PreparedLookup::PlatformAttributeDefaultLookupCall(UINT16 *size, VOID **value) const {
  return zelk::host::DriverTableLookup(table_.Table(), nameSpace_, kBenchmarkSkuId, name_, size, value);
}

EFI_STATUS PreparedLookup::ReferenceCall(UINT16 *size, VOID **value) const {
  return ReferenceDefaultLookup(table_.Table(), nameSpace_, kBenchmarkSkuId, name_, size, value);
}

bool PreparedLookup::AnswersAsExpected() const {
  // Without this check, Run would call through a null protocol_ on the request path.
  if (!Valid()) {
    return false;
  }
  UINT16 size = 0;
  VOID *value = nullptr;
  EFI_STATUS status = Run(&size, &value);
  if (status != lookupCase_.ExpectedStatus()) {
    return false;
  }
  if (status != EFI_SUCCESS) {
    return true;
  }
  // For Attributes16 and Last this picks SKU table 0 and attribute 15; for SkuTables65535, SKU
  // table 65534 and attribute 0.
  const PLATFORM_DEFAULT_SKU_TABLE &skuTable = lookupCase_.position == NamePosition::First
                                                   ? table_.Table()->SkuTables[0]
                                                   : table_.Table()->SkuTables[table_.Table()->SkuTableCount - 1];
  const PLATFORM_DEFAULT_ATTRIBUTE &expected =
      lookupCase_.position == NamePosition::First ? skuTable.Attributes[0] : skuTable.Attributes[skuTable.AttributeCount - 1];
  // The size is compared first, so memcmp never reads beyond the expected value.
  bool same = size == expected.ValueSize && std::memcmp(value, expected.Value, size) == 0;
  gBS->FreePool(value);
  return same;
}

}  // namespace zelk::bench
