// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "TestBuiltInPlatformDefaultTableLib.h"

extern "C" {
#include <Library/BuiltInPlatformDefaultTableLib.h>
}

namespace {

EFI_STATUS mStatus = EFI_NOT_FOUND;
const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *mTable = nullptr;
unsigned mCalls = 0;

}  // namespace

namespace zelk::test {

// Keeps only the pointer, so the table must outlive the driver's use of it. Also restarts the call
// count.
void SetBuiltInTable(EFI_STATUS status, const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table) {
  mStatus = status;
  mTable = table;
  mCalls = 0;
}

unsigned BuiltInTableCalls() { return mCalls; }

}  // namespace zelk::test

// Writes *Table whatever the status is, so a test can pair a failure with a table, or success with
// NULL.
extern "C" EFI_STATUS EFIAPI GetBuiltInPlatformDefaultTable(OUT CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE **Table) {
  ++mCalls;
  *Table = mTable;
  return mStatus;
}
