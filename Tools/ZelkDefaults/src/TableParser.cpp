// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "TableParser.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <regex>

#include "Utf16Text.h"

namespace zelk::defaults {
namespace {

constexpr uint64_t kMaxUint16 = 0xFFFF;
constexpr uint64_t kMaxUint32 = 0xFFFFFFFF;

SourcePosition PositionOf(const YAML::Mark &mark) {
  if (mark.is_null()) {
    return {};
  }
  return {mark.line + 1, mark.column + 1};
}

std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string Quoted(const std::string &text) { return "`" + text + "`"; }

// The text before a bad spot, so that a message can say where in a long
// string the problem is.
std::string After(const std::u16string &text, size_t index) {
  return index == 0 ? "at its start" : "after " + QuoteUtf16(text.substr(0, index));
}

// yaml-cpp rejects a \u escape that names a surrogate with this message; say
// how to write such a character instead.
std::string ExplainYamlError(const std::string &message) {
  static const std::regex kInvalidUnicode("invalid unicode: ([0-9]+)");
  std::smatch match;
  if (std::regex_search(message, match, kInvalidUnicode)) {
    unsigned long codePoint = std::stoul(match[1]);
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
      char hint[160];
      std::snprintf(hint, sizeof(hint),
                    " (\\u%04lX is half of a UTF-16 surrogate pair: write the character itself, or a \\U escape "
                    "with all eight digits)",
                    codePoint);
      return message + hint;
    }
  }
  return message;
}

struct Field {
  YAML::Node key;
  YAML::Node value;
};

using Fields = std::map<std::string, Field>;

class Parser {
 public:
  ParsedTable Run(const std::string &yamlText);

 private:
  void Report(Severity severity, SourcePosition position, std::string message) {
    result_.diagnostics.push_back({severity, position, std::move(message)});
  }
  void Error(const YAML::Node &node, std::string message) {
    Report(Severity::Error, PositionOf(node.Mark()), std::move(message));
  }
  void Warning(const YAML::Node &node, std::string message) {
    Report(Severity::Warning, PositionOf(node.Mark()), std::move(message));
  }

  bool ReadFields(const YAML::Node &mapping, const char *what, const std::vector<std::string> &known, Fields *fields);
  bool ReadNumber(const Field &field, uint64_t max, const char *rangeText, uint64_t *value);
  bool ReadText(const Field &field, const char *what, std::u16string *text);
  void ReadSkuTable(const YAML::Node &node);
  bool ReadAttribute(const YAML::Node &node, AttributeEntry *attribute);
  bool ReadTextValue(const Field &field, AttributeEntry *attribute);
  bool ReadBytesValue(const Field &field, AttributeEntry *attribute);

  ParsedTable result_;
};

bool Parser::ReadFields(const YAML::Node &mapping, const char *what, const std::vector<std::string> &known,
                        Fields *fields) {
  bool ok = true;
  for (auto it = mapping.begin(); it != mapping.end(); ++it) {
    // The iterator hands out a temporary pair: keep copies (nodes are handles).
    const YAML::Node key = it->first;
    const YAML::Node value = it->second;
    if (!key.IsScalar()) {
      Error(key, std::string("a key in ") + what + " must be plain text");
      ok = false;
      continue;
    }
    const std::string name = key.Scalar();
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      std::string expected;
      for (const std::string &candidate : known) {
        expected += (expected.empty() ? "" : ", ") + candidate;
      }
      Error(key, "unknown key " + Quoted(name) + " in " + what + " (expected " + expected + ")");
      ok = false;
      continue;
    }
    auto [existing, inserted] = fields->emplace(name, Field{key, value});
    if (!inserted) {
      Error(key, "duplicate key " + Quoted(name) + " (first given on line " +
                     std::to_string(PositionOf(existing->second.key.Mark()).line) + ")");
      ok = false;
    }
  }
  return ok;
}

bool Parser::ReadNumber(const Field &field, uint64_t max, const char *rangeText, uint64_t *value) {
  const std::string name = field.key.Scalar();
  if (!field.value.IsScalar() || !ParseNumber(field.value.Scalar(), value)) {
    const std::string given = field.value.IsScalar() ? ", not " + Quoted(field.value.Scalar()) : "";
    Error(field.value.IsNull() ? field.key : field.value,
          Quoted(name) + " must be a number from 0 to " + Hex(max) + " (decimal or 0x hexadecimal)" + given);
    return false;
  }
  if (*value > max) {
    Error(field.value,
          Quoted(name) + " " + field.value.Scalar() + " does not fit in " + rangeText + " (0 to " + Hex(max) + ")");
    return false;
  }
  return true;
}

