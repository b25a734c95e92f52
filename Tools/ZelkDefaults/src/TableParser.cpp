// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "TableParser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string_view>

#include "FindingIds.h"
#include "Utf16Text.h"
#include "YamlReader.h"

namespace zelk::defaults {
namespace {

// Turns a YAML table file into a DefaultTable and reports problems to a FindingSink, going on past
// a faulty field or entry where it can. Run calls ReadDocument, which hands root keys to
// ReadRootEntry; list items then go through ReadSkuTable and ReadAttribute. These share scope_,
// which carries the suppressions of the SKU table and attribute in hand into each finding. A SKU
// table too damaged to compare with others is kept, but its index goes to uncheckedSkuTables.
// skuTablesRead tells the caller whether the list is complete enough to check.
constexpr uint64_t kMaxUint16 = 0xFFFF;
constexpr uint64_t kMaxUint32 = 0xFFFFFFFF;

std::string Hex(uint64_t value) {
  // A 64-bit value needs at most 19 bytes: the prefix, 16 digits and the terminator.
  char text[24];
  std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string Quoted(const std::string &text) { return "`" + text + "`"; }

// The text before a bad spot, so that a message can say where in a long
// string the problem is.
std::string After(const std::u16string &text, size_t index) {
  // The index counts UTF-16 code units: with a bad unit at index 2 of `abXc`, the message quotes
  // `ab`.
  return index == 0 ? "at its start" : "after " + QuoteUtf16(text.substr(0, index));
}

// The key stays beside its value because an error about an empty value is placed at the key.
struct Field {
  YamlNodePtr key;
  YamlNodePtr value;
};

// The fields of a mapping by key. A merge key (`<<`), refused, is entered
// as kMergeKey, so that no field that it might have given is missed too.
using Fields = std::map<std::string, Field>;
const std::string kMergeKey = "<<";

// all_of holds for an empty range, so empty text has to be turned down first. Without that, `1e`
// would pass as a number with an exponent.
bool IsDecimal(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsDigits(std::string_view text, int (*digit)(int)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) { return digit(c) != 0; });
}

// What a plain scalar is besides text to YAML 1.2's core schema: a number,
// a boolean, or nothing else (null). YAML 1.1's other booleans (Yes, No, On,
// Off, Y, N) are left out: they are the commonest setup values of firmware,
// and YAML 1.2 reads them as text. So are dates and sexagesimal numbers:
// texts such as "1:30".
const char *TypeInYaml(const std::string &text) {
  static const char *const kBooleans[] = {"true", "True", "TRUE", "false", "False", "FALSE"};
  if (std::find(std::begin(kBooleans), std::end(kBooleans), text) != std::end(kBooleans)) {
    return "a boolean";
  }
  std::string_view body = text;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    body.remove_prefix(1);
  }
  if (body == ".inf" || body == ".Inf" || body == ".INF" || text == ".nan" || text == ".NaN" || text == ".NAN") {
    return "a number";
  }
  if (body.size() > 2 && body[0] == '0' && std::strchr("xXoObB", body[1]) != nullptr) {
    const std::string_view digits = body.substr(2);
    const bool number = (body[1] == 'x' || body[1] == 'X')   ? IsDigits(digits, isxdigit)
                        : (body[1] == 'o' || body[1] == 'O') ? digits.find_first_not_of("01234567") == std::string::npos
                                                             : digits.find_first_not_of("01") == std::string::npos;
    return number ? "a number" : nullptr;
  }
  // Decimal: digits, a fraction, an exponent.
  const size_t exponent = body.find_first_of("eE");
  std::string_view mantissa = body.substr(0, exponent);
  if (exponent != std::string_view::npos) {
    std::string_view power = body.substr(exponent + 1);
    if (!power.empty() && (power[0] == '+' || power[0] == '-')) {
      power.remove_prefix(1);
    }
    if (!IsDecimal(power)) {
      return nullptr;
    }
  }
  const size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  const bool number = point == std::string_view::npos ? IsDecimal(whole)
                                                      : (whole.empty() || IsDecimal(whole)) &&
                                                            (fraction.empty() || IsDecimal(fraction)) &&
                                                            !(whole.empty() && fraction.empty());
  return number ? "a number" : nullptr;
}

// The attributes of one SKU table, read one at a time as the file lists
// them, before the SKU table's own fields are known: its `suppress:` may come
// after its `attributes:`, so the attributes' warnings wait for it. Errors
// cannot be suppressed and go to the sink at once.
struct StreamedAttributes {
  struct Deferred {
    SourcePosition position;
    const char *id;
    std::string message;  // empty past the first kWarningLimit: counted only
    uint32_t attributeSuppression;
  };
  std::vector<AttributeEntry> attributes;  // those whose names were read
  size_t read = 0;                         // every item
  std::vector<Deferred> warnings;

