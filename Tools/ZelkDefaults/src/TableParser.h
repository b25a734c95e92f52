// Reads a default table from YAML. Every error that makes the file unusable
// and every warning that only the source text shows (a NUL in a text, a `sku`
// that has no effect, an empty value) is reported with its line and column;
// parsing goes on after an error in the table, so that one run shows them
// all, and stops at YAML that the reader refuses.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "TableModel.h"

namespace zelk::defaults {

// Warnings that the file itself suppresses for the part of it from `begin`
// to `end`: a SKU table or an attribute with `suppress: [ID, ...]`.
struct Suppression {
  SourcePosition begin;
  SourcePosition end;
  std::vector<std::string> ids;
  bool skuTable = false;  // else an attribute
};

struct ParsedTable {
  DefaultTable table;
  // SKU tables with an error stay in `table`, so that indices in messages are
  // the ones the driver uses, but are listed here and take part in no check.
  std::vector<size_t> brokenSkuTables;
  // False when the file holds no list of SKU tables to check at all.
  bool skuTablesRead = false;
  std::vector<Diagnostic> diagnostics;
  std::vector<Suppression> suppressions;  // in file order
};

ParsedTable ParseTable(const std::string &yamlText);
// The same, read from an open file as it goes: the file is never held whole.
ParsedTable ParseTable(FILE *file);

// A GUID in registry format, 8-4-4-4-12 hexadecimal digits, braces optional.
bool ParseGuid(const std::string &text, EFI_GUID *guid);

// A decimal or 0x-hexadecimal number.
bool ParseNumber(const std::string &text, uint64_t *value);

}  // namespace zelk::defaults