// Converts a scalar to UTF-16; reports what makes it unusable and warns of an
// unpaired surrogate, which only raw surrogate bytes in the file can produce.
bool Parser::ReadText(const Field &field, const char *what, std::u16string *text) {
  Utf16Conversion conversion = Utf8ToUtf16(field.value.Scalar());
  if (conversion.invalidByte) {
    const auto byte = static_cast<unsigned char>(field.value.Scalar()[*conversion.invalidByte]);
    Error(field.value, std::string(what) + " is not UTF-8: byte " + Hex(byte) + " " +
                           After(conversion.text, conversion.text.size()));
    return false;
  }
  if (std::optional<size_t> index = FindUnpairedSurrogate(conversion.text)) {
    Warning(field.value, std::string(what) + " is not valid UTF-16 text: it holds the unpaired surrogate " +
                             Hex(conversion.text[*index]) + " " + After(conversion.text, *index));
  }
  *text = std::move(conversion.text);
  return true;
}

ParsedTable Parser::Run(const std::string &yamlText) {
  std::vector<YAML::Node> documents;
  try {
    documents = YAML::LoadAll(yamlText);
  } catch (const YAML::ParserException &error) {
    Report(Severity::Error, PositionOf(error.mark), "malformed YAML: " + ExplainYamlError(error.msg));
    return std::move(result_);
  } catch (const YAML::Exception &error) {
    Report(Severity::Error, PositionOf(error.mark), "malformed YAML: " + error.msg);
    return std::move(result_);
  }

  if (documents.empty() || documents.front().IsNull()) {
    Report(Severity::Error, {1, 1}, "the file holds no table: expected a mapping with `sku-tables`");
    return std::move(result_);
  }
  if (documents.size() > 1) {
    Error(documents[1], "the file holds more than one YAML document; a table file holds one table");
  }

  const YAML::Node &root = documents.front();
  if (!root.IsMap()) {
    Error(root, "the file must hold a mapping with `sku-tables`");
    return std::move(result_);
  }

  Fields fields;
  ReadFields(root, "the table", {"version", "sku-tables"}, &fields);

  if (auto version = fields.find("version"); version != fields.end()) {
    uint64_t number = 0;
    if (ReadNumber(version->second, kMaxUint16, "16 bits", &number)) {
      result_.table.version = static_cast<uint16_t>(number);
    }
    result_.table.versionPosition = PositionOf(version->second.value.Mark());
  }

  auto skuTables = fields.find("sku-tables");
  if (skuTables == fields.end()) {
    Error(root, "the table has no `sku-tables`");
    return std::move(result_);
  }
  const Field &list = skuTables->second;
  result_.table.skuTablesPosition = PositionOf(list.key.Mark());
  if (!list.value.IsSequence()) {
    Error(list.value.IsNull() ? list.key : list.value,
          "`sku-tables` must be a list of SKU tables (write `sku-tables: []` for none)");
    return std::move(result_);
  }
  if (list.value.size() > kMaxUint16) {
    Error(list.key,
          "the table has " + std::to_string(list.value.size()) + " SKU tables; SkuTableCount holds at most 65535");
  }
  for (const YAML::Node &item : list.value) {
    ReadSkuTable(item);
  }
  result_.skuTablesRead = true;
  return std::move(result_);
}

