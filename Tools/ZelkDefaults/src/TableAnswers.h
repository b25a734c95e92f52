/** @file
  Every answer of a table: each name of each namespace with the places it
  stands in the table, and the driver asked for them, one boot per SKU with
  every question put in that boot. `report` and `diff` are built on it.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AnswerRules.h"
#include "DriverSession.h"
#include "InMemoryTable.h"
#include "TableModel.h"

namespace zelk::defaults {

struct NamedEntry {
  EFI_GUID nameSpace;
  const std::u16string *name;  // the table's own
  NameSources sources;
};

// The names of a table, in order of first appearance, in one pass.
class NameIndex {
 public:
  explicit NameIndex(const DefaultTable &table);
  const std::vector<NamedEntry> &Entries() const { return entries_; }
  // nullptr when the table never names it in that namespace.
  const NamedEntry *Find(const EFI_GUID &nameSpace, const std::u16string &name) const;

 private:
  // A name of a namespace, as a view of the table's own text.
  struct Key {
    uint32_t nameSpace;
    std::u16string_view name;
    bool operator==(const Key &other) const { return nameSpace == other.nameSpace && name == other.name; }
  };
  struct KeyHash {
    size_t operator()(const Key &key) const { return std::hash<std::u16string_view>()(key.name) * 31 + key.nameSpace; }
  };
  static std::string GuidKey(const EFI_GUID &guid);

  std::vector<NamedEntry> entries_;
  std::unordered_map<std::string, uint32_t> namespaces_;
  std::unordered_map<Key, uint32_t, KeyHash> index_;
};

// The driver booted for one platform, with one table to ask about.
class TableAnswerer {
 public:
  TableAnswerer(DriverSession &session, const DefaultTable &table);

  // Boots the driver for the platform and signals the publish group; false,
  // with the reason, when the boot fails.
  bool Boot(const PlatformIdentity &platform, std::string *failure);
  // One question in the current boot, checked against the rule.
  CheckedAnswer Ask(const NameSources &sources, const EFI_GUID &nameSpace, const std::u16string &name);

 private:
  DriverSession &session_;
  const DefaultTable &table_;
  InMemoryTable memory_;
  PlatformIdentity platform_;
};

}  // namespace zelk::defaults
