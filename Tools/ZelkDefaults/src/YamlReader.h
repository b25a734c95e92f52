/** @file
  Reads YAML with libyaml's event parser, one bounded piece at a time: the
  caller walks the outer mappings and lists event by event and takes each
  inner piece (an attribute, a SKU table) as a small tree with the line and
  column of every node. A table file of any size is thus never held whole,
  and anchors keep a compact record of what they stand for, not a tree.

  The reader refuses, at the line and column where it stands, what a table
  file has no use for and what hardened loaders refuse: tags (`!!binary`),
  aliases that name no earlier anchor, nesting beyond a fixed depth, and
  aliases that expand the file far beyond its own size.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <yaml.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "AnchorStore.h"
#include "InputPosition.h"
#include "YamlNode.h"

namespace zelk::defaults {

// Malformed or refused YAML: the reader cannot go on past it.
class YamlError : public std::runtime_error {
 public:
  YamlError(SourcePosition position, const std::string &message) : std::runtime_error(message), position_(position) {}
  SourcePosition Position() const { return position_; }

 private:
  SourcePosition position_;
};

class YamlReader {
 public:
  // Deeper nesting than any table needs is refused, so that no input can
  // exhaust the stack.
  static constexpr int kMaxDepth = 64;
  // Aliases may repeat at most kAliasFactor times the YAML of the file read
  // so far, plus kAliasAllowance, and never more than kAliasCeiling: a table
  // may reuse an anchored list in every SKU table, and what aliases make
  // then stays in proportion to the table they make, while a few lines can
  // never stand for gigabytes.
  static constexpr size_t kAliasFactor = 64;
  static constexpr size_t kAliasAllowance = 1024 * 1024;
  static constexpr size_t kAliasCeiling = 256 * 1024 * 1024;

  explicit YamlReader(const std::string &text);
  explicit YamlReader(FILE *file);
  ~YamlReader();
  YamlReader(const YamlReader &) = delete;
  YamlReader &operator=(const YamlReader &) = delete;

  // The start of the first document; false when the stream holds none.
  bool StartDocument();
  // After the first document: the position of a second one, if there is one.
  bool NextDocument(SourcePosition *position);

  // When the next node is a mapping or a list, consumes its start and gives
  // its position; the caller then reads its content up to
  // AtEnd and calls Leave. Otherwise consumes nothing and returns false.
  bool EnterMapping(SourcePosition *position);
  bool EnterSequence(SourcePosition *position);
  bool AtEnd();
  void Leave();

  // The next whole node, aliases resolved.
  YamlNodePtr ReadNode();
  // The same, but when the node is a mapping written out (not an alias) and
  // the value of its key `key` a list written out, each item of that list is
  // handed to `each` as it is read and not kept: the list node holds the
  // count only (YamlNode::streamed). A list of any length thus costs the
  // memory of one item.
  YamlNodePtr ReadNodeStreaming(const char *key, const std::function<void(YamlNodePtr)> &each);

 private:
  bool Enter(yaml_event_type_t type, SourcePosition *position);
  void Fetch();
  const yaml_event_t &Peek();
  void Consume();
  void RefuseTag(const yaml_char_t *tag);
  YamlNodePtr ReadNodeAt(int depth);
  std::string Explain(const std::string &problem) const;

  // Hands libyaml the input and keeps the last two pieces of it, so that an
  // error that libyaml's reader places only by byte offset gets its line and
  // column.
  struct Input {
    FILE *file = nullptr;
    const std::string *text = nullptr;
    size_t offset = 0;  // bytes handed to libyaml so far
    std::string previous;
    std::string current;
    InputPosition atPrevious;  // the place where `previous` begins
  };
  static int ReadInput(void *data, unsigned char *buffer, size_t size, size_t *sizeRead);
  SourcePosition PositionAtOffset(size_t offset) const;

  Input input_;
  yaml_parser_t parser_{};
  yaml_event_t event_{};
  bool haveEvent_ = false;
  int depth_ = 0;
  size_t aliasWeight_ = 0;
  AnchorStore anchors_;
};

}  // namespace zelk::defaults