void Parser::ReadSkuTable(const YAML::Node &node) {
  SkuTableEntry skuTable;
  skuTable.position = PositionOf(node.Mark());
  const size_t index = result_.table.skuTables.size();
  bool ok = true;

  Fields fields;
  if (!node.IsMap()) {
    Error(node, "a SKU table must be a mapping of `match`, `sku`, `namespace` and `attributes`");
    ok = false;
  } else {
    ok = ReadFields(node, "a SKU table", {"match", "match-type", "sku", "namespace", "attributes"}, &fields);
  }

  auto match = fields.find("match");
  auto matchType = fields.find("match-type");
  bool kindKnown = false;
  if (match != fields.end() && matchType != fields.end()) {
    Error(matchType->second.key, "a SKU table has either `match` or `match-type`, not both");
    ok = false;
  } else if (match != fields.end()) {
    const YAML::Node &value = match->second.value;
    const std::string kind = value.IsScalar() ? value.Scalar() : "";
    if (kind == "all" || kind == "only") {
      skuTable.matchType = (kind == "all") ? SKU_MATCH_ALL : SKU_MATCH_ONLY;
      kindKnown = true;
    } else {
      Error(value.IsNull() ? match->second.key : value,
            "`match` must be `all` or `only`" + (value.IsScalar() ? ", not " + Quoted(kind) : std::string()));
      ok = false;
    }
  } else if (matchType != fields.end()) {
    uint64_t number = 0;
    if (ReadNumber(matchType->second, kMaxUint32, "32 bits", &number)) {
      skuTable.matchType = static_cast<uint32_t>(number);
      kindKnown = true;
    } else {
      ok = false;
    }
  } else if (node.IsMap()) {
    Error(node, "the SKU table has no `match` (`all` or `only`)");
    ok = false;
  }

  if (auto sku = fields.find("sku"); sku != fields.end()) {
    uint64_t number = 0;
    if (ReadNumber(sku->second, kMaxUint16, "16 bits", &number)) {
      skuTable.skuId = static_cast<uint16_t>(number);
      skuTable.skuGiven = true;
      if (kindKnown && skuTable.matchType == SKU_MATCH_ALL) {
        Warning(sku->second.key,
                "`sku` has no effect on an `all` SKU table: it applies to every SKU (the SKU only shows in traces)");
      }
    } else {
      ok = false;
    }
  } else if (kindKnown && skuTable.matchType == SKU_MATCH_ONLY) {
    Error(node, "an `only` SKU table needs a `sku`");
    ok = false;
  }

  if (auto nameSpace = fields.find("namespace"); nameSpace != fields.end()) {
    const YAML::Node &value = nameSpace->second.value;
    if (!value.IsScalar() || !ParseGuid(value.Scalar(), &skuTable.nameSpace)) {
      Error(value.IsNull() ? nameSpace->second.key : value,
            "`namespace` must be a GUID such as 5B1E6C0A-2F3D-4E8B-9A71-0C4D2E6F8A13" +
                (value.IsScalar() ? std::string(", not ") + Quoted(value.Scalar())
                 : value.IsMap()  ? std::string(" (quote a GUID in braces: YAML reads {...} as a mapping)")
                                  : std::string()));
      ok = false;
    }
  } else if (node.IsMap()) {
    Error(node, "the SKU table has no `namespace`");
    ok = false;
  }

  if (auto attributes = fields.find("attributes"); attributes != fields.end()) {
    const Field &list = attributes->second;
    if (!list.value.IsSequence()) {
      Error(list.value.IsNull() ? list.key : list.value,
            "`attributes` must be a list of attributes (write `attributes: []` for none)");
      ok = false;
    } else {
      if (list.value.size() > kMaxUint16) {
        Error(list.key, "the SKU table has " + std::to_string(list.value.size()) +
                            " attributes; AttributeCount holds at most 65535");
        ok = false;
      }
      for (const YAML::Node &item : list.value) {
        AttributeEntry attribute;
        if (ReadAttribute(item, &attribute)) {
          skuTable.attributes.push_back(std::move(attribute));
        } else {
          ok = false;
        }
      }
    }
  } else if (node.IsMap()) {
    Error(node, "the SKU table has no `attributes` (write `attributes: []` for none)");
    ok = false;
  }

  if (!ok) {
    result_.brokenSkuTables.push_back(index);
  }
  result_.table.skuTables.push_back(std::move(skuTable));
}

bool Parser::ReadAttribute(const YAML::Node &node, AttributeEntry *attribute) {
  attribute->position = PositionOf(node.Mark());
  if (!node.IsMap()) {
    Error(node, "an attribute must be a mapping of `name` and `value` or `bytes`");
    return false;
  }
  Fields fields;
  bool ok = ReadFields(node, "an attribute", {"name", "value", "bytes"}, &fields);

  auto name = fields.find("name");
  if (name == fields.end()) {
    Error(node, "the attribute has no `name`");
    ok = false;
  } else if (!name->second.value.IsScalar()) {
    Error(name->second.value.IsNull() ? name->second.key : name->second.value, "`name` must be text");
    ok = false;
  } else {
    attribute->position = PositionOf(name->second.value.Mark());
    if (!ReadText(name->second, "the attribute name", &attribute->name)) {
      ok = false;
    } else if (attribute->name.empty()) {
      Error(name->second.value, "the attribute name is empty");
      ok = false;
    } else if (std::optional<size_t> nul = FindNul(attribute->name)) {
      // The driver compares names up to their terminator: such a name would
      // be found under its first part only.
      Error(name->second.value, "the attribute name holds a NUL character " + After(attribute->name, *nul));
      ok = false;
    }
  }

  auto text = fields.find("value");
  auto bytes = fields.find("bytes");
  if (text != fields.end() && bytes != fields.end()) {
    Error(bytes->second.key, "the attribute has both `value` and `bytes`; give one");
    return false;
  }
  if (text != fields.end()) {
    return ReadTextValue(text->second, attribute) && ok;
  }
  if (bytes != fields.end()) {
    return ReadBytesValue(bytes->second, attribute) && ok;
  }
  Error(node, "the attribute has no value: give `value` (text) or `bytes`");
  return false;
}

