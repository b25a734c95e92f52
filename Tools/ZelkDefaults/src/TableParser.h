// Reads a default table from YAML. Every error that makes the file unusable
// and every warning that only the source text shows (a NUL in a text, a `sku`
// that has no effect, an empty value) goes to the finding sink with its line
// and column; parsing goes on after an error in the table, so that one run
// shows them all, and stops at YAML that the reader refuses. Past the sink's
// limit of errors, the rest of the file is read only to count its errors.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "FindingSink.h"
#include "TableModel.h"

namespace zelk::defaults {

struct ParsedTable {
  DefaultTable table;
  // SKU tables with an error stay in `table`, so that indices in messages are
  // the ones the driver uses. Those whose kind, SKU, namespace or list of
  // attributes could not be read are listed here and take part in no check;
  // the others are checked with the attributes whose names could be read.
  std::vector<size_t> uncheckedSkuTables;
  // False when the file holds no list of SKU tables to check at all, or the
  // list was not kept whole (past the limit of errors).
  bool skuTablesRead = false;
  std::vector<Diagnostic> diagnostics;  // ParseTable(text) only
};

// Reads from an open file as it goes: the file is never held whole.
ParsedTable ParseTable(FILE *file, FindingSink &findings);
// The same from a text, with every finding in `diagnostics`.
ParsedTable ParseTable(const std::string &yamlText);

// A GUID in registry format, 8-4-4-4-12 hexadecimal digits, braces optional.
bool ParseGuid(const std::string &text, EFI_GUID *guid);

// A decimal or 0x-hexadecimal number.
bool ParseNumber(const std::string &text, uint64_t *value);

}  // namespace zelk::defaults
