/** @file
  The kinds of warning that a table can draw, by their stable IDs: what the
  command line's --suppress and a table's `suppress:` name.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <string>

namespace zelk::defaults {

// Every warning ID with what it says, in the order the README lists them.
struct WarningKind {
  const char *id;
  const char *summary;
};

inline constexpr WarningKind kWarningKinds[] = {
    {"shadowed-in-table", "an attribute that an earlier one of its SKU table with the same name hides"},
    {"shadowed-by-all", "an attribute that an earlier `all` table answers first for every SKU"},
    {"shadowed-for-sku", "an attribute of an `only` table that an earlier table answers first for its SKU"},
    {"near-miss-name", "a name that differs from another of its namespace only in case, in blanks at its ends or in characters of no width"},
    {"match-type-never-applies", "a SKU table with a MatchType other than 1 or 2"},
    {"empty-sku-table", "a SKU table with no attributes"},
    {"empty-table", "a table with no SKU tables"},
    {"version-not-1", "a table version other than 1"},
    {"sku-without-effect", "`sku` on an `all` table"},
    {"empty-value", "a value of 0 bytes"},
    {"nul-in-text", "a NUL character in a text"},
    {"value-looks-typed", "a plain `value` that YAML reads as a number or a boolean, stored as text"},
    {"octal-looking-number", "a number with a leading 0 that YAML 1.1 and C would read as octal"},
};

inline bool IsWarningId(const std::string &id) {
  for (const WarningKind &kind : kWarningKinds) {
    if (id == kind.id) {
      return true;
    }
  }
  return false;
}

inline std::string WarningIdList() {
  std::string list;
  for (const WarningKind &kind : kWarningKinds) {
    list += (list.empty() ? "" : ", ") + std::string(kind.id);
  }
  return list;
}

}  // namespace zelk::defaults
