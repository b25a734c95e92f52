// The three ways a benchmark asks for a default: the driver's table lookup
// directly, the full request through the published lookup protocol, and the
// plain reference scan. Shared by the timing benchmarks and the instruction
// counter, so that both measure exactly the same calls.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
}

#include <string>

#include "BenchmarkPlatform.h"
#include "BenchmarkTables.h"

namespace zelk::bench {

enum class LookupPath { Lookup, Request, Reference };

const char *LookupPathName(LookupPath path);

// One measured case: a path, a debug configuration, a table and a name.
struct LookupCase {
  LookupPath path;
  DebugConfig config;
  const TableShape *shape;
  NamePosition position;

  // "<Path>/<Config>/<Shape>/<Position>"; the reference has no configuration.
  std::string Name() const;
  EFI_STATUS ExpectedStatus() const { return position == NamePosition::Missing ? EFI_NOT_FOUND : EFI_SUCCESS; }
};

// Everything a case needs at hand for one call, prepared outside the measured
// region.
class PreparedLookup {
 public:
  // Builds (or reuses) the table, loads the driver for the request path and
  // applies the debug configuration. Valid() is false when loading failed.
  explicit PreparedLookup(const LookupCase &lookupCase);

  bool Valid() const { return protocol_ != nullptr || lookupCase_.path != LookupPath::Request; }

  // One lookup; a returned buffer is the caller's to free.
  EFI_STATUS Run(UINT16 *size, VOID **value) const {
    switch (lookupCase_.path) {
      case LookupPath::Lookup:
        return PlatformAttributeDefaultLookupCall(size, value);
      case LookupPath::Request:
        return protocol_->GetDefaultValue(protocol_, nameSpace_, name_, size, value);
      case LookupPath::Reference:
        return ReferenceCall(size, value);
    }
    return EFI_UNSUPPORTED;
  }

  // Runs one lookup and frees its buffer; false when the status or the value
  // is not what the table holds.
  bool AnswersAsExpected() const;

 private:
  EFI_STATUS PlatformAttributeDefaultLookupCall(UINT16 *size, VOID **value) const;
  EFI_STATUS ReferenceCall(UINT16 *size, VOID **value) const;

  LookupCase lookupCase_;
  const BenchmarkTable &table_;
  const EFI_GUID *nameSpace_;
  const CHAR16 *name_;
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *protocol_ = nullptr;
};

}  // namespace zelk::bench
