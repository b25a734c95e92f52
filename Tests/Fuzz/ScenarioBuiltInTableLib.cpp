// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "ScenarioBuiltInTableLib.h"

namespace zelk::fuzz {
namespace {

EFI_STATUS answerStatus = EFI_NOT_FOUND;
const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *answerTable = nullptr;

}  // namespace

void SetBuiltInTableAnswer(EFI_STATUS status, const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table) {
  answerStatus = status;
  answerTable = table;
}

}  // namespace zelk::fuzz

extern "C" EFI_STATUS EFIAPI GetBuiltInPlatformDefaultTable(OUT CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE **Table) {
  *Table = zelk::fuzz::answerTable;
  return zelk::fuzz::answerStatus;
}