  void Defer(SourcePosition position, const char *id, std::string message, uint32_t attributeSuppression) {
    if (warnings.size() >= FindingSink::kWarningLimit) {
      message.clear();  // the limit of kept warnings is reached by these alone
    }
    warnings.push_back({position, id, std::move(message), attributeSuppression});
  }
};

class Parser {
 public:
  explicit Parser(FindingSink &findings) : findings_(findings) {}
  ParsedTable Run(YamlReader &reader);

 private:
  void Report(Severity severity, SourcePosition position, const char *id, std::string message) {
    if (streamed_ != nullptr && severity == Severity::Warning) {
      streamed_->Defer(position, id, std::move(message), scope_.attribute);
      return;
    }
    findings_.Add(severity, position, id, std::move(message), scope_);
  }
  void Error(const YamlNodePtr &node, const char *id, std::string message) {
    Report(Severity::Error, node->position, id, std::move(message));
  }
  void Warning(const YamlNodePtr &node, const char *id, std::string message) {
    Report(Severity::Warning, node->position, id, std::move(message));
  }
  // The items of a list or mapping that were kept; when it held more than
  // YamlNode::kMaxKeptItems, an error says how many were counted only.
  const std::vector<YamlNodePtr> &Kept(const YamlNodePtr &node) {
    if (node->itemCount > node->items.size()) {
      const size_t unread = (node->itemCount - node->items.size()) / (node->IsMap() ? 2 : 1);
      Error(node, "count",
            std::string(node->IsMap() ? "the mapping has " : "the list has ") + std::to_string(node->size()) +
                " items: the first " + std::to_string(YamlNode::kMaxKeptItems / (node->IsMap() ? 2 : 1)) +
                " are read and checked, the " + std::to_string(unread) + " past them are counted only");
    }
    return node->items;
  }

  void ReadDocument(YamlReader &reader);
  void ReadRootEntry(const YamlNodePtr &key, YamlReader *reader, YamlNodePtr value);
  bool KnownKey(const YamlNodePtr &key, const char *what, const std::vector<std::string> &known);
  bool ReadSuppression(const Fields &fields, uint32_t *suppression);
  bool ReadFields(const YamlNodePtr &mapping, const char *what, const std::vector<std::string> &known, Fields *fields);
  bool ReadNumber(const Field &field, uint64_t max, const char *rangeText, uint64_t *value);
  void WarnIfOctalLooking(const YamlNodePtr &number, const std::string &what);
  bool ReadText(const Field &field, const char *what, std::u16string *text);
  // `streamed`: the attributes read ahead, when the SKU table's list of
  // them was streamed (YamlNode::streamed).
  void ReadSkuTable(const YamlNodePtr &node, StreamedAttributes *streamed = nullptr);
  void ReadListedAttribute(const YamlNodePtr &item, std::vector<AttributeEntry> *attributes);
  bool ReadAttribute(const YamlNodePtr &node, AttributeEntry *attribute, bool *nameRead);
  bool ReadTextValue(const Field &field, AttributeEntry *attribute);
  bool ReadBytesValue(const Field &field, AttributeEntry *attribute);

