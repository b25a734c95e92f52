// Runs one scenario as one boot: loads the driver into a freshly reset
// boot-services fake, performs the scenario's operations the way other
// firmware modules do, and compares every outcome with the reference model.
// A mismatch or a broken invariant prints a report and aborts, which
// libFuzzer records as a crash.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include "Scenario.h"

namespace zelk::fuzz {

void RunBoot(const Scenario &scenario);

}  // namespace zelk::fuzz
