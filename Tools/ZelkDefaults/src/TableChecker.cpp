// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "TableChecker.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "TableParser.h"
#include "Utf16Text.h"

namespace zelk::defaults {
namespace {

bool IsUsable(const SkuTableEntry &skuTable) {
  return skuTable.matchType == SKU_MATCH_ALL || skuTable.matchType == SKU_MATCH_ONLY;
}

std::string GuidKey(const EFI_GUID &guid) { return std::string(reinterpret_cast<const char *>(&guid), sizeof(guid)); }

// One pass in search order. For every namespace and name the checker keeps
// the first SKU table that answers it for all SKUs, and for each SKU the
// first `only` table; an attribute that one of those precedes is never
// reached.
class Checker {
 public:
  Checker(const DefaultTable &table, const std::vector<size_t> &broken) : table_(table) {
    for (size_t index = 0; index < table.skuTables.size(); ++index) {
      checked_.push_back(std::find(broken.begin(), broken.end(), index) == broken.end());
    }
  }

  std::vector<Diagnostic> Run() {
    if (table_.version != PLATFORM_DEFAULT_TABLE_VERSION) {
      Warn(table_.versionPosition, "table version " + std::to_string(table_.version) +
                                       ": the driver reads version 1 only and answers every lookup in this table "
                                       "with EFI_INCOMPATIBLE_VERSION");
    }
    if (table_.skuTables.empty()) {
      Warn(table_.skuTablesPosition, "the table has no SKU tables: every lookup is answered EFI_NOT_FOUND");
    }
    for (size_t index = 0; index < table_.skuTables.size(); ++index) {
      if (checked_[index]) {
        CheckSkuTable(index);
      }
    }
    return std::move(findings_);
  }

 private:
  using NameKey = std::pair<std::string, std::u16string>;
  using SkuNameKey = std::tuple<std::string, std::u16string, uint16_t>;

  void Warn(SourcePosition position, std::string message) {
    findings_.push_back({Severity::Warning, position, std::move(message)});
  }

  std::string Reference(size_t index) const {
    const SkuTableEntry &skuTable = table_.skuTables[index];
    return "SKU table " + std::to_string(index) + " (" + DescribeMatch(skuTable) + ", line " +
           std::to_string(skuTable.position.line) + ")";
  }

  void CheckSkuTable(size_t index) {
    const SkuTableEntry &skuTable = table_.skuTables[index];
    if (!IsUsable(skuTable)) {
      Warn(skuTable.position, "SKU table " + std::to_string(index) + " has MatchType " +
                                  std::to_string(skuTable.matchType) +
                                  ", which is neither `only` (1) nor `all` (2): the driver never applies it, so "
                                  "none of its attributes is ever answered");
      return;
    }
    if (skuTable.attributes.empty()) {
      Warn(skuTable.position, "SKU table " + std::to_string(index) + " (" + DescribeMatch(skuTable) +
                                  ") has no attributes: it never answers a lookup");
      return;
    }

    const std::string nameSpace = GuidKey(skuTable.nameSpace);
    std::map<std::u16string, size_t> firstInThisTable;
    for (const AttributeEntry &attribute : skuTable.attributes) {
      const std::string subject = "attribute " + QuoteUtf16(attribute.name) + " is never answered: ";
      auto [earlier, isFirst] = firstInThisTable.emplace(attribute.name, attribute.position.line);
      if (!isFirst) {
        Warn(attribute.position, subject + "an earlier attribute of this SKU table (line " +
                                     std::to_string(earlier->second) + ") has the same name");
        continue;
      }

      auto all = firstAll_.find({nameSpace, attribute.name});
      if (skuTable.matchType == SKU_MATCH_ALL) {
        // `only` tables before an `all` table refine it for their SKU: that
        // is the intended layout, and they cannot take all 65536 SKUs.
        if (all != firstAll_.end()) {
          Warn(attribute.position, subject + Reference(all->second) + " answers it first for every SKU");
        }
        continue;
      }
      auto only = firstOnly_.find({nameSpace, attribute.name, skuTable.skuId});
      std::optional<size_t> first;
      if (all != firstAll_.end()) {
        first = all->second;
      }
      if (only != firstOnly_.end() && (!first || only->second < *first)) {
        first = only->second;
      }
      if (first) {
        Warn(attribute.position, subject + "for SKU " + SkuText(skuTable.skuId) + ", the only SKU this table serves, " +
                                     Reference(*first) + " answers it first");
      }
    }

    for (const auto &[name, line] : firstInThisTable) {
      if (skuTable.matchType == SKU_MATCH_ALL) {
        firstAll_.emplace(NameKey{nameSpace, name}, index);
      } else {
        firstOnly_.emplace(SkuNameKey{nameSpace, name, skuTable.skuId}, index);
      }
    }
  }

