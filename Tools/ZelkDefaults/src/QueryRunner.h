// `query`: the answer that the driver gives for one attribute, computed by
// booting the real driver on the host with the table registered, once per
// SKU. The rule that supplied the answer comes from the tool's own pass over
// the table, cross-checked against the driver's answer and, where the driver
// traces, against its trace.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TableModel.h"

namespace zelk::defaults {

struct QueryOptions {
  std::string file;
  std::string nameSpace;  // GUID text
  std::string name;       // UTF-8
  std::optional<uint16_t> skuId;
  bool allSkus = false;
  std::optional<std::string> product;  // UTF-8
  bool trace = false;
};

// The SKUs that --all-skus asks for: those that `only` SKU tables name, in
// ascending order, then the lowest SKU that no `only` table names.
std::vector<uint16_t> SkusToAsk(const DefaultTable &table);

struct FindingPolicy;
struct OutputOptions;

// Exit 0 when every lookup returned EFI_SUCCESS, 1 when any did not, 2 for an
// erroneous table, a bad argument or a failure of the tool itself.
int RunQuery(const QueryOptions &options, std::ostream &out, std::ostream &err);
int RunQuery(const QueryOptions &options, const FindingPolicy &policy, const OutputOptions &output, std::ostream &out,
             std::ostream &err);

}  // namespace zelk::defaults
