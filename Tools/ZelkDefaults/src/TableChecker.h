// Judges a parsed default table the way the driver will search it: attributes
// that no lookup can ever reach, SKU tables that never apply, and tables that
// are valid but cannot be what the author meant. Also loads a table file for
// every command, and runs `check`.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "FindingSink.h"
#include "TableModel.h"

namespace zelk::defaults {

// Adds the table's findings; uncheckedSkuTables take no part.
void CheckTable(const DefaultTable &table, const std::vector<size_t> &uncheckedSkuTables, FindingSink &findings);

struct AttributeLocation {
  size_t skuTable;
  size_t attribute;
};

// The attribute that the table search answers with: the first SKU table in
// order that applies to skuId and nameSpace and holds the name, and in it the
// first attribute with the name. The version and the product override are the
// caller's business.
std::optional<AttributeLocation> FindAnsweringAttribute(const DefaultTable &table, const EFI_GUID &nameSpace,
                                                        const std::u16string &name, uint16_t skuId);

struct LoadedTable {
  bool readable = false;
  DefaultTable table;
  // In file order; at the end, a note of those not kept, if any were left out.
  std::vector<Diagnostic> diagnostics;
  size_t errors = 0;
  size_t warnings = 0;
  // Past FindingSink::kErrorLimit errors only errors are counted, and the
  // checks across SKU tables do not run: the warnings are those found before.
  bool errorLimitReached = false;
};

// What the counts count, for a summary: empty, or why the warnings are not
// all of them.
std::string CountsNote(const LoadedTable &loaded);

// The path that names standard input (and, for outputs, standard output).
inline const std::string kStandardStream = "-";

// The path as messages show it: standard input as "<stdin>".
inline std::string DisplayName(const std::string &path) { return path == kStandardStream ? "<stdin>" : path; }

// Reads, parses and checks a table file, or standard input for "-". Warnings
// that the policy or the file suppresses are dropped; with --werror the rest
// count as errors.
LoadedTable LoadTable(const std::string &path, const FindingPolicy &policy = {});

// "FILE:LINE:COLUMN: error: MESSAGE", and " [ID]" after a warning's message.
std::string FormatDiagnostic(const std::string &fileName, const Diagnostic &diagnostic);

// Exit statuses of every command.
constexpr int kExitSuccess = 0;
constexpr int kExitFindings = 1;  // check: warnings only; query: a lookup failed
constexpr int kExitUnusable = 2;  // unreadable or erroneous input, bad arguments

struct OutputOptions;

// `check FILE`: every finding, then a summary line (or one JSON or SARIF
// document).
int RunCheck(const std::string &path, std::ostream &out);
int RunCheck(const std::string &path, std::ostream &out, const FindingPolicy &policy, const OutputOptions &options);

}  // namespace zelk::defaults