  const DefaultTable &table_;
  std::vector<bool> checked_;
  std::map<NameKey, size_t> firstAll_;
  std::map<SkuNameKey, size_t> firstOnly_;
  std::vector<Diagnostic> findings_;
};

}  // namespace

std::vector<Diagnostic> CheckTable(const DefaultTable &table, const std::vector<size_t> &brokenSkuTables) {
  return Checker(table, brokenSkuTables).Run();
}

std::optional<AttributeLocation> FindAnsweringAttribute(const DefaultTable &table, const EFI_GUID &nameSpace,
                                                        const std::u16string &name, uint16_t skuId) {
  for (size_t index = 0; index < table.skuTables.size(); ++index) {
    const SkuTableEntry &skuTable = table.skuTables[index];
    const bool applies =
        skuTable.matchType == SKU_MATCH_ALL || (skuTable.matchType == SKU_MATCH_ONLY && skuTable.skuId == skuId);
    if (!applies || !SameGuid(skuTable.nameSpace, nameSpace)) {
      continue;
    }
    for (size_t position = 0; position < skuTable.attributes.size(); ++position) {
      if (skuTable.attributes[position].name == name) {
        return AttributeLocation{index, position};
      }
    }
  }
  return std::nullopt;
}

LoadedTable LoadTable(const std::string &path) {
  LoadedTable loaded;
  auto unreadable = [&](int error) {
    loaded.diagnostics.push_back({Severity::Error, {}, std::string("cannot read the file: ") + std::strerror(error)});
    loaded.errors = 1;
    return std::move(loaded);
  };
  const bool standardInput = path == kStandardStream;
  FILE *file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return unreadable(errno);
  }
  std::unique_ptr<FILE, int (*)(FILE *)> closer(standardInput ? nullptr : file, std::fclose);
  struct stat status {};
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    return unreadable(EISDIR);
  }
  loaded.readable = true;

  ParsedTable parsed = ParseTable(file);
  if (std::ferror(file)) {
    return unreadable(errno);
  }
  loaded.table = std::move(parsed.table);
  loaded.diagnostics = std::move(parsed.diagnostics);
  if (parsed.skuTablesRead) {
    std::vector<Diagnostic> findings = CheckTable(loaded.table, parsed.brokenSkuTables);
    loaded.diagnostics.insert(loaded.diagnostics.end(), findings.begin(), findings.end());
  }
  std::stable_sort(loaded.diagnostics.begin(), loaded.diagnostics.end(), [](const Diagnostic &a, const Diagnostic &b) {
    return std::make_pair(a.position.line, a.position.column) < std::make_pair(b.position.line, b.position.column);
  });
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    (diagnostic.severity == Severity::Error ? loaded.errors : loaded.warnings) += 1;
  }
  return loaded;
}

std::string FormatDiagnostic(const std::string &fileName, const Diagnostic &diagnostic) {
  std::string text = fileName + ":";
  if (diagnostic.position.line > 0) {
    text += std::to_string(diagnostic.position.line) + ":" + std::to_string(diagnostic.position.column) + ":";
  }
  text += diagnostic.severity == Severity::Error ? " error: " : " warning: ";
  return text + diagnostic.message;
}

int RunCheck(const std::string &path, std::ostream &out) {
  LoadedTable loaded = LoadTable(path);
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    out << FormatDiagnostic(path, diagnostic) << "\n";
  }

  auto count = [](size_t number, const char *what) {
    return std::to_string(number) + " " + what + (number == 1 ? "" : "s");
  };
  if (loaded.errors == 0 && loaded.warnings == 0) {
    size_t attributes = 0;
    for (const SkuTableEntry &skuTable : loaded.table.skuTables) {
      attributes += skuTable.attributes.size();
    }
    out << path << ": no findings (" << count(loaded.table.skuTables.size(), "SKU table") << ", "
        << count(attributes, "attribute") << ")\n";
    return kExitSuccess;
  }
  out << path << ": " << count(loaded.errors, "error") << ", " << count(loaded.warnings, "warning") << "\n";
  return loaded.errors > 0 ? kExitUnusable : kExitFindings;
}

}  // namespace zelk::defaults
