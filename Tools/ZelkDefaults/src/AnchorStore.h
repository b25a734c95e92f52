/** @file
  What the anchors (`&name`) of a YAML file stand for, kept as a compact
  record of its events instead of as trees: an anchor costs about the bytes
  of text it spans, anchors inside anchors share their record, and an anchor
  on the whole table (or on each of a million attributes) costs no more than
  the file. An alias (`*name`) is replayed from the record into a fresh tree.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <yaml.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "YamlNode.h"

namespace zelk::defaults {

class AnchorStore {
 public:
  // Sees every event of the document in order, as it is consumed.
  void Record(const yaml_event_t &event);

  // The anchor of this name that the document defined last, complete.
  std::optional<size_t> Find(const std::string &name) const;
  // What repeating the anchor costs: its events, with the aliases in them
  // expanded (scalar bytes included).
  size_t Weight(size_t anchor) const { return anchors_[anchor].weight; }

  // The anchor as a tree whose every node stands at the alias, `depth`
  // levels down; null when the tree would reach maxDepth.
  YamlNodePtr Replay(size_t anchor, SourcePosition at, SourcePosition end, int depth, int maxDepth) const;

 private:
  struct Anchor {
    size_t begin = 0;  // in record_
    size_t end = 0;
    size_t weight = 0;
  };
  struct Open {
    size_t anchor;
    int depth;
    std::string name;
  };

  void Begin(const yaml_char_t *name);
  void Finish();
  void Append(char code, const std::string &text);
  void AppendNumber(size_t number);
  YamlNodePtr ReplayAt(size_t *cursor, SourcePosition at, SourcePosition end, int depth, int maxDepth) const;

  std::string record_;
  std::vector<Anchor> anchors_;
  std::map<std::string, size_t> byName_;
  std::vector<Open> open_;
  int depth_ = 0;
};

}  // namespace zelk::defaults
