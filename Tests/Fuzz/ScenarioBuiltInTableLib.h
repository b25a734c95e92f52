// The fuzzer's instance of the built-in table hook: each boot tells it what
// to answer, so that the entry's immediate path (a table linked into the
// driver) is fuzzed as well as the event path.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Library/BuiltInPlatformDefaultTableLib.h>
}

namespace zelk::fuzz {

// The next call of GetBuiltInPlatformDefaultTable stores table in *Table and
// returns status (EFI_NOT_FOUND with a NULL table is the default hook's answer).
void SetBuiltInTableAnswer(EFI_STATUS status, const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table);

}  // namespace zelk::fuzz
