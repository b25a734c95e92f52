// Readable text of a scenario, an operation, an answer and trace lines, for
// the report that a mismatch prints before the fuzzer stops.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <string>
#include <vector>

#include "ModelTraces.h"
#include "ReferenceModel.h"
#include "Scenario.h"

namespace zelk::fuzz {

std::string Describe(const Scenario &scenario);
std::string Describe(const Operation &operation);
std::string Describe(const Answer &answer);
std::string Describe(const std::vector<ExpectedTrace> &traces);

}  // namespace zelk::fuzz
