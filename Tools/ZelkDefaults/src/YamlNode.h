/** @file
  A small YAML tree with the line and column of every node: what the YAML
  reader hands out for one bounded piece of a table file.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "TableModel.h"

namespace zelk::defaults {

// An empty or `~`/`null` plain scalar is null, as YAML's core schema reads it.
inline bool IsNullPlainText(const std::string &text) {
  return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

class YamlNode;
using YamlNodePtr = std::shared_ptr<const YamlNode>;

class YamlNode {
 public:
  enum class Kind { Scalar, Sequence, Mapping };

  // No table has a use for more items in one list or mapping than this
  // (65,535 at most of anything, and one more to tell that there are too
  // many); beyond it items are read and counted, but not kept.
  static constexpr size_t kMaxKeptItems = 65536;

  Kind kind = Kind::Scalar;
  // Where the node stands; for a node that an alias repeats, the alias.
  SourcePosition position;
  SourcePosition end;  // just past the node
  // Scalars: the text after escapes and folding; `null` per IsNullPlainText.
  std::string text;
  bool null = false;
  bool plain = false;  // written without quotes, so that YAML's schemas may read it as a number
  // Sequences: the items. Mappings: key, value, key, value...
  std::vector<YamlNodePtr> items;
  size_t itemCount = 0;  // items.size() and the items not kept
  // A list whose items were handed to the reader's caller one at a time
  // (YamlReader::ReadNodeStreaming) and not kept: it holds their count only.
  bool streamed = false;

  const std::string &Scalar() const { return text; }
  bool IsNull() const { return kind == Kind::Scalar && null; }
  bool IsScalar() const { return kind == Kind::Scalar && !null; }
  bool IsSequence() const { return kind == Kind::Sequence; }
  bool IsMap() const { return kind == Kind::Mapping; }
  size_t size() const { return kind == Kind::Mapping ? itemCount / 2 : itemCount; }

  // Adds an item, or only counts it once kMaxKeptItems are kept.
  void Add(YamlNodePtr item) {
    if (items.size() < kMaxKeptItems) {
      items.push_back(std::move(item));
    }
    ++itemCount;
  }
};

}  // namespace zelk::defaults