bool Parser::ReadTextValue(const Field &field, AttributeEntry *attribute) {
  if (field.value.IsNull()) {
    Error(field.key, "`value` is empty: write \"\" for an empty string, or `bytes: []` for no bytes");
    return false;
  }
  if (!field.value.IsScalar()) {
    Error(field.value, "`value` must be text; give raw bytes under `bytes`");
    return false;
  }
  std::u16string text;
  if (!ReadText(field, "the value", &text)) {
    return false;
  }
  if (std::optional<size_t> nul = FindNul(text)) {
    Warning(field.value, "the text holds a NUL character " + After(text, *nul) +
                             ": readers of the string stop there, though all " + std::to_string((text.size() + 1) * 2) +
                             " bytes are handed out");
  }
  attribute->value = Utf16LeBytes(text, true);
  attribute->valueIsText = true;
  if (attribute->value.size() > kMaxUint16) {
    Error(field.value, "the text takes " + std::to_string(attribute->value.size()) +
                           " bytes as UTF-16 with its terminator; ValueSize holds at most 65535");
    return false;
  }
  return true;
}

bool Parser::ReadBytesValue(const Field &field, AttributeEntry *attribute) {
  const YAML::Node &value = field.value;
  if (value.IsSequence()) {
    bool ok = true;
    for (const YAML::Node &item : value) {
      uint64_t number = 0;
      if (!item.IsScalar() || !ParseNumber(item.Scalar(), &number) || number > 0xFF) {
        Error(item, "a byte must be a number from 0 to 0xFF" +
                        (item.IsScalar() ? ", not " + Quoted(item.Scalar()) : std::string()));
        ok = false;
        continue;
      }
      attribute->value.push_back(static_cast<uint8_t>(number));
    }
    if (!ok) {
      return false;
    }
  } else if (value.IsScalar()) {
    // A hex string: pairs of hex digits, blanks allowed between the pairs.
    const std::string &hex = value.Scalar();
    std::string digits;
    for (size_t i = 0; i < hex.size(); ++i) {
      const char c = hex[i];
      if (c == ' ' || c == '\t') {
        if (digits.size() % 2 != 0) {
          Error(value, "`bytes` text must be pairs of hex digits; a blank splits the pair at character " +
                           std::to_string(i + 1));
          return false;
        }
        continue;
      }
      if (!std::isxdigit(static_cast<unsigned char>(c))) {
        Error(value, "`bytes` text must be pairs of hex digits, not " + Quoted(std::string(1, c)) + " at character " +
                         std::to_string(i + 1));
        return false;
      }
      digits += c;
    }
    if (digits.size() % 2 != 0) {
      Error(value, "`bytes` text must be pairs of hex digits; it has an odd number of digits");
      return false;
    }
    for (size_t i = 0; i < digits.size(); i += 2) {
      attribute->value.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
  } else {
    Error(value.IsNull() ? field.key : value,
          "`bytes` must be a list of numbers or a text of hex digits (write `bytes: []` for no bytes)");
    return false;
  }

  if (attribute->value.size() > kMaxUint16) {
    Error(value, "the value has " + std::to_string(attribute->value.size()) + " bytes; ValueSize holds at most 65535");
    return false;
  }
  if (attribute->value.empty()) {
    Warning(value,
            "the value has no bytes: the driver asks the pool for a buffer of 0 bytes, and the firmware's pool "
            "decides whether the lookup succeeds");
  }
  return true;
}

}  // namespace

ParsedTable ParseTable(const std::string &yamlText) { return Parser().Run(yamlText); }

bool ParseGuid(const std::string &text, EFI_GUID *guid) {
  std::string body = text;
  if (body.size() == 38 && body.front() == '{' && body.back() == '}') {
    body = body.substr(1, 36);
  }
  // 8-4-4-4-12: hyphens at these places, hex digits everywhere else.
  if (body.size() != 36) {
    return false;
  }
  std::string digits;
  for (size_t i = 0; i < body.size(); ++i) {
    const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphenPlace != (body[i] == '-')) {
      return false;
    }
    if (!hyphenPlace) {
      if (!std::isxdigit(static_cast<unsigned char>(body[i]))) {
        return false;
      }
      digits += body[i];
    }
  }
  auto field = [&](size_t offset, size_t length) { return std::stoul(digits.substr(offset, length), nullptr, 16); };
  guid->Data1 = static_cast<UINT32>(field(0, 8));
  guid->Data2 = static_cast<UINT16>(field(8, 4));
  guid->Data3 = static_cast<UINT16>(field(12, 4));
  for (size_t i = 0; i < 8; ++i) {
    guid->Data4[i] = static_cast<UINT8>(field(16 + i * 2, 2));
  }
  return true;
}

bool ParseNumber(const std::string &text, uint64_t *value) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty() || digits.size() > (hex ? 16u : 20u)) {
    return false;
  }
  for (char c : digits) {
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)))) {
      return false;
    }
  }
  try {
    *value = std::stoull(digits, nullptr, hex ? 16 : 10);
  } catch (const std::out_of_range &) {
    return false;
  }
  return true;
}

}  // namespace zelk::defaults
