// The table scan written plainly, as the yardstick for the driver's lookup:
// the same walk, the same checks and the same pool, with no library calls on
// the way and no traces.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
#include <ZelkPlatformDefaultTable.h>
}

namespace zelk::bench {

// Answers exactly as PlatformAttributeDefaultLookup does (statuses, first match
// wins, outputs written only on success). Kept in its own translation unit so
// that the benchmarks call it out of line, as they call the driver.
EFI_STATUS ReferenceDefaultLookup(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table, const EFI_GUID *nameSpace, UINT16 skuId,
                                  const CHAR16 *name, UINT16 *size, VOID **value);

}  // namespace zelk::bench
