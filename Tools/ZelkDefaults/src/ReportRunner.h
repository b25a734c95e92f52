/** @file
  `report`: the whole answer of the driver for one SKU and product, every
  namespace and name of the table with its value and the rule that gave it,
  as EDK II's build report lists PCD values with their origin. One parse and
  one boot for the whole table.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "FindingOutput.h"
#include "TableChecker.h"

namespace zelk::defaults {

struct ReportOptions {
  std::string file;
  uint16_t skuId = 0;
  std::optional<std::string> product;  // UTF-8
  std::optional<std::string> namesFile = std::nullopt;  // where to write the names file (FirmwareAnswers.h)
};

int RunReport(const ReportOptions &options, const FindingPolicy &policy, const OutputOptions &output, std::ostream &out,
              std::ostream &err);

}  // namespace zelk::defaults