  FindingSink &findings_;
  FindingScope scope_;  // of the SKU table and attribute being read
  StreamedAttributes *streamed_ = nullptr;  // while a SKU table's attributes are read ahead
  ParsedTable result_;
  std::map<std::string, int> rootKeys_;  // the line of each
  // Set at the key, before its value is looked at, so that a `sku-tables` with a bad value is not
  // reported a second time as missing.
  bool skuTablesSeen_ = false;
  bool rootMerged_ = false;  // a merge key may have been meant to give `sku-tables`
};

bool Parser::ReadFields(const YamlNodePtr &mapping, const char *what, const std::vector<std::string> &known,
                        Fields *fields) {
  bool ok = true;
  const std::vector<YamlNodePtr> &items = Kept(mapping);
  for (size_t item = 0; item + 1 < items.size(); item += 2) {
    const YamlNodePtr &key = mapping->items[item];
    const YamlNodePtr &value = mapping->items[item + 1];
    if (!KnownKey(key, what, known)) {
      if (key->IsScalar() && key->Scalar() == kMergeKey) {
        fields->emplace(kMergeKey, Field{key, value});
      }
      ok = false;
      continue;
    }
    auto [existing, inserted] = fields->emplace(key->Scalar(), Field{key, value});
    if (!inserted) {
      Error(key, "duplicate-key",
            "duplicate key " + Quoted(key->Scalar()) + " (first given on line " +
                std::to_string(existing->second.key->position.line) + ")");
      ok = false;
    }
  }
  return ok;
}

// `suppress: ID` or `suppress: [ID, ...]`: warnings of these kinds are not
// shown for this SKU table or attribute. Errors cannot be suppressed.
bool Parser::ReadSuppression(const Fields &fields, uint32_t *suppression) {
  auto field = fields.find("suppress");
  if (field == fields.end()) {
    return true;
  }
  const YamlNodePtr &value = field->second.value;
  std::vector<YamlNodePtr> items = value->IsSequence() ? Kept(value) : std::vector<YamlNodePtr>{value};
  std::vector<std::string> ids;
  bool ok = true;
  for (const YamlNodePtr &item : items) {
    if (!item->IsScalar() || !IsWarningId(item->Scalar())) {
      Error(item->IsNull() ? field->second.key : item, "suppress",
            "`suppress` takes the IDs of warnings (" + WarningIdList() + ")" +
                (item->IsScalar() ? ", not " + Quoted(item->Scalar()) : std::string()));
      ok = false;
      continue;
    }
    ids.push_back(item->Scalar());
  }
  *suppression = findings_.AddSuppression(std::move(ids));
  return ok;
}

// Reports the key when it returns false; the caller still has to deal with the value. Only an
// unquoted `<<` gets the merge-key message: a quoted one is compared with the known keys like
// other text and ends as an unknown key.
bool Parser::KnownKey(const YamlNodePtr &key, const char *what, const std::vector<std::string> &known) {
  if (!key->IsScalar()) {
    Error(key, "structure", std::string("a key in ") + what + " must be plain text");
    return false;
  }
  if (key->plain && key->Scalar() == kMergeKey) {
    Error(key, "merge-key",
          "merge keys (`<<`) are not supported: write the keys out, or let an alias stand for the whole " +
              std::string(what == std::string("the table") ? "table" : "entry"));
    return false;
  }
  if (std::find(known.begin(), known.end(), key->Scalar()) == known.end()) {
    std::string expected;
    for (const std::string &candidate : known) {
      expected += (expected.empty() ? "" : ", ") + candidate;
    }
    Error(key, "unknown-key", "unknown key " + Quoted(key->Scalar()) + " in " + what + " (expected " + expected + ")");
    return false;
  }
  return true;
}

// Tells apart text that is no number from a number that is too large: for a 16-bit field `-1`
// fails in ParseNumber, while 70000 parses and is then reported as not fitting. In the second case
// *value already holds the large number, so callers may use it only after true.
bool Parser::ReadNumber(const Field &field, uint64_t max, const char *rangeText, uint64_t *value) {
  const std::string name = field.key->Scalar();
  if (!field.value->IsScalar() || !ParseNumber(field.value->Scalar(), value)) {
    const std::string given = field.value->IsScalar() ? ", not " + Quoted(field.value->Scalar()) : "";
    Error(field.value->IsNull() ? field.key : field.value, "number",
          Quoted(name) + " must be a number from 0 to " + Hex(max) + " (decimal or 0x hexadecimal)" + given);
    return false;
  }
  if (*value > max) {
    Error(field.value, "number",
          Quoted(name) + " " + field.value->Scalar() + " does not fit in " + rangeText + " (0 to " + Hex(max) + ")");
    return false;
  }
  // Comes after the range test, so a number already refused draws no second finding.
  WarnIfOctalLooking(field.value, Quoted(name));
  return true;
}

// `010` is ten here, as in YAML 1.2, but eight to YAML 1.1 and to C; `08`
// is eight here, but no number to C.
void Parser::WarnIfOctalLooking(const YamlNodePtr &number, const std::string &what) {
  const std::string &text = number->Scalar();
  uint64_t decimal = 0;
  if (text.size() < 2 || text[0] != '0' || text.find_first_not_of("0123456789") != std::string::npos ||
      !ParseNumber(text, &decimal)) {
    return;
  }
  if (text.find_first_of("89") != std::string::npos) {
    Warning(number, "octal-looking-number",
            what + " " + text + " is read as decimal " + std::to_string(decimal) +
                ": a leading 0 does not make a number octal here, and C refuses " + text +
                " as an octal number (write " + std::to_string(decimal) + ")");
    return;
  }
  uint64_t octal = 0;
  for (char digit : text) {
    if (octal > (UINT64_MAX >> 3)) {
      return;  // no value of a table is that large: the range check says so
    }
    octal = octal << 3 | static_cast<uint64_t>(digit - '0');
  }
  if (octal != decimal) {
    Warning(number, "octal-looking-number",
            what + " " + text + " is read as decimal " + std::to_string(decimal) +
                ": a leading 0 does not make a number octal here (write 0x" + Hex(octal).substr(2) + " for octal " +
                text + ")");
  }
}

// Converts a scalar to UTF-16 and reports what makes it unusable. The YAML
// reader lets no surrogate through, raw or escaped, so the text is valid
// UTF-16.
bool Parser::ReadText(const Field &field, const char *what, std::u16string *text) {
  // When a byte is invalid, the message quotes the text converted so far, and *text keeps its
  // former content.
  Utf16Conversion conversion = Utf8ToUtf16(field.value->Scalar());
  if (conversion.invalidByte) {
    const auto byte = static_cast<unsigned char>(field.value->Scalar()[*conversion.invalidByte]);
    Error(
        field.value, "text",
        std::string(what) + " is not UTF-8: byte " + Hex(byte) + " " + After(conversion.text, conversion.text.size()));
    return false;
  }
  *text = std::move(conversion.text);
  return true;
}

ParsedTable Parser::Run(YamlReader &reader) {
  try {
    ReadDocument(reader);
  } catch (const YamlError &error) {
    // The reader cannot go on: what was read is not the whole table.
    Report(Severity::Error, error.Position(), "yaml", error.what());
    result_.skuTablesRead = false;
  }
  // Past the error limit ReadSkuTable keeps no further tables, so the list has gaps even if the
  // file was read to its end. ReadRootEntry may have set the flag already, so it is taken back
  // here.
  if (findings_.ErrorLimitReached()) {
    result_.skuTablesRead = false;
  }
  return std::move(result_);
}

void Parser::ReadDocument(YamlReader &reader) {
  if (!reader.StartDocument()) {
    Report(Severity::Error, {1, 1}, "structure", "the file holds no table: expected a mapping with `sku-tables`");
    return;
  }
  SourcePosition rootPosition;
  if (reader.EnterMapping(&rootPosition)) {
    // The usual file: the table's fields one at a time from the stream, so
    // that only one SKU table at a time is held as a tree.
    while (!reader.AtEnd()) {
      YamlNodePtr key = reader.ReadNode();
      ReadRootEntry(key, &reader, nullptr);
    }
    reader.Leave();
  } else {
    // Reached when EnterMapping declines the root. The node read whole may still prove to be a
    // mapping; its pairs then go to ReadRootEntry with their values in hand and no reader.
    YamlNodePtr root = reader.ReadNode();
    rootPosition = root->position;
    if (root->IsNull()) {
      Report(Severity::Error, {1, 1}, "structure", "the file holds no table: expected a mapping with `sku-tables`");
      return;
    }
    if (!root->IsMap()) {
      Error(root, "structure", "the file must hold a mapping with `sku-tables`");
      return;
    }
    for (size_t item = 0; item + 1 < root->items.size(); item += 2) {
      ReadRootEntry(root->items[item], nullptr, root->items[item + 1]);
    }
  }
  if (!skuTablesSeen_ && !rootMerged_) {
    Report(Severity::Error, rootPosition, "structure", "the table has no `sku-tables`");
    result_.skuTablesRead = false;
  }
  SourcePosition another;
  // A second document is an error, but skuTablesRead stays as it is, so the first table can still
  // be checked and its findings shown along with this one.
  if (reader.NextDocument(&another)) {
    Report(Severity::Error, another, "structure",
           "the file holds more than one YAML document; a table file holds one table");
  }
}

// One key of the table and its value: from the tree when `value` is given,
// otherwise next from the stream.
void Parser::ReadRootEntry(const YamlNodePtr &key, YamlReader *reader, YamlNodePtr value) {
  auto valueNode = [&]() {
    if (!value) {
      value = reader->ReadNode();
    }
    return value;
  };
  if (!KnownKey(key, "the table", {"version", "sku-tables"})) {
    rootMerged_ = rootMerged_ || (key->IsScalar() && key->Scalar() == kMergeKey);
    valueNode();
    return;
  }
  const std::string &name = key->Scalar();
  auto [first, inserted] = rootKeys_.emplace(name, key->position.line);
  if (!inserted) {
    Error(key, "duplicate-key",
          "duplicate key " + Quoted(name) + " (first given on line " + std::to_string(first->second) + ")");
    valueNode();
    return;
  }

  if (name == "version") {
    const Field field{key, valueNode()};
    uint64_t number = 0;
    if (ReadNumber(field, kMaxUint16, "16 bits", &number)) {
      result_.table.version = static_cast<uint16_t>(number);
    }
    result_.table.versionPosition = field.value->position;
    return;
  }

  skuTablesSeen_ = true;
  result_.table.skuTablesPosition = key->position;
  size_t count = 0;
  SourcePosition listPosition;
  if (!value && reader->EnterSequence(&listPosition)) {
    while (!reader->AtEnd()) {
      // The attributes are read one at a time: a SKU table of any size costs
      // the memory of one attribute's tree, besides what the table keeps.
      StreamedAttributes streamed;
      YamlNodePtr skuTable = reader->ReadNodeStreaming("attributes", [&](YamlNodePtr item) {
        streamed_ = &streamed;
        ReadListedAttribute(item, &streamed.attributes);
        streamed_ = nullptr;
        ++streamed.read;
      });
      ReadSkuTable(skuTable, &streamed);
      ++count;
    }
    reader->Leave();
  } else {
    const YamlNodePtr &list = valueNode();
    if (!list->IsSequence()) {
      Error(list->IsNull() ? key : list, "structure",
            "`sku-tables` must be a list of SKU tables (write `sku-tables: []` for none)");
      return;
    }
    for (const YamlNodePtr &item : Kept(list)) {
      ReadSkuTable(item);
    }
    count = list->size();
  }
  if (count > kMaxUint16) {
    Error(key, "count", "the table has " + std::to_string(count) + " SKU tables; SkuTableCount holds at most 65535");
  }
  result_.skuTablesRead = true;
}

void Parser::ReadListedAttribute(const YamlNodePtr &item, std::vector<AttributeEntry> *attributes) {
  AttributeEntry attribute;
  bool nameRead = false;
  ReadAttribute(item, &attribute, &nameRead);
  scope_.attribute = kNoSuppression;
  // An attribute whose name was read takes part in the checks, whatever is
  // wrong with the rest of it: its name is what the search sees. Past the
  // limit of errors nothing is kept.
  if (nameRead && !findings_.ErrorLimitReached()) {
    attributes->push_back(std::move(attribute));
  }
}

void Parser::ReadSkuTable(const YamlNodePtr &node, StreamedAttributes *streamed) {
  SkuTableEntry skuTable;
  skuTable.position = node->position;
  const size_t index = result_.table.skuTables.size();
  scope_ = {};
  // Whether the SKU table is known well enough to check its attributes
  // against the others: its kind, SKU, namespace and list of attributes.
  bool checkable = true;

  Fields fields;
  if (!node->IsMap()) {
    Error(node, "structure", "a SKU table must be a mapping of `match`, `sku`, `namespace` and `attributes`");
    checkable = false;
  } else {
    ReadFields(node, "a SKU table", {"match", "match-type", "sku", "namespace", "attributes", "suppress"}, &fields);
    ReadSuppression(fields, &skuTable.suppression);
    scope_.skuTable = skuTable.suppression;
  }
  // A merge key may have been meant to give what is missing: say nothing of it.
  const bool missingIsAnError = node->IsMap() && fields.count(kMergeKey) == 0;

  auto match = fields.find("match");
  auto matchType = fields.find("match-type");
  bool kindKnown = false;
  if (match != fields.end() && matchType != fields.end()) {
    Error(matchType->second.key, "structure", "a SKU table has either `match` or `match-type`, not both");
  } else if (match != fields.end()) {
    const YamlNodePtr &value = match->second.value;
    const std::string kind = value->IsScalar() ? value->Scalar() : "";
    if (kind == "all" || kind == "only") {
      skuTable.matchType = (kind == "all") ? SKU_MATCH_ALL : SKU_MATCH_ONLY;
      kindKnown = true;
    } else {
      Error(value->IsNull() ? match->second.key : value, "match",
            "`match` must be `all` or `only`" + (value->IsScalar() ? ", not " + Quoted(kind) : std::string()));
    }
  } else if (matchType != fields.end()) {
    uint64_t number = 0;
    if (ReadNumber(matchType->second, kMaxUint32, "32 bits", &number)) {
      skuTable.matchType = static_cast<uint32_t>(number);
      kindKnown = true;
    }
  } else if (missingIsAnError) {
    Error(node, "structure", "the SKU table has no `match` (`all` or `only`)");
  }
  checkable = checkable && kindKnown;

  if (auto sku = fields.find("sku"); sku != fields.end()) {
    uint64_t number = 0;
    if (ReadNumber(sku->second, kMaxUint16, "16 bits", &number)) {
      skuTable.skuId = static_cast<uint16_t>(number);
      skuTable.skuGiven = true;
      if (kindKnown && skuTable.matchType == SKU_MATCH_ALL) {
        Warning(sku->second.key, "sku-without-effect",
                "`sku` has no effect on an `all` SKU table: it applies to every SKU (the SKU only shows in traces)");
      }
    } else {
      checkable = false;
    }
  } else if (kindKnown && skuTable.matchType == SKU_MATCH_ONLY) {
    if (missingIsAnError) {
      Error(node, "structure", "an `only` SKU table needs a `sku`");
    }
    checkable = false;
  }

  if (auto nameSpace = fields.find("namespace"); nameSpace != fields.end()) {
    const YamlNodePtr &value = nameSpace->second.value;
    if (!value->IsScalar() || !ParseGuid(value->Scalar(), &skuTable.nameSpace)) {
      Error(value->IsNull() ? nameSpace->second.key : value, "guid",
            "`namespace` must be a GUID such as 5B1E6C0A-2F3D-4E8B-9A71-0C4D2E6F8A13" +
                (value->IsScalar() ? std::string(", not ") + Quoted(value->Scalar())
                 : value->IsMap()  ? std::string(" (quote a GUID in braces: YAML reads {...} as a mapping)")
                                   : std::string()));
      checkable = false;
    }
  } else {
    if (missingIsAnError) {
      Error(node, "structure", "the SKU table has no `namespace`");
    }
    checkable = false;
  }

  // Past the limit of errors the table is unusable: attributes are read only
  // to count their errors, and nothing of them is kept.
  const bool keep = !findings_.ErrorLimitReached();
  if (auto attributes = fields.find("attributes"); attributes != fields.end()) {
    const Field &list = attributes->second;
    if (!list.value->IsSequence()) {
      Error(list.value->IsNull() ? list.key : list.value, "structure",
            "`attributes` must be a list of attributes (write `attributes: []` for none)");
      checkable = false;
    } else {
      if (list.value->size() > kMaxUint16) {
        Error(list.key, "count",
              "the SKU table has " + std::to_string(list.value->size()) +
                  " attributes; AttributeCount holds at most 65535");
      }
      if (list.value->streamed && streamed != nullptr) {
        for (StreamedAttributes::Deferred &warning : streamed->warnings) {
          const FindingScope scope{skuTable.suppression, warning.attributeSuppression};
          if (warning.message.empty()) {
            findings_.CountWarning(warning.id, scope);
          } else {
            findings_.Add(Severity::Warning, warning.position, warning.id, std::move(warning.message), scope);
          }
        }
        if (keep) {
          skuTable.attributes = std::move(streamed->attributes);
        }
      } else {
        for (const YamlNodePtr &item : Kept(list.value)) {
          ReadListedAttribute(item, &skuTable.attributes);
        }
      }
      if (!keep) {
        skuTable.attributes.clear();
      }
      // Without the attributes that have no name, the table is no longer
      // what the search will see.
      checkable = checkable && skuTable.attributes.size() == list.value->size();
    }
  } else {
    if (missingIsAnError) {
      Error(node, "structure", "the SKU table has no `attributes` (write `attributes: []` for none)");
    }
    checkable = false;
  }

  if (!keep) {
    return;
  }
  if (!checkable) {
    result_.uncheckedSkuTables.push_back(index);
  }
  result_.table.skuTables.push_back(std::move(skuTable));
}

bool Parser::ReadAttribute(const YamlNodePtr &node, AttributeEntry *attribute, bool *nameRead) {
  attribute->position = node->position;
  attribute->start = node->position;
  if (!node->IsMap()) {
    Error(node, "structure", "an attribute must be a mapping of `name` and `value` or `bytes`");
    return false;
  }
  Fields fields;
  bool ok = ReadFields(node, "an attribute", {"name", "value", "bytes", "suppress"}, &fields);
  ok = ReadSuppression(fields, &attribute->suppression) && ok;
  scope_.attribute = attribute->suppression;
  const bool missingIsAnError = fields.count(kMergeKey) == 0;

  auto name = fields.find("name");
  if (name == fields.end()) {
    if (missingIsAnError) {
      Error(node, "structure", "the attribute has no `name`");
    }
    ok = false;
  } else if (!name->second.value->IsScalar()) {
    Error(name->second.value->IsNull() ? name->second.key : name->second.value, "name", "`name` must be text");
    ok = false;
  } else {
    attribute->position = name->second.value->position;
    if (!ReadText(name->second, "the attribute name", &attribute->name)) {
      ok = false;
    } else if (attribute->name.empty()) {
      Error(name->second.value, "name", "the attribute name is empty");
      ok = false;
    } else if (std::optional<size_t> nul = FindNul(attribute->name)) {
      // The driver compares names up to their terminator: such a name would
      // be found under its first part only.
      Error(name->second.value, "name", "the attribute name holds a NUL character " + After(attribute->name, *nul));
      ok = false;
    } else {
      *nameRead = true;
    }
  }

  auto text = fields.find("value");
  auto bytes = fields.find("bytes");
  if (text != fields.end() && bytes != fields.end()) {
    Error(bytes->second.key, "structure", "the attribute has both `value` and `bytes`; give one");
    return false;
  }
  if (text != fields.end()) {
    return ReadTextValue(text->second, attribute) && ok;
  }
  if (bytes != fields.end()) {
    return ReadBytesValue(bytes->second, attribute) && ok;
  }
  if (missingIsAnError) {
    Error(node, "structure", "the attribute has no value: give `value` (text) or `bytes`");
  }
  return false;
}

bool Parser::ReadTextValue(const Field &field, AttributeEntry *attribute) {
  // Tested before the kind of node, so that a `value:` with nothing after it gets its own advice.
  // A quoted empty text passes and is stored as its terminator alone, two bytes.
  if (field.value->IsNull()) {
    Error(field.key, "value", "`value` is empty: write \"\" for an empty string, or `bytes: []` for no bytes");
    return false;
  }
  if (!field.value->IsScalar()) {
    Error(field.value, "value", "`value` must be text; give raw bytes under `bytes`");
    return false;
  }
  // A text too long for ValueSize is refused before it is converted: its
  // UTF-16 takes a code unit per character, two beyond U+FFFF.
  const std::string &utf8 = field.value->Scalar();
  // Each byte that is not a UTF-8 continuation byte starts a character and counts one unit; a byte
  // from 0xF0 up starts a four-byte character, which needs a surrogate pair, and counts once more.
  // `a`, U+00E9 and U+1F600 take seven bytes: three starts and one extra make 4 units.
  const size_t units = static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte & 0xC0) != 0x80;
  })) + static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0xF0;
  }));
  // The terminator adds one unit: 32766 units make 65534 bytes and pass, 32767 make 65536 and are
  // refused.
  if ((units + 1) * 2 > kMaxUint16) {
    Error(field.value, "length",
          "the text takes " + std::to_string((units + 1) * 2) +
              " bytes as UTF-16 with its terminator; ValueSize holds at most 65535");
    return false;
  }
  // Quotes show that text was meant, so only a plain scalar is questioned. The warning changes
  // nothing in what is stored: a plain 10 becomes two characters and the terminator, six bytes.
  if (field.value->plain) {
    if (const char *type = TypeInYaml(utf8)) {
      Warning(field.value, "value-looks-typed",
              "`value` " + utf8 + " is stored as the text " + Quoted(utf8) + ", though YAML reads it as " + type +
                  ": did you mean `bytes:`? (quote it to keep the text)");
    }
  }
  std::u16string text;
  if (!ReadText(field, "the value", &text)) {
    return false;
  }
  // Unlike in a name, a NUL here is no error, because the value carries its own size. For `abc`, a
  // NUL and `d`, the message gives 12 bytes: five units and the terminator.
  if (std::optional<size_t> nul = FindNul(text)) {
    Warning(field.value, "nul-in-text",
            "the text holds a NUL character " + After(text, *nul) + ": readers of the string stop there, though all " +
                std::to_string((text.size() + 1) * 2) + " bytes are handed out");
  }
  attribute->value = Utf16LeBytes(text, true);
  attribute->valueIsText = true;
  return true;
}

