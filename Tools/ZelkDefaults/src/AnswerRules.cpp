/** @file
  The rule behind each answer of the driver, and the check against it.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "AnswerRules.h"

#include <algorithm>
#include <cctype>

#include "DriverLoader.h"
#include "FindingOutput.h"
#include "Utf16Text.h"

namespace zelk::defaults {
namespace {

// The driver's product override: on the products of its list
// kOverriddenName is this value, whatever the table says.
const std::u16string kOverrideValue = u"Enabled";

// The driver reads list entries and compares product names over at most 32
// characters.
constexpr size_t kProductNameBound = 32;

// The order of the tests is the rule: the override outranks the version check, and the version
// check outranks the table search. `location` is set only together with Source::Table, and the
// functions below dereference it on that condition alone.
ExpectedAnswer Expect(const DefaultTable &table, const NameSources &sources, const std::u16string &name,
                      const PlatformIdentity &platform) {
  ExpectedAnswer expected;
  if (name == kOverriddenName && platform.productName && IsListedProduct(*platform.productName)) {
    expected.source = ExpectedAnswer::Source::Override;
    // The expected bytes include the terminator: seven characters and the terminator, two bytes
    // each, make 16.
    expected.value = Utf16LeBytes(kOverrideValue, true);
    return expected;
  }
  if (table.version != PLATFORM_DEFAULT_TABLE_VERSION) {
    expected.source = ExpectedAnswer::Source::IncompatibleVersion;
    return expected;
  }
  expected.location = sources.For(platform.skuId);
  if (expected.location) {
    expected.source = ExpectedAnswer::Source::Table;
    expected.value = table.skuTables[expected.location->skuTable].attributes[expected.location->attribute].value;
  }
  // With no location found, `source` keeps its default, NotFound.
  return expected;
}

// rfind with position 0 can match only at the start, so a long message is not scanned for the
// prefix.
bool StartsWith(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

// Where the driver's own trace says the answer came from: the SKU table
// whose "SKU Table for Match" line was the last before "Found", and whether
// the override's own line was printed. Each is a whole message of the
// driver's, recognised by how the message begins and ends: a value, name or
// product name that the driver quotes always sits inside another message.
// The messages may be format strings (DriverSession::SetTraceFormatting),
// which begin as the formatted messages do.
// Empty when the driver does not trace (release build).
struct TracedSource {
  // Set by any message at all; while it is false, Disagreement skips every check against the
  // trace.
  bool traced = false;
  bool overridden = false;
  // Counts the SKU tables that were registered for the question, which need not be the whole
  // table's index; QuestionTable::WholeTableIndex translates it.
  std::optional<size_t> skuTable;
};

bool EndsWith(const std::string &text, const std::string &suffix) {
  // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
  // than the suffix.
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The override's message as the driver formats it, "\n<function>():
// Overriding Default set to Enabled\n\n" (the function's name being a C
// identifier), or its format string, which a session that does not format
// records instead.
bool IsOverrideMessage(const std::string &message) {
  if (message == "\n%a(): Overriding Default set to %s\n\n") {
    return true;
  }
  const std::string tail = "(): Overriding Default set to " + Utf16ToUtf8(kOverrideValue) + "\n\n";
  // The 2 stands for the leading newline and at least one character of the function's name.
  // Without it an empty name would pass, since all_of is true for an empty range.
  if (message.size() < 2 + tail.size() || message[0] != '\n' || !EndsWith(message, tail)) {
    return false;
  }
  const std::string function = message.substr(1, message.size() - 1 - tail.size());
  // Requiring identifier characters rejects a longer message that merely ends with the same words,
  // because a space or a quote before them fails here. The cast keeps bytes from 0x80 up from
  // reaching isalnum as negative values.
  return std::all_of(function.begin(), function.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Each "SKU Table for Match" line is one more table tried, so the count less one is the index of
// the table being searched when "Found" appears. Two such lines and then "Found" give index 1. A
// "Found" before any such line is ignored, and the last one that counts wins.
TracedSource ReadTrace(const std::vector<std::string> &traces) {
  TracedSource source;
  size_t skuTableLines = 0;
  for (const std::string &line : traces) {
    source.traced = true;
    if (IsOverrideMessage(line)) {
      source.overridden = true;
    } else if (StartsWith(line, "SKU Table for Match ")) {
      ++skuTableLines;
    } else if (StartsWith(line, "Found ") && skuTableLines > 0) {
      source.skuTable = skuTableLines - 1;
    }
  }
  return source;
}

// Returns the first mismatch only, going from the override to the status, then the value, then the
// trace. An empty string means that all the checks passed.
std::string Disagreement(const ExpectedAnswer &expected, const DriverAnswer &answer, bool driverOverrode,
                         const TracedSource &traced, const QuestionTable &asked) {
  using Source = ExpectedAnswer::Source;
  if (driverOverrode != (expected.source == Source::Override)) {
    return driverOverrode ? "the driver answered from its product override, but the product is not on its list"
                          : "the product is on the driver's override list, but the driver did not override";
  }
  // Only a table can give an empty value here, so the allowance for a refused allocation below
  // does not extend to the override.
  const bool emptyValue = expected.source == Source::Table && expected.value.empty();
  switch (expected.source) {
    case Source::Override:
    case Source::Table:
      // A zero-byte value is a zero-byte pool allocation: the pool may refuse.
      if (answer.status != EFI_SUCCESS && !(emptyValue && answer.status == EFI_OUT_OF_RESOURCES)) {
        return "the table holds the value, but the driver answered " + StatusText(answer.status);
      }
      // Bytes are compared only after success; a refused allocation has delivered none.
      if (answer.status == EFI_SUCCESS && answer.value != expected.value) {
        return "the driver's value differs from the table's";
      }
      break;
    case Source::IncompatibleVersion:
      if (answer.status != EFI_INCOMPATIBLE_VERSION) {
        return "the table's version is not 1, but the driver answered " + StatusText(answer.status);
      }
      break;
    case Source::NotFound:
      if (answer.status != EFI_NOT_FOUND) {
        return "no SKU table holds the name, but the driver answered " + StatusText(answer.status);
      }
      break;
  }
  if (traced.traced) {
    if (traced.overridden != (expected.source == Source::Override)) {
      return "the driver's trace and the override list disagree about the override";
    }
    // The trace has to name a table, and the same one as the rule. If whole-table entries 4 and 7
    // were registered, a traced index of 1 means table 7. Failed answers are left out, as the
    // status check has already dealt with them.
    if (answer.status == EFI_SUCCESS && expected.source == Source::Table &&
        (!traced.skuTable || asked.WholeTableIndex(*traced.skuTable) != expected.location->skuTable)) {
      return "the driver's trace names another SKU table";
    }
  }
  return "";
}

}  // namespace

bool SetProductName(const std::optional<std::string> &utf8, PlatformIdentity *platform, std::ostream &err) {
  // A missing option is a success that leaves the platform's product name as it was.
  if (!utf8) {
    return true;
  }
  Utf16Conversion product = Utf8ToUtf16(*utf8);
  if (product.invalidByte) {
    err << "error: --product is not UTF-8\n";
    return false;
  }
  platform->productName = product.text;
  return true;
}

bool AskOverride(DriverSession &session, const EFI_GUID &nameSpace, const std::u16string &name) {
  // The name is compared first, so for other names the driver is not asked again and the session
  // is left as it is.
  return name == kOverriddenName && session.AnswersWithoutTable(nameSpace, name);
}

// Both sides are cut to the bound before an exact, case-sensitive comparison. A product of 40
// characters therefore matches an entry that agrees with its first 32.
bool IsListedProduct(const std::u16string &product) {
  const std::u16string bounded = product.substr(0, kProductNameBound);
  const CHAR16 *const *overrides = zelk::host::DriverProductOverrideList();
  // The list ends at an empty string, not at a null pointer, so each entry up to that end must
  // point to a string.
  for (size_t index = 0; overrides[index][0] != 0; ++index) {
    std::u16string entry;
    for (const CHAR16 *unit = overrides[index]; *unit != 0 && entry.size() < kProductNameBound; ++unit) {
      entry += static_cast<char16_t>(*unit);
    }
    if (entry == bounded) {
      return true;
    }
  }
  return false;
}

// The earlier table wins, whichever its match type: with the first `all` table at 3 and the SKU's
// `only` table at 1, table 1 answers; with the two swapped, the `all` table does.
std::optional<AttributeLocation> NameSources::For(uint16_t skuId) const {
  std::optional<AttributeLocation> answer = firstAll;
  const AttributeLocation *only = OnlyFor(skuId);
  if (only != nullptr && (!answer || only->skuTable < answer->skuTable)) {
    answer = *only;
  }
  return answer;
}

// The binary search needs the order that Finish establishes. The pointer refers into `firstOnly`,
// so a later Add or Finish may invalidate it.
const AttributeLocation *NameSources::OnlyFor(uint16_t skuId) const {
  auto only = std::lower_bound(firstOnly.begin(), firstOnly.end(), skuId,
                               [](const auto &entry, uint16_t sku) { return entry.first < sku; });
  // lower_bound may stop at a higher SKU: with entries for 2 and 5, a search for 3 lands on 5,
  // which the equality test turns away.
  return only != firstOnly.end() && only->first == skuId ? &only->second : nullptr;
}

void NameSources::Finish() {
  // Stable: of the tables of one SKU, the first in table order stays.
  std::stable_sort(firstOnly.begin(), firstOnly.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  // unique compares neighbours only, so it depends on the sort above. SKU 5 in table 1, SKU 2 in
  // table 3 and SKU 5 in table 4 become SKU 2 in table 3 and SKU 5 in table 1.
  firstOnly.erase(
      std::unique(firstOnly.begin(), firstOnly.end(), [](const auto &a, const auto &b) { return a.first == b.first; }),
      firstOnly.end());
}

// A later `all` table changes nothing once `firstAll` is set, and other match types are ignored.
// `firstOnly` may hold several entries for one SKU until Finish drops them.
void NameSources::Add(const SkuTableEntry &skuTable, AttributeLocation location) {
  if (skuTable.matchType == SKU_MATCH_ALL && !firstAll) {
    firstAll = location;
  } else if (skuTable.matchType == SKU_MATCH_ONLY) {
    firstOnly.emplace_back(skuTable.skuId, location);
  }
}

NameSources FindSources(const DefaultTable &table, const EFI_GUID &nameSpace, const std::u16string &name) {
  NameSources sources;
  for (size_t index = 0; index < table.skuTables.size(); ++index) {
    const SkuTableEntry &skuTable = table.skuTables[index];
    if (!SameGuid(skuTable.nameSpace, nameSpace)) {
      continue;
    }
    for (size_t position = 0; position < skuTable.attributes.size(); ++position) {
      if (skuTable.attributes[position].name == name) {
        sources.Add(skuTable, AttributeLocation{index, position});
        // Only the first attribute of that name in a table counts; a duplicate further down is not
        // recorded.
        break;
      }
    }
  }
  sources.Finish();
  return sources;
}

// The registered records point into the table of `memory` instead of copying its attributes, so
// `memory` must outlive this object. Copying is disabled because `table_` may point to this
// object's own `view_`.
QuestionTable::QuestionTable(const InMemoryTable &memory, const NameSources &sources, uint16_t skuId, bool wholeTable)
    : whole_(wholeTable), table_(memory.Table()) {
  if (wholeTable) {
    return;
  }
  std::vector<AttributeLocation> candidates;
  if (sources.firstAll) {
    candidates.push_back(*sources.firstAll);
  }
  if (const AttributeLocation *only = sources.OnlyFor(skuId)) {
    candidates.push_back(*only);
  }
  // Restores table order, since the `all` candidate was pushed first wherever it stands. In the
  // wrong order the driver could answer from the later table.
  std::sort(candidates.begin(), candidates.end(),
            [](const AttributeLocation &a, const AttributeLocation &b) { return a.skuTable < b.skuTable; });
  for (const AttributeLocation &location : candidates) {
    PLATFORM_DEFAULT_SKU_TABLE record = memory.SkuTable(location.skuTable);
    // Only this copy of the record changes. For attribute 3 of 10 it starts at that attribute and
    // counts 7, so the name sought comes first.
    record.Attributes += location.attribute;
    record.AttributeCount = static_cast<UINT16>(record.AttributeCount - location.attribute);
    records_.push_back(record);
    indices_.push_back(location.skuTable);
  }
  // The version is carried over even when no table is a candidate, so the driver can still refuse
  // an incompatible one.
  view_.Version = memory.Table()->Version;
  view_.SkuTableCount = static_cast<UINT16>(records_.size());
  // The address is taken after the last push_back, because a growing vector moves its records.
  view_.SkuTables = records_.empty() ? nullptr : records_.data();
  table_ = &view_;
}

CheckedAnswer CheckAnswer(const DefaultTable &table, const NameSources &sources, const QuestionTable &asked,
                          const PlatformIdentity &platform, const std::u16string &name, DriverAnswer answer,
                          bool driverOverrode, const std::vector<std::string> &traces) {
  CheckedAnswer checked;
  checked.expected = Expect(table, sources, name, platform);
  checked.answer = std::move(answer);
  // `answer` has been moved from by now, so the comparison must read `checked.answer`.
  checked.disagreement = Disagreement(checked.expected, checked.answer, driverOverrode, ReadTrace(traces), asked);
  return checked;
}

std::string DescribeValue(const std::vector<uint8_t> &value) {
  std::string text = std::to_string(value.size()) + (value.size() == 1 ? " byte" : " bytes");
  if (value.empty()) {
    return text;
  }
  if (std::optional<std::u16string> string = ValueAsUtf16String(value)) {
    return text + ": " + QuoteUtf16(*string);
  }
  return text + ": " + HexBytes(value);
}

std::string DescribeAnswer(const DefaultTable &table, const CheckedAnswer &checked, const PlatformIdentity &platform) {
  const ExpectedAnswer &expected = checked.expected;
  const DriverAnswer &answer = checked.answer;
  std::string line = StatusText(answer.status);
  if (answer.status == EFI_SUCCESS) {
    line += ", " + DescribeValue(answer.value);
  }
  if (expected.source == ExpectedAnswer::Source::Override) {
    // Expect chooses Override only when a product name is present, so the dereference holds.
    line += ", from the product override (" + QuoteUtf16(*platform.productName) + " is on the driver's list)";
  } else if (expected.source == ExpectedAnswer::Source::Table) {
    const size_t index = expected.location->skuTable;
    // Among answers without a disagreement, a failed status with a table source can only be a
    // refused allocation for an empty value. The wording relies on that.
    line += answer.status == EFI_SUCCESS ? ", from " : ", for the 0-byte value of ";
    line += "SKU table " + std::to_string(index) + " (" + DescribeMatch(table.skuTables[index]) +
            "), attribute on line " +
            std::to_string(table.skuTables[index].attributes[expected.location->attribute].start.line);
  }
  return line;
}

std::string AnswerJsonMembers(const DefaultTable &table, const CheckedAnswer &checked) {
  const DriverAnswer &answer = checked.answer;
  const ExpectedAnswer &expected = checked.expected;
  std::string json = "\"status\": " + JsonString(StatusText(answer.status));
  // A failed answer has neither "size" nor "value"; "size" counts bytes, not characters.
  if (answer.status == EFI_SUCCESS) {
    json += ", \"size\": " + std::to_string(answer.value.size()) + ", \"value\": ";
    if (std::optional<std::u16string> text = ValueAsUtf16String(answer.value)) {
      json += "{\"text\": " + JsonString(Utf16ToUtf8(*text)) + "}";
    } else {
      json += "{\"hex\": " + JsonString(HexBytes(answer.value)) + "}";
    }
  }
  json += ", \"source\": ";
  if (expected.source == ExpectedAnswer::Source::Override) {
    json += "{\"kind\": \"override\"}";
  } else if (expected.source == ExpectedAnswer::Source::Table) {
    const SkuTableEntry &skuTable = table.skuTables[expected.location->skuTable];
    json += "{\"kind\": \"sku-table\", \"skuTable\": " + std::to_string(expected.location->skuTable) +
            ", \"match\": " + JsonString(DescribeMatch(skuTable)) +
            ", \"line\": " + std::to_string(skuTable.attributes[expected.location->attribute].start.line) + "}";
  } else {
    // Covers both an incompatible version and a name not found; "status" tells them apart.
    json += "{\"kind\": \"none\"}";
  }
  return json;
}

}  // namespace zelk::defaults
