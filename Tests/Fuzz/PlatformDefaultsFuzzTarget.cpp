// The fuzz target: one input is one boot of the driver (see Scenario.cpp for
// how the bytes are read and BootRunner.cpp for what is checked).
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <cstddef>
#include <cstdint>

#include "BootRunner.h"
#include "Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zelk::fuzz::RunBoot(zelk::fuzz::DecodeScenario(data, size));
  return 0;
}