// Takes a list of numbers or one text of hex digits: [0x12, 0x34] and `12 34` give the same two
// bytes. A lone 1234 is also read as hex pairs, not as a number. After false, attribute->value can
// hold the good bytes of a list that had a bad one.
bool Parser::ReadBytesValue(const Field &field, AttributeEntry *attribute) {
  const YamlNodePtr &value = field.value;
  // Too long a list is refused before its items are read, so it gives one error instead of one for
  // each bad item as well.
  if (value->IsSequence() && value->size() > kMaxUint16) {
    Error(value, "length", "the value has " + std::to_string(value->size()) + " bytes; ValueSize holds at most 65535");
    return false;
  }
  if (value->IsSequence()) {
    bool ok = true;
    for (const YamlNodePtr &item : value->items) {
      uint64_t number = 0;
      if (!item->IsScalar() || !ParseNumber(item->Scalar(), &number) || number > 0xFF) {
        Error(item, "bytes",
              "a byte must be a number from 0 to 0xFF" +
                  (item->IsScalar() ? ", not " + Quoted(item->Scalar()) : std::string()));
        // The loop goes on, so that each bad byte of the list is reported at its own place.
        ok = false;
        continue;
      }
      WarnIfOctalLooking(item, "the byte");
      attribute->value.push_back(static_cast<uint8_t>(number));
    }
    if (!ok) {
      return false;
    }
  } else if (value->IsScalar()) {
    // A hex string: pairs of hex digits, blanks allowed between the pairs.
    const std::string &hex = value->Scalar();
    std::string digits;
    for (size_t i = 0; i < hex.size(); ++i) {
      const char c = hex[i];
      if (c == ' ' || c == '\t') {
        // An odd number of digits so far means that a pair is open: `12 34` passes, while `1 234`
        // is refused at character 2. Blanks at the start or several in a row do no harm.
        if (digits.size() % 2 != 0) {
          Error(value, "bytes",
                "`bytes` text must be pairs of hex digits; a blank splits the pair at character " +
                    std::to_string(i + 1));
          return false;
        }
        continue;
      }
      if (!std::isxdigit(static_cast<unsigned char>(c))) {
        Error(value, "bytes",
              "`bytes` text must be pairs of hex digits, not " + Quoted(std::string(1, c)) + " at character " +
                  std::to_string(i + 1));
        return false;
      }
      digits += c;
    }
    if (digits.size() % 2 != 0) {
      Error(value, "bytes", "`bytes` text must be pairs of hex digits; it has an odd number of digits");
      return false;
    }
    // The digits are checked and even in number, so each substr has two of them and stoul can
    // neither throw nor exceed 0xFF.
    for (size_t i = 0; i < digits.size(); i += 2) {
      attribute->value.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
  } else {
    Error(value->IsNull() ? field.key : value, "bytes",
          "`bytes` must be a list of numbers or a text of hex digits (write `bytes: []` for no bytes)");
    return false;
  }

  // A list was measured before its items were read; this catches a text, whose size is known only
  // once its blanks are gone. 131072 digits make 65536 bytes and are refused.
  if (attribute->value.size() > kMaxUint16) {
    Error(value, "length",
          "the value has " + std::to_string(attribute->value.size()) + " bytes; ValueSize holds at most 65535");
    return false;
  }
  // Reached by an empty list and by a text of blanks alone; both are accepted with a warning.
  if (attribute->value.empty()) {
    Warning(value, "empty-value",
            "the value has no bytes: the driver asks the pool for a buffer of 0 bytes, and the firmware's pool "
            "decides whether the lookup succeeds");
  }
  return true;
}

}  // namespace

