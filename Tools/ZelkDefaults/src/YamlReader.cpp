/** @file
  libyaml events into bounded trees, with positions and refusals.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "YamlReader.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <optional>

namespace zelk::defaults {
namespace {

// Builds YamlNode trees from libyaml's events with one event of lookahead: Peek fetches an event
// when none is held, and Consume records it for the anchors and frees it. Callers step through
// outer collections with the Enter methods, AtEnd and Leave, and take inner pieces with ReadNode
// or ReadNodeStreaming; both share one depth count. Whatever an event holds must be copied out
// before Consume. Refusals and syntax errors leave as YamlError, with lines and columns counted
// from 1 where libyaml's marks count from 0.
SourcePosition PositionOf(const yaml_mark_t &mark) {
  return {static_cast<int>(mark.line) + 1, static_cast<int>(mark.column) + 1};
}

std::string Text(const yaml_char_t *text) { return text == nullptr ? "" : reinterpret_cast<const char *>(text); }

// Saturates instead of wrapping around, so that a huge sum stays above the alias limit and is
// still refused.
size_t AddWeight(size_t a, size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }

}  // namespace

YamlReader::YamlReader(const std::string &text) {
  // Only the address is kept: the caller's string must outlive the reader.
  input_.text = &text;
  if (yaml_parser_initialize(&parser_) == 0) {
    throw std::bad_alloc();
  }
  // libyaml keeps the address of input_ for every later read, so the reader must stay where it was
  // built; its copy operations are deleted.
  yaml_parser_set_input(&parser_, ReadInput, &input_);
}

YamlReader::YamlReader(FILE *file) {
  // The destructor does not close the file; that is left to the caller.
  input_.file = file;
  if (yaml_parser_initialize(&parser_) == 0) {
    throw std::bad_alloc();
  }
  yaml_parser_set_input(&parser_, ReadInput, &input_);
}

// libyaml's read callback: 0 reports a failed read, while 1 with a size of zero means the end of
// the input.
int YamlReader::ReadInput(void *data, unsigned char *buffer, size_t size, size_t *sizeRead) {
  Input &input = *static_cast<Input *>(data);
  size_t count = 0;
  if (input.file != nullptr) {
    count = std::fread(buffer, 1, size, input.file);
    // Bytes that arrived before a read error are still handed over; the error is reported by a
    // call that gets none.
    if (count == 0 && std::ferror(input.file)) {
      return 0;
    }
  } else {
    count = std::min(size, input.text->size() - input.offset);
    std::copy_n(input.text->data() + input.offset, count, buffer);
  }
  // The position has to move past `previous` before that piece is replaced. With pieces of 100,
  // 100 and 50 bytes, after the third call atPrevious stands at offset 100, `previous` holds bytes
  // 100 to 199 and `current` 200 to 249.
  input.atPrevious.Advance(input.previous.data(), input.previous.size());
  input.previous = std::move(input.current);
  input.current.assign(reinterpret_cast<const char *>(buffer), count);
  input.offset += count;
  *sizeRead = count;
  return 1;
}

SourcePosition YamlReader::PositionAtOffset(size_t offset) const {
  const size_t start = input_.atPrevious.Offset();
  const size_t held = input_.previous.size() + input_.current.size();
  // Only the two pieces held can be searched; any other offset gives a default position. The
  // offset just past the last byte is accepted, since an error may stand at the end of the input.
  if (offset < start || offset > start + held) {
    return {};
  }
  InputPosition position = input_.atPrevious;
  // With `previous` starting at 100 and 100 bytes long, offset 230 takes all 100 bytes of
  // `previous` and then 30 of `current`.
  const size_t fromPrevious = std::min(offset - start, input_.previous.size());
  position.Advance(input_.previous.data(), fromPrevious);
  position.Advance(input_.current.data(), offset - start - fromPrevious);
  return position.Position();
}

YamlReader::~YamlReader() {
  if (haveEvent_) {
    yaml_event_delete(&event_);
  }
  yaml_parser_delete(&parser_);
}

// libyaml's words for a \u or \U escape that names no character. It stops
// with the escape's hex digits next in its buffer, after the letter.
std::string YamlReader::Explain(const std::string &problem) const {
  // Matches libyaml's message word for word; every other problem passes through unchanged.
  if (problem != "found invalid Unicode character escape code") {
    return problem;
  }
  const yaml_char_t *digits = parser_.buffer.pointer;
  const char letter = digits > parser_.buffer.start ? static_cast<char>(digits[-1]) : '\0';
  // The letter before the digits gives the number of digits to read: eight after U, four after u.
  const int length = letter == 'U' ? 8 : letter == 'u' ? 4 : 0;
  uint32_t value = 0;
  for (int i = 0; i < length && digits + i < parser_.buffer.last && std::isxdigit(digits[i]) != 0; ++i) {
    const int digit = std::isdigit(digits[i]) != 0 ? digits[i] - '0' : std::tolower(digits[i]) - 'a' + 10;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  // For example, \U00110000 gives 0x110000, one past the last code point.
  if (length != 0 && value > 0x10FFFF) {
    return problem + " (\\U" + std::string(reinterpret_cast<const char *>(digits), 8) +
           " lies beyond Unicode, whose last character is \\U0010FFFF)";
  }
  // The value lies within Unicode here, so the escape was refused as a surrogate, as \U0000D800
  // would be.
  if (length == 8) {
    return problem + " (\\U" + std::string(reinterpret_cast<const char *>(digits), 8) +
           " names half of a UTF-16 surrogate pair, which is no character: write the character itself, or a \\U escape of its code point)";
  }
  return problem +
         " (a \\u escape cannot name half of a UTF-16 surrogate pair: write the character itself, or a \\U "
         "escape with all eight digits)";
}

void YamlReader::Fetch() {
  if (yaml_parser_parse(&parser_, &event_) == 0) {
    if (parser_.error == YAML_MEMORY_ERROR) {
      throw std::bad_alloc();
    }
    const std::string problem = parser_.problem != nullptr ? parser_.problem : "unreadable input";
    std::string message = "malformed YAML: " + Explain(problem);
    // The context names the construct being parsed and where it began, which may be many lines
    // before the error itself.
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
  // Set only after a successful parse, so that neither Consume nor the destructor frees an event
  // that was never filled.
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
  // Recording comes before the delete, which frees the strings that the event points to.
  anchors_.Record(event_);
  yaml_event_delete(&event_);
  haveEvent_ = false;
}

// Takes its position from the event held, so it must be called before that event is consumed.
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
  // An empty stream goes straight to its end event and gives false here.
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
  if (event.type != type) {
    return false;
  }
  // The tag and the position are read before Consume, which frees the event that `event` refers
  // to.
  RefuseTag(mapping ? event.data.mapping_start.tag : event.data.sequence_start.tag);
  *position = PositionOf(event.start_mark);
  Consume();
  // Collections entered by the caller count towards kMaxDepth: after two Enter calls, ReadNode
  // starts at depth 2.
  ++depth_;
  return true;
}

bool YamlReader::EnterMapping(SourcePosition *position) { return Enter(YAML_MAPPING_START_EVENT, position); }

bool YamlReader::EnterSequence(SourcePosition *position) { return Enter(YAML_SEQUENCE_START_EVENT, position); }

bool YamlReader::AtEnd() {
  const yaml_event_type_t type = Peek().type;
  return type == YAML_MAPPING_END_EVENT || type == YAML_SEQUENCE_END_EVENT;
}

// Consumes whatever event is next without looking at it, so it may be called only once AtEnd is
// true.
void YamlReader::Leave() {
  Consume();
  --depth_;
}

YamlNodePtr YamlReader::ReadNode() { return ReadNodeAt(depth_); }

YamlNodePtr YamlReader::ReadNodeStreaming(const char *key, const std::function<void(YamlNodePtr)> &each) {
  const int depth = depth_;
  // Items of the streamed list stand at depth + 2. From depth 62 on they would reach the limit of
  // 64, so the ordinary path takes over and raises the error if the nesting really goes that far.
  // On this path `each` is not called and a list comes back with its items and `streamed` false,
  // which callers must handle.
  if (Peek().type != YAML_MAPPING_START_EVENT || depth + 2 >= kMaxDepth) {
    return ReadNodeAt(depth);
  }
  RefuseTag(event_.data.mapping_start.tag);
  auto node = std::make_shared<YamlNode>();
  node->kind = YamlNode::Kind::Mapping;
  node->position = PositionOf(event_.start_mark);
  Consume();
  while (Peek().type != YAML_MAPPING_END_EVENT) {
    YamlNodePtr name = ReadNodeAt(depth + 1);
    // The key has been consumed by now, so Peek shows its value. An alias to a list does not
    // qualify and is read as a whole node.
    const bool streamed = name->IsScalar() && name->text == key &&
                          Peek().type == YAML_SEQUENCE_START_EVENT;
    node->Add(std::move(name));
    if (!streamed) {
      node->Add(ReadNodeAt(depth + 1));
      continue;
    }
    RefuseTag(event_.data.sequence_start.tag);
    auto list = std::make_shared<YamlNode>();
    list->kind = YamlNode::Kind::Sequence;
    list->streamed = true;
    list->position = PositionOf(event_.start_mark);
    Consume();
    while (Peek().type != YAML_SEQUENCE_END_EVENT) {
      // Runs in the middle of the mapping: keys that follow the list have not been read yet. If
      // the key is repeated, the items of each such list are handed over.
      each(ReadNodeAt(depth + 2));
      ++list->itemCount;
    }
    list->end = PositionOf(Peek().end_mark);
    Consume();
    node->Add(std::move(list));
  }
  node->end = PositionOf(Peek().end_mark);
  Consume();
  return node;
}

YamlNodePtr YamlReader::ReadNodeAt(int depth) {
  const yaml_event_t &event = Peek();
  // A copy, because the error messages and the node need it after the event is gone.
  const SourcePosition position = PositionOf(event.start_mark);
  // Each level of nesting is one recursive call, so this check bounds the stack.
  if (depth >= kMaxDepth) {
    throw YamlError(position, "the YAML nests deeper than " + std::to_string(kMaxDepth) + " levels");
  }

  switch (event.type) {
    case YAML_ALIAS_EVENT: {
      const std::string name = Text(event.data.alias.anchor);
      const std::optional<size_t> anchored = anchors_.Find(name);
      if (!anchored) {
        throw YamlError(position, "the alias `*" + name + "` names no anchor `&" + name + "` before it");
      }
      // What the file says through aliases may exceed what it says itself
      // only by a bounded factor: beyond that, a few lines could stand for
      // gigabytes.
      aliasWeight_ = AddWeight(aliasWeight_, anchors_.Weight(*anchored));
      // The weight adds up over all aliases of the file and is charged before the replay, so a
      // refused alias is never expanded. With `read` at 1,000 the limit is 64,000 + 1,048,576 =
      // 1,112,576; from 4,177,920 on the ceiling applies. The division keeps the product from
      // overflowing.
      const size_t read = parser_.mark.index;
      const size_t allowed =
          std::min(AddWeight(read > SIZE_MAX / kAliasFactor ? SIZE_MAX : read * kAliasFactor, kAliasAllowance),
                   kAliasCeiling);
      if (aliasWeight_ > allowed) {
        throw YamlError(position, "the aliases up to `*" + name + "` repeat " + std::to_string(aliasWeight_) +
                                      " bytes of YAML, more than " + std::to_string(kAliasFactor) +
                                      " times what the file holds itself (" + std::to_string(read) +
                                      " bytes read) plus " + std::to_string(kAliasAllowance) + ", at most " +
                                      std::to_string(kAliasCeiling) + ": a table file may not expand that far");
      }
      // A null result means that the anchored content, placed at this depth, would pass the depth
      // limit.
      YamlNodePtr node = anchors_.Replay(*anchored, position, PositionOf(event.end_mark), depth, kMaxDepth);
      if (!node) {
        throw YamlError(position, "the YAML nests deeper than " + std::to_string(kMaxDepth) + " levels");
      }
      Consume();
      return node;
    }
    case YAML_SCALAR_EVENT: {
      RefuseTag(event.data.scalar.tag);
      auto node = std::make_shared<YamlNode>();
      node->position = position;
      // Copied by length, because an escape in a quoted scalar can put a NUL inside the text.
      node->text.assign(reinterpret_cast<const char *>(event.data.scalar.value), event.data.scalar.length);
      node->plain = event.data.scalar.style == YAML_PLAIN_SCALAR_STYLE;
      // Quoting matters: a plain ~ is null, while "~" in quotes is text.
      node->null = node->plain && IsNullPlainText(node->text);
      node->end = PositionOf(event.end_mark);
      Consume();
      return node;
    }
    case YAML_SEQUENCE_START_EVENT:
    case YAML_MAPPING_START_EVENT: {
      const bool mapping = event.type == YAML_MAPPING_START_EVENT;
      RefuseTag(mapping ? event.data.mapping_start.tag : event.data.sequence_start.tag);
      auto node = std::make_shared<YamlNode>();
      node->kind = mapping ? YamlNode::Kind::Mapping : YamlNode::Kind::Sequence;
      node->position = position;
      Consume();
      // Nested collections consume their own end events in the recursion, so the first end seen
      // here belongs to this node. Keys and values of a mapping are added in turn to the same
      // list.
      while (Peek().type != YAML_MAPPING_END_EVENT && Peek().type != YAML_SEQUENCE_END_EVENT) {
        node->Add(ReadNodeAt(depth + 1));
      }
      node->end = PositionOf(Peek().end_mark);
      Consume();
      return node;
    }
    default:
      // Reached, for instance, when a caller asks for a node although AtEnd is already true.
      throw YamlError(position, "malformed YAML: a node was expected here");
  }
}

}  // namespace zelk::defaults
