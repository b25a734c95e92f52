// A built-in table hook whose answer a test chooses.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <ZelkPlatformDefaultTable.h>
}

namespace zelk::test {

void SetBuiltInTable(EFI_STATUS status, const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table);
unsigned BuiltInTableCalls();

}  // namespace zelk::test
