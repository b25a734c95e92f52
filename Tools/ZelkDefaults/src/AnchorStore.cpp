/** @file
  Anchors as a record of events, and aliases replayed from it.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "AnchorStore.h"

namespace zelk::defaults {
namespace {

// The record's codes: a mapping or a list begins, either ends, a scalar
// written plain or quoted (its length and bytes follow), an alias (the
// anchor's number follows).
constexpr char kMapping = 'M';
constexpr char kSequence = 'S';
constexpr char kEnd = 'E';
constexpr char kPlain = 'P';
constexpr char kQuoted = 'Q';
constexpr char kAlias = 'A';

std::string Text(const yaml_char_t *text) { return text == nullptr ? "" : reinterpret_cast<const char *>(text); }

// Stops at SIZE_MAX instead of wrapping. Aliases of aliases can multiply a weight at each level,
// and a wrapped sum would make a huge expansion look small.
size_t AddWeight(size_t a, size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }

}  // namespace

std::optional<size_t> AnchorStore::Find(const std::string &name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? std::nullopt : std::optional<size_t>(found->second);
}

// Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02. Zero still takes one byte.
void AnchorStore::AppendNumber(size_t number) {
  do {
    record_ += static_cast<char>((number & 0x7F) | (number > 0x7F ? 0x80 : 0));
    number >>= 7;
  } while (number != 0);
}

void AnchorStore::Append(char code, const std::string &text) {
  if (open_.empty()) {
    return;  // nothing that follows can refer to it
  }
  record_ += code;
  if (code == kPlain || code == kQuoted) {
    AppendNumber(text.size());
    record_ += text;
  }
}

void AnchorStore::Begin(const yaml_char_t *name) {
  if (name != nullptr) {
    // Runs before the node's code is appended, so begin is the position of that code. The index is
    // reserved here, but the name stays unknown to Find until Finish.
    open_.push_back({anchors_.size(), depth_, Text(name)});
    anchors_.push_back({record_.size(), 0, 0});
  }
}

void AnchorStore::Finish() {
  // Called at the end of every node, anchored or not. Only a node at the depth where the innermost
  // open anchor began closes it.
  if (open_.empty() || open_.back().depth != depth_) {
    return;
  }
  const Open done = std::move(open_.back());
  open_.pop_back();
  Anchor &anchor = anchors_[done.anchor];
  anchor.end = record_.size();
  // The weight already holds what the aliases inside added; the anchor's own record bytes join it
  // here.
  anchor.weight = AddWeight(anchor.weight, anchor.end - anchor.begin);
  // Defined once complete, so that no anchor can name itself.
  byName_[done.name] = done.anchor;
}

void AnchorStore::Record(const yaml_event_t &event) {
  switch (event.type) {
    case YAML_MAPPING_START_EVENT:
      // Raised before Begin and lowered after Finish, so both see the same depth for one node.
      ++depth_;
      Begin(event.data.mapping_start.anchor);
      Append(kMapping, "");
      break;
    case YAML_SEQUENCE_START_EVENT:
      ++depth_;
      Begin(event.data.sequence_start.anchor);
      Append(kSequence, "");
      break;
    case YAML_MAPPING_END_EVENT:
    case YAML_SEQUENCE_END_EVENT:
      Append(kEnd, "");
      Finish();
      --depth_;
      break;
    case YAML_SCALAR_EVENT:
      ++depth_;
      Begin(event.data.scalar.anchor);
      Append(event.data.scalar.style == YAML_PLAIN_SCALAR_STYLE ? kPlain : kQuoted,
             std::string(reinterpret_cast<const char *>(event.data.scalar.value), event.data.scalar.length));
      Finish();
      --depth_;
      break;
    case YAML_ALIAS_EVENT:
      // The anchor's number is stored, not its name, so a later anchor of the same name leaves
      // this alias unchanged.
      if (std::optional<size_t> anchor = Find(Text(event.data.alias.anchor)); anchor && !open_.empty()) {
        record_ += kAlias;
        AppendNumber(*anchor);
        // Every open anchor encloses this alias, so each takes on the target's weight. With a
        // target of 10, an anchor of 8 record bytes that holds two aliases to it weighs 28.
        for (const Open &open : open_) {
          anchors_[open.anchor].weight = AddWeight(anchors_[open.anchor].weight, anchors_[*anchor].weight);
        }
      }
      break;
    default:
      break;
  }
}

YamlNodePtr AnchorStore::Replay(size_t anchor, SourcePosition at, SourcePosition end, int depth,
                                int maxDepth) const {
  // No end position is needed: ReplayAt reads exactly one node, and containers carry their own end
  // code.
  size_t cursor = anchors_[anchor].begin;
  return ReplayAt(&cursor, at, end, depth, maxDepth);
}

YamlNodePtr AnchorStore::ReplayAt(size_t *cursor, SourcePosition at, SourcePosition end, int depth,
                                  int maxDepth) const {
  auto number = [&]() {
    size_t value = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<unsigned char>(record_[(*cursor)++]);
      value |= static_cast<size_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) {
        return value;
      }
    }
  };
  // With maxDepth 3, nodes at depths 0 to 2 are built and one at 3 gives null. The null passes up
  // through each caller, so no partial tree is returned.
  if (depth >= maxDepth) {
    return nullptr;
  }
  const char code = record_[(*cursor)++];
  if (code == kAlias) {
    // Reading the number moves this cursor past the alias, while Replay walks the target with its
    // own, so the caller resumes at the next item. The depth stays as it is because the target
    // takes the alias's place.
    return Replay(number(), at, end, depth, maxDepth);
  }
  auto node = std::make_shared<YamlNode>();
  node->position = at;
  node->end = end;
  if (code == kPlain || code == kQuoted) {
    const size_t length = number();
    node->text = record_.substr(*cursor, length);
    *cursor += length;
    node->plain = code == kPlain;
    node->null = node->plain && IsNullPlainText(node->text);
    return node;
  }
  node->kind = code == kMapping ? YamlNode::Kind::Mapping : YamlNode::Kind::Sequence;
  // An 'E' within scalar text can't end the loop, since scalar bytes are skipped by their length.
  while (record_[*cursor] != kEnd) {
    YamlNodePtr item = ReplayAt(cursor, at, end, depth + 1, maxDepth);
    if (!item) {
      return nullptr;
    }
    node->Add(std::move(item));
  }
  ++*cursor;
  return node;
}

}  // namespace zelk::defaults
