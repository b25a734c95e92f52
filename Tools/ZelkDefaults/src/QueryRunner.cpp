// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "QueryRunner.h"

extern "C" {
#include "ZelkPlatformAttributeDefaultsDxe.h"
}

#include <set>

#include "DriverSession.h"
#include "InMemoryTable.h"
#include "TableChecker.h"
#include "TableParser.h"
#include "Utf16Text.h"

namespace zelk::defaults {
namespace {

// The driver's product override: on the products of its list this attribute
// is this value, whatever the table says.
const std::u16string kOverriddenName = u"CECriticalSEL";
const std::u16string kOverrideValue = u"Enabled";

// The driver reads list entries and compares product names over at most 32
// characters.
constexpr size_t kProductNameBound = 32;

bool IsListedProduct(const std::u16string &product) {
  const std::u16string bounded = product.substr(0, kProductNameBound);
  for (size_t index = 0; mProductOverrideList[index][0] != 0; ++index) {
    std::u16string entry;
    for (const CHAR16 *unit = mProductOverrideList[index]; *unit != 0 && entry.size() < kProductNameBound; ++unit) {
      entry += static_cast<char16_t>(*unit);
    }
    if (entry == bounded) {
      return true;
    }
  }
  return false;
}

// What the table and the override say the driver must answer.
struct ExpectedAnswer {
  enum class Source { Override, Table, IncompatibleVersion, NotFound } source = Source::NotFound;
  std::optional<AttributeLocation> location;
  std::vector<uint8_t> value;
};

ExpectedAnswer Expect(const DefaultTable &table, const EFI_GUID &nameSpace, const std::u16string &name,
                      const PlatformIdentity &platform) {
  ExpectedAnswer expected;
  if (name == kOverriddenName && platform.productName && IsListedProduct(*platform.productName)) {
    expected.source = ExpectedAnswer::Source::Override;
    expected.value = Utf16LeBytes(kOverrideValue, true);
    return expected;
  }
  if (table.version != PLATFORM_DEFAULT_TABLE_VERSION) {
    expected.source = ExpectedAnswer::Source::IncompatibleVersion;
    return expected;
  }
  expected.location = FindAnsweringAttribute(table, nameSpace, name, platform.skuId);
  if (expected.location) {
    expected.source = ExpectedAnswer::Source::Table;
    expected.value = table.skuTables[expected.location->skuTable].attributes[expected.location->attribute].value;
  }
  return expected;
}

bool StartsWith(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

// Where the driver's own trace says the answer came from: the override line,
// or the SKU table whose "SKU Table for Match" line was the last before
// "Found". Empty when the driver does not trace (release build).
struct TracedSource {
  bool traced = false;
  bool overridden = false;
  std::optional<size_t> skuTable;
};

TracedSource ReadTrace(const std::vector<std::string> &traces) {
  TracedSource source;
  size_t skuTableLines = 0;
  for (const std::string &line : traces) {
    source.traced = true;
    if (line.find("Overriding Default set to") != std::string::npos) {
      source.overridden = true;
    } else if (StartsWith(line, "SKU Table for Match ")) {
      ++skuTableLines;
    } else if (StartsWith(line, "Found ") && skuTableLines > 0) {
      source.skuTable = skuTableLines - 1;
    }
  }
  return source;
}

// Empty when the driver's answer and trace agree with the expectation.
std::string Disagreement(const ExpectedAnswer &expected, const DriverAnswer &answer, const TracedSource &traced) {
  using Source = ExpectedAnswer::Source;
  const bool emptyValue = expected.source == Source::Table && expected.value.empty();
  switch (expected.source) {
    case Source::Override:
    case Source::Table:
      // A zero-byte value is a zero-byte pool allocation: the pool may refuse.
      if (answer.status != EFI_SUCCESS && !(emptyValue && answer.status == EFI_OUT_OF_RESOURCES)) {
        return "the table holds the value, but the driver answered " + StatusText(answer.status);
      }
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
    if (answer.status == EFI_SUCCESS && expected.source == Source::Table &&
        traced.skuTable != expected.location->skuTable) {
      return "the driver's trace names another SKU table";
    }
  }
  return "";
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

std::string DescribeAnswer(const DefaultTable &table, const ExpectedAnswer &expected, const DriverAnswer &answer,
                           const PlatformIdentity &platform) {
  std::string line = StatusText(answer.status);
  if (answer.status == EFI_SUCCESS) {
    line += ", " + DescribeValue(answer.value);
  }
  if (expected.source == ExpectedAnswer::Source::Override) {
    line += ", from the product override (" + QuoteUtf16(*platform.productName) + " is on the driver's list)";
  } else if (expected.source == ExpectedAnswer::Source::Table) {
    const size_t index = expected.location->skuTable;
    line += answer.status == EFI_SUCCESS ? ", from " : ", for the 0-byte value of ";
    line += "SKU table " + std::to_string(index) + " (" + DescribeMatch(table.skuTables[index]) +
            "), attribute on line " +
            std::to_string(table.skuTables[index].attributes[expected.location->attribute].position.line);
  }
  return line;
}

}  // namespace

std::vector<uint16_t> SkusToAsk(const DefaultTable &table) {
  std::set<uint16_t> named;
  for (const SkuTableEntry &skuTable : table.skuTables) {
    if (skuTable.matchType == SKU_MATCH_ONLY) {
      named.insert(skuTable.skuId);
    }
  }
  std::vector<uint16_t> skus(named.begin(), named.end());
  for (uint32_t candidate = 0; candidate <= 0xFFFF; ++candidate) {
    if (named.count(static_cast<uint16_t>(candidate)) == 0) {
      skus.push_back(static_cast<uint16_t>(candidate));
      break;
    }
  }
  return skus;
}

int RunQuery(const QueryOptions &options, std::ostream &out, std::ostream &err) {
  LoadedTable loaded = LoadTable(options.file);
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    err << FormatDiagnostic(options.file, diagnostic) << "\n";
  }
  if (loaded.errors > 0) {
    return kExitUnusable;
  }

  EFI_GUID nameSpace{};
  if (!ParseGuid(options.nameSpace, &nameSpace)) {
    err << "error: --namespace must be a GUID such as 5B1E6C0A-2F3D-4E8B-9A71-0C4D2E6F8A13, not `" << options.nameSpace
        << "`\n";
    return kExitUnusable;
  }
  Utf16Conversion name = Utf8ToUtf16(options.name);
  if (name.invalidByte) {
    err << "error: --name is not UTF-8\n";
    return kExitUnusable;
  }
  PlatformIdentity platform;
  if (options.product) {
    Utf16Conversion product = Utf8ToUtf16(*options.product);
    if (product.invalidByte) {
      err << "error: --product is not UTF-8\n";
      return kExitUnusable;
    }
    platform.productName = product.text;
  }

  std::vector<uint16_t> skus = options.allSkus ? SkusToAsk(loaded.table) : std::vector<uint16_t>{*options.skuId};
  const std::set<uint16_t> named(skus.begin(), options.allSkus ? skus.end() - 1 : skus.end());

  InMemoryTable memory(loaded.table);
  DriverSession session;
  bool allFound = true;
  for (uint16_t skuId : skus) {
    platform.skuId = skuId;
    DriverAnswer answer = AskFreshBoot(session, memory.Table(), platform, nameSpace, name.text);
    std::vector<std::string> traces = session.Traces();
    if (options.trace && traces.empty()) {
      err << "note: this build of the driver does not trace (release configuration)\n";
    }
    if (options.trace) {
      for (const std::string &trace : traces) {
        out << trace;
      }
    }
    if (!answer.lookupProtocolFound) {
      err << "error: the simulated boot for SKU " << SkuText(skuId) << " failed: " << StatusText(answer.status) << "\n";
      return kExitFindings;
    }

    ExpectedAnswer expected = Expect(loaded.table, nameSpace, name.text, platform);
    std::string disagreement = Disagreement(expected, answer, ReadTrace(traces));
    if (!disagreement.empty()) {
      err << "error: SKU " << SkuText(skuId) << ": " << disagreement << "; the tool cannot say which rule answered\n";
      return kExitFindings;
    }

    out << "SKU " << SkuText(skuId) << (named.count(skuId) == 0 && options.allSkus ? " (named by no SKU table)" : "")
        << ": " << DescribeAnswer(loaded.table, expected, answer, platform) << "\n";
    allFound = allFound && answer.status == EFI_SUCCESS;
  }
  return allFound ? kExitSuccess : kExitFindings;
}

}  // namespace zelk::defaults
