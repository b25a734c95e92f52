/** @file
  `diff A B`: two tables compared by what the driver answers with each, SKU
  by SKU, not by their text. Exit 0 when every answer is the same, 1 when any
  differs.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <ostream>
#include <string>

#include "FindingOutput.h"
#include "TableChecker.h"

namespace zelk::defaults {

struct DiffOptions {
  std::string before;
  std::string after;
};

int RunDiff(const DiffOptions &options, const FindingPolicy &policy, const OutputOptions &output, std::ostream &out,
            std::ostream &err);

}  // namespace zelk::defaults