// The findings stay in the caller's sink, and `diagnostics` of the result is not filled here. A
// read error on the file is for the caller to test, as LoadTable does with ferror.
ParsedTable ParseTable(FILE *file, FindingSink &findings) {
  YamlReader reader(file);
  return Parser(findings).Run(reader);
}

// The sink is local and has the default policy, so its findings must be moved into the result
// before it goes out of scope.
ParsedTable ParseTable(const std::string &yamlText) {
  YamlReader reader(yamlText);
  FindingSink findings;
  ParsedTable parsed = Parser(findings).Run(reader);
  parsed.diagnostics = findings.TakeFindings();
  return parsed;
}

// Braces are accepted only as a pair around exactly 36 characters, hence 38. *guid is written
// after the whole text has passed, so a failure leaves it unchanged.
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
  // Offsets count in the 32 digits left without hyphens. 00112233-4455-6677-8899-AABBCCDDEEFF
  // gives Data1 0x00112233, Data2 0x4455, Data3 0x6677, and Data4 the bytes 0x88, 0x99 and so on
  // from offset 16.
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
  if (digits.empty()) {
    return false;
  }
  for (char c : digits) {
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)))) {
      return false;
    }
  }
  // Leading zeros change nothing: 0x00000000000000002 is 2.
  const size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  const std::string significant = digits.substr(first);
  if (significant.size() > (hex ? 16u : 20u)) {
    return false;
  }
  try {
    *value = std::stoull(significant, nullptr, hex ? 16 : 10);
  } catch (const std::out_of_range &) {
    return false;
  }
  return true;
}

}  // namespace zelk::defaults
