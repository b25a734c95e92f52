/** @file
  `verify`: holds the answers that the firmware gave (the answer file of
  ZelkDefaultsQuery.efi -f) to the answers of the table, for the SKU and
  product that the firmware reported: "firmware agrees with the table", or
  each name whose answers differ.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <ostream>
#include <string>

#include "FindingOutput.h"
#include "TableChecker.h"

namespace zelk::defaults {

struct VerifyOptions {
  std::string file;     // the YAML table
  std::string answers;  // the firmware's answer file
};

// Exit 0 when the firmware agrees with the table, 1 when an answer differs
// or a name that the table answers for that SKU was not asked, 2 for an
// unusable table or answer file.
int RunVerify(const VerifyOptions &options, const FindingPolicy &policy, bool quiet, std::ostream &out,
              std::ostream &err);

}  // namespace zelk::defaults
