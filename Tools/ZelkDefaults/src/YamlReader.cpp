/** @file
  libyaml events into bounded trees, with positions and refusals.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "YamlReader.h"

#include <algorithm>
#include <new>

namespace zelk::defaults {
namespace {

SourcePosition PositionOf(const yaml_mark_t &mark) {
  return {static_cast<int>(mark.line) + 1, static_cast<int>(mark.column) + 1};
}

std::string Text(const yaml_char_t *text) { return text == nullptr ? "" : reinterpret_cast<const char *>(text); }

bool IsNullScalar(const yaml_event_t &event) {
  if (event.data.scalar.style != YAML_PLAIN_SCALAR_STYLE) {
    return false;
  }
  const std::string text(reinterpret_cast<const char *>(event.data.scalar.value), event.data.scalar.length);
  return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

size_t AddWeight(size_t a, size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }

// libyaml's words for a \u escape of a surrogate; say how to write such a
// character instead.
std::string Explain(const std::string &problem) {
  if (problem == "found invalid Unicode character escape code") {
    return problem +
           " (a \\u escape cannot name half of a UTF-16 surrogate pair: write the character itself, or a \\U "
           "escape with all eight digits)";
  }
  return problem;
}

}  // namespace

YamlReader::YamlReader(const std::string &text) {
  input_.text = &text;
  if (yaml_parser_initialize(&parser_) == 0) {
    throw std::bad_alloc();
  }
  yaml_parser_set_input(&parser_, ReadInput, &input_);
}

YamlReader::YamlReader(FILE *file) {
  input_.file = file;
  if (yaml_parser_initialize(&parser_) == 0) {
    throw std::bad_alloc();
  }
  yaml_parser_set_input(&parser_, ReadInput, &input_);
}

int YamlReader::ReadInput(void *data, unsigned char *buffer, size_t size, size_t *sizeRead) {
  Input &input = *static_cast<Input *>(data);
  size_t count = 0;
  if (input.file != nullptr) {
    count = std::fread(buffer, 1, size, input.file);
    if (count == 0 && std::ferror(input.file)) {
      return 0;
    }
  } else {
    count = std::min(size, input.text->size() - input.offset);
    std::copy_n(input.text->data() + input.offset, count, buffer);
  }
  // Lines and the start of the last line up to the new `previous`.
  for (size_t i = 0; i < input.previous.size(); ++i) {
    if (input.previous[i] == '\n') {
      ++input.linesBeforePrevious;
      input.lineStartBeforePrevious = input.previousStart + i + 1;
    }
  }
  input.previousStart += input.previous.size();
  input.previous = std::move(input.current);
  input.current.assign(reinterpret_cast<const char *>(buffer), count);
  input.offset += count;
  *sizeRead = count;
  return 1;
}

SourcePosition YamlReader::PositionAtOffset(size_t offset) const {
  const std::string held = input_.previous + input_.current;
  if (offset < input_.previousStart || offset > input_.previousStart + held.size()) {
    return {};
  }
  size_t line = input_.linesBeforePrevious;
  size_t lineStart = input_.lineStartBeforePrevious;
  for (size_t i = input_.previousStart; i < offset; ++i) {
    if (held[i - input_.previousStart] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  // Columns count characters, as libyaml's do: every byte but UTF-8
  // continuation bytes, the held part of the line only.
  size_t column = 0;
  for (size_t i = std::max(lineStart, input_.previousStart); i < offset; ++i) {
    column += (static_cast<unsigned char>(held[i - input_.previousStart]) & 0xC0) != 0x80 ? 1 : 0;
  }
  return {static_cast<int>(line) + 1, static_cast<int>(column) + 1};
}

YamlReader::~YamlReader() {
  if (haveEvent_) {
    yaml_event_delete(&event_);
  }
  yaml_parser_delete(&parser_);
}

SourcePosition YamlReader::Here() const { return PositionOf(parser_.mark); }

void YamlReader::Fetch() {
  if (yaml_parser_parse(&parser_, &event_) == 0) {
    if (parser_.error == YAML_MEMORY_ERROR) {
      throw std::bad_alloc();
    }
    const std::string problem = parser_.problem != nullptr ? parser_.problem : "unreadable input";
    std::string message = "malformed YAML: " + Explain(problem);
    if (parser_.context != nullptr) {
      const SourcePosition context = PositionOf(parser_.context_mark);
      message += std::string(" (") + parser_.context + " that begins on line " + std::to_string(context.line) +
                 ", column " + std::to_string(context.column) + ")";
    }
    if (parser_.error == YAML_READER_ERROR) {
      // libyaml's reader places its errors by byte offset only.
      if (parser_.problem_value != -1) {
        char value[16];
        std::snprintf(value, sizeof(value), ": 0x%X", static_cast<unsigned>(parser_.problem_value));
        message += value;
      }
      message += " (byte " + std::to_string(parser_.problem_offset) + " of the file)";
      throw YamlError(PositionAtOffset(parser_.problem_offset), message);
    }
    throw YamlError(PositionOf(parser_.problem_mark), message);
  }
  haveEvent_ = true;
}

const yaml_event_t &YamlReader::Peek() {
  if (!haveEvent_) {
    Fetch();
  }
  return event_;
}

void YamlReader::Consume() {
  Peek();
  yaml_event_delete(&event_);
  haveEvent_ = false;
}

void YamlReader::RefuseTag(const yaml_char_t *tag) {
  if (tag != nullptr) {
    throw YamlError(PositionOf(event_.start_mark),
                    "the YAML tag `" + Text(tag) +
                        "` is not supported: a table file holds plain text, numbers and lists (give raw bytes "
                        "under `bytes`)");
  }
}

bool YamlReader::StartDocument() {
  if (Peek().type == YAML_STREAM_START_EVENT) {
    Consume();
  }
  if (Peek().type != YAML_DOCUMENT_START_EVENT) {
    return false;
  }
  Consume();
  return true;
}

bool YamlReader::NextDocument(SourcePosition *position) {
  if (Peek().type == YAML_DOCUMENT_END_EVENT) {
    Consume();
  }
  if (Peek().type != YAML_DOCUMENT_START_EVENT) {
    return false;
  }
  // The place of its content, where a reader sees the second table begin.
  *position = PositionOf(event_.start_mark);
  Consume();
  try {
    *position = PositionOf(Peek().start_mark);
  } catch (const YamlError &) {
    // A malformed second document is a second document all the same.
  }
  return true;
}

bool YamlReader::Enter(yaml_event_type_t type, SourcePosition *position) {
  const yaml_event_t &event = Peek();
  const bool mapping = type == YAML_MAPPING_START_EVENT;
  if (event.type != type || (mapping ? event.data.mapping_start.anchor : event.data.sequence_start.anchor) != nullptr) {
    return false;
  }
  RefuseTag(mapping ? event.data.mapping_start.tag : event.data.sequence_start.tag);
  *position = PositionOf(event.start_mark);
  Consume();
  ++depth_;
  return true;
}

bool YamlReader::EnterMapping(SourcePosition *position) { return Enter(YAML_MAPPING_START_EVENT, position); }

bool YamlReader::EnterSequence(SourcePosition *position) { return Enter(YAML_SEQUENCE_START_EVENT, position); }

bool YamlReader::AtEnd() {
  const yaml_event_type_t type = Peek().type;
  return type == YAML_MAPPING_END_EVENT || type == YAML_SEQUENCE_END_EVENT;
}

void YamlReader::Leave() {
  Consume();
  --depth_;
}

YamlNodePtr YamlReader::ReadNode() { return ReadNodeAt(depth_); }

void YamlReader::Remember(const yaml_char_t *anchor, const YamlNodePtr &node) {
  if (anchor != nullptr) {
    anchors_[Text(anchor)] = node;
  }
}

YamlNodePtr YamlReader::ReadNodeAt(int depth) {
  const yaml_event_t &event = Peek();
  const SourcePosition position = PositionOf(event.start_mark);
  if (depth >= kMaxDepth) {
    throw YamlError(position, "the YAML nests deeper than " + std::to_string(kMaxDepth) + " levels");
  }

  switch (event.type) {
    case YAML_ALIAS_EVENT: {
      const std::string name = Text(event.data.alias.anchor);
      auto anchored = anchors_.find(name);
      if (anchored == anchors_.end()) {
        throw YamlError(position, "the alias `*" + name + "` names no anchor `&" + name + "` before it");
      }
      // What the file says through aliases may exceed what it says itself
      // only by the allowance: beyond that, a few lines could stand for
      // gigabytes.
      aliasWeight_ = AddWeight(aliasWeight_, anchored->second->weight);
      if (aliasWeight_ > AddWeight(parser_.mark.index, kAliasAllowance)) {
        throw YamlError(position, "the aliases up to `*" + name + "` repeat " + std::to_string(aliasWeight_) +
                                      " bytes of YAML, more than the file holds itself (" +
                                      std::to_string(parser_.mark.index) + " bytes read) plus " +
                                      std::to_string(kAliasAllowance) + ": a table file may not expand that far");
      }
      YamlNodePtr node = anchored->second;
      Consume();
      return node;
    }
    case YAML_SCALAR_EVENT: {
      RefuseTag(event.data.scalar.tag);
      auto node = std::make_shared<YamlNode>();
      node->position = position;
      node->text.assign(reinterpret_cast<const char *>(event.data.scalar.value), event.data.scalar.length);
      node->null = IsNullScalar(event);
      node->weight = AddWeight(1, node->text.size());
      node->end = PositionOf(event.end_mark);
      Remember(event.data.scalar.anchor, node);
      Consume();
      return node;
    }
    case YAML_SEQUENCE_START_EVENT:
    case YAML_MAPPING_START_EVENT: {
      const bool mapping = event.type == YAML_MAPPING_START_EVENT;
      RefuseTag(mapping ? event.data.mapping_start.tag : event.data.sequence_start.tag);
      const yaml_char_t *anchor = mapping ? event.data.mapping_start.anchor : event.data.sequence_start.anchor;
      const std::string anchorName = Text(anchor);
      auto node = std::make_shared<YamlNode>();
      node->kind = mapping ? YamlNode::Kind::Mapping : YamlNode::Kind::Sequence;
      node->position = position;
      Consume();
      while (Peek().type != YAML_MAPPING_END_EVENT && Peek().type != YAML_SEQUENCE_END_EVENT) {
        YamlNodePtr item = ReadNodeAt(depth + 1);
        node->weight = AddWeight(node->weight, item->weight);
        node->items.push_back(std::move(item));
      }
      node->end = PositionOf(Peek().end_mark);
      Consume();
      if (!anchorName.empty()) {
        anchors_[anchorName] = node;
      }
      return node;
    }
    default:
      throw YamlError(position, "malformed YAML: a node was expected here");
  }
}

}  // namespace zelk::defaults
