// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "TableChecker.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <unordered_map>

#include "FindingIds.h"
#include "FindingOutput.h"
#include "TableParser.h"
#include "Utf16Text.h"

namespace zelk::defaults {
namespace {

bool IsUsable(const SkuTableEntry &skuTable) {
  return skuTable.matchType == SKU_MATCH_ALL || skuTable.matchType == SKU_MATCH_ONLY;
}

std::string GuidKey(const EFI_GUID &guid) { return std::string(reinterpret_cast<const char *>(&guid), sizeof(guid)); }

// SKU table indices are below 65,536; 32 bits keep the records small.
constexpr uint32_t kNone = UINT32_MAX;

// A name in a namespace (and, for `only` tables, a SKU). The name is a view
// of the table's own text: the checker copies no name.
struct NameKey {
  uint32_t nameSpace;
  uint32_t sku;  // UINT32_MAX when no SKU
  std::u16string_view name;
  bool operator==(const NameKey &other) const {
    return nameSpace == other.nameSpace && sku == other.sku && name == other.name;
  }
};

size_t Mix(size_t hash, size_t value) { return (hash ^ value) * 0x100000001B3ULL; }

struct NameKeyHash {
  size_t operator()(const NameKey &key) const {
    return Mix(Mix(std::hash<std::u16string_view>()(key.name), key.nameSpace), key.sku);
  }
};

// Names as a reader may take them for one another: blanks at either end and
// characters of no width dropped, letters of ASCII and Latin-1 in one case.
std::u16string_view Trimmed(std::u16string_view name) {
  auto blank = [](char16_t unit) { return unit == u' ' || unit == u'\t'; };
  while (!name.empty() && blank(name.front())) {
    name.remove_prefix(1);
  }
  while (!name.empty() && blank(name.back())) {
    name.remove_suffix(1);
  }
  return name;
}

// Characters that take no width: soft hyphen, zero-width space and joiners,
// word joiner, byte order mark. "Turbo" and "Turbo\u200B" look the same.
bool Invisible(char16_t unit) {
  return unit == 0x00AD || (unit >= 0x200B && unit <= 0x200D) || unit == 0x2060 || unit == 0xFEFF;
}

char16_t Folded(char16_t unit) {
  const bool upper = (unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7);
  return upper ? static_cast<char16_t>(unit + 0x20) : unit;
}

struct FoldedNameHash {
  size_t operator()(const NameKey &key) const {
    size_t hash = Mix(0xCBF29CE484222325ULL, key.nameSpace);
    for (char16_t unit : Trimmed(key.name)) {
      if (!Invisible(unit)) {
        hash = Mix(hash, Folded(unit));
      }
    }
    return hash;
  }
};

struct FoldedNameEqual {
  bool operator()(const NameKey &a, const NameKey &b) const {
    const std::u16string_view x = Trimmed(a.name);
    const std::u16string_view y = Trimmed(b.name);
    if (a.nameSpace != b.nameSpace) {
      return false;
    }
    size_t i = 0;
    size_t j = 0;
    for (;; ++i, ++j) {
      while (i < x.size() && Invisible(x[i])) {
        ++i;
      }
      while (j < y.size() && Invisible(y[j])) {
        ++j;
      }
      if (i == x.size() || j == y.size()) {
        return i == x.size() && j == y.size();
      }
      if (Folded(x[i]) != Folded(y[j])) {
        return false;
      }
    }
  }
};

// Where a name was seen: the first `all` table that answers it, and the SKU
// table and line where it was last met, to find duplicates within a table.
struct NameRecord {
  uint32_t firstAll = kNone;
  uint32_t lastTable = kNone;
  int lastLine = 0;
};

// The first spelling of a name in a namespace, among all that differ from it
// only in case or blanks, and the record of that spelling.
struct SpellingRecord {
  const AttributeEntry *first = nullptr;
  NameRecord record;
};

// One pass in search order, one hash lookup per attribute. For every
// namespace and name the checker keeps the first SKU table that answers it
// for all SKUs, and for each SKU the first `only` table; an attribute that
// one of those precedes is never reached.
class Checker {
 public:
  Checker(const DefaultTable &table, const std::vector<size_t> &unchecked, FindingSink &findings)
      : table_(table), findings_(findings) {
    checked_.assign(table.skuTables.size(), true);
    size_t attributes = 0;
    for (const SkuTableEntry &skuTable : table.skuTables) {
      attributes += skuTable.attributes.size();
    }
    spellings_.reserve(attributes);
    firstOnly_.reserve(attributes);
    for (size_t index : unchecked) {
      checked_[index] = false;
    }
  }

  void Run() {
    if (table_.version != PLATFORM_DEFAULT_TABLE_VERSION) {
      Warn(table_.versionPosition, "version-not-1",
           "table version " + std::to_string(table_.version) +
               ": the driver reads version 1 only and answers every lookup in this table "
               "with EFI_INCOMPATIBLE_VERSION");
    }
    if (table_.skuTables.empty()) {
      Warn(table_.skuTablesPosition, "empty-table",
           "the table has no SKU tables: every lookup is answered EFI_NOT_FOUND");
    }
    for (size_t index = 0; index < table_.skuTables.size(); ++index) {
      if (checked_[index]) {
        CheckSkuTable(index);
      }
    }
  }

 private:
  void Warn(SourcePosition position, const char *id, std::string message, FindingScope scope = {}) {
    findings_.Add(Severity::Warning, position, id, std::move(message), scope);
  }

  std::string Reference(size_t index) const {
    const SkuTableEntry &skuTable = table_.skuTables[index];
    return "SKU table " + std::to_string(index) + " (" + DescribeMatch(skuTable) + ", line " +
           std::to_string(skuTable.position.line) + ")";
  }

  uint32_t NamespaceIndex(const EFI_GUID &guid) {
    return namespaces_.emplace(GuidKey(guid), static_cast<uint32_t>(namespaces_.size())).first->second;
  }

  void CheckSkuTable(size_t index) {
    const SkuTableEntry &skuTable = table_.skuTables[index];
    if (!IsUsable(skuTable)) {
      Warn(skuTable.position, "match-type-never-applies",
           "SKU table " + std::to_string(index) + " has MatchType " + std::to_string(skuTable.matchType) +
               ", which is neither `only` (1) nor `all` (2): the driver never applies it, so "
               "none of its attributes is ever answered",
           {skuTable.suppression});
      return;
    }
    if (skuTable.attributes.empty()) {
      Warn(skuTable.position, "empty-sku-table",
           "SKU table " + std::to_string(index) + " (" + DescribeMatch(skuTable) +
               ") has no attributes: it never answers a lookup",
           {skuTable.suppression});
      return;
    }

    const uint32_t nameSpace = NamespaceIndex(skuTable.nameSpace);
    const auto table = static_cast<uint32_t>(index);
    for (const AttributeEntry &attribute : skuTable.attributes) {
      const FindingScope scope{skuTable.suppression, attribute.suppression};
      auto subject = [&]() { return "attribute " + QuoteUtf16(attribute.name) + " is never answered: "; };
      const NameKey key{nameSpace, UINT32_MAX, attribute.name};
      SpellingRecord &spelling = spellings_[key];
      if (spelling.first == nullptr) {
        spelling.first = &attribute;
      }
      NameRecord *found = &spelling.record;
      if (spelling.first != &attribute && spelling.first->name != attribute.name) {
        auto [other, isNew] = otherSpellings_.try_emplace(key);
        if (isNew) {
          Warn(attribute.position, "near-miss-name",
               "attribute " + QuoteUtf16(attribute.name) + " differs from " + QuoteUtf16(spelling.first->name) +
                   " (line " + std::to_string(spelling.first->position.line) +
                   ") only in case, in blanks at its ends or in characters of no width: the driver compares "
                   "names exactly, so a lookup of one never finds the other",
               scope);
        }
        found = &other->second;
      }
      NameRecord &record = *found;
      if (record.lastTable == table) {
        Warn(attribute.position, "shadowed-in-table",
             subject() + "an earlier attribute of this SKU table (line " + std::to_string(record.lastLine) +
                 ") has the same name",
             scope);
        continue;
      }
      record.lastTable = table;
      record.lastLine = attribute.position.line;

      if (skuTable.matchType == SKU_MATCH_ALL) {
        // `only` tables before an `all` table refine it for their SKU: that
        // is the intended layout, and they cannot take all 65536 SKUs.
        if (record.firstAll != kNone) {
          Warn(attribute.position, "shadowed-by-all",
               subject() + Reference(record.firstAll) + " answers it first for every SKU", scope);
        } else {
          record.firstAll = table;
        }
        continue;
      }
      uint32_t &firstOnly = firstOnly_.emplace(NameKey{nameSpace, skuTable.skuId, attribute.name}, kNone).first->second;
      const uint32_t first = std::min(record.firstAll, firstOnly);
      if (first != kNone) {
        Warn(attribute.position, "shadowed-for-sku",
             subject() + "for SKU " + SkuText(skuTable.skuId) + ", the only SKU this table serves, " +
                 Reference(first) + " answers it first",
             scope);
      } else {
        firstOnly = table;
      }
    }
  }

  const DefaultTable &table_;
  std::vector<bool> checked_;
  // The records live as long as the check, so they come from one arena:
  // no allocation header per record, and no freeing one by one.
  std::pmr::monotonic_buffer_resource arena_;
  std::unordered_map<std::string, uint32_t> namespaces_;
  std::pmr::unordered_map<NameKey, SpellingRecord, FoldedNameHash, FoldedNameEqual> spellings_{&arena_};
  std::pmr::unordered_map<NameKey, NameRecord, NameKeyHash> otherSpellings_{&arena_};
  std::pmr::unordered_map<NameKey, uint32_t, NameKeyHash> firstOnly_{&arena_};
  FindingSink &findings_;
};

}  // namespace

void CheckTable(const DefaultTable &table, const std::vector<size_t> &uncheckedSkuTables, FindingSink &findings) {
  Checker(table, uncheckedSkuTables, findings).Run();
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

LoadedTable LoadTable(const std::string &path, const FindingPolicy &policy) {
  LoadedTable loaded;
  auto unreadable = [&](int error) {
    loaded.diagnostics.push_back(
        {Severity::Error, {}, std::string("cannot read the file: ") + std::strerror(error), "file"});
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

  FindingSink findings(policy);
  ParsedTable parsed = ParseTable(file, findings);
  if (std::ferror(file)) {
    return unreadable(errno);
  }
  loaded.table = std::move(parsed.table);
  if (parsed.skuTablesRead) {
    CheckTable(loaded.table, parsed.uncheckedSkuTables, findings);
  }
  loaded.errors = findings.Errors();
  loaded.warnings = findings.Warnings();
  loaded.errorLimitReached = findings.ErrorLimitReached();
  loaded.diagnostics = findings.TakeFindings();
  return loaded;
}

std::string FormatDiagnostic(const std::string &fileName, const Diagnostic &diagnostic) {
  std::string text = fileName + ":";
  if (diagnostic.position.line > 0) {
    text += std::to_string(diagnostic.position.line) + ":" + std::to_string(diagnostic.position.column) + ":";
  }
  text += diagnostic.severity == Severity::Error ? " error: " : " warning: ";
  // A warning names its ID, as compilers name their warning options, so that
  // the reader knows what to suppress (also when --werror made it an error).
  return text + diagnostic.message + (IsWarningId(diagnostic.id) ? " [" + std::string(diagnostic.id) + "]" : "");
}

std::string CountsNote(const LoadedTable &loaded) {
  return loaded.errorLimitReached ? " (past the " + std::to_string(FindingSink::kErrorLimit) +
                                        "th error only errors are counted, and no check across SKU tables runs)"
                                  : "";
}

int RunCheck(const std::string &path, std::ostream &out) { return RunCheck(path, out, {}, {}); }

int RunCheck(const std::string &path, std::ostream &out, const FindingPolicy &policy, const OutputOptions &options) {
  LoadedTable loaded = LoadTable(path, policy);
  const std::string file = DisplayName(path);
  const int status = loaded.errors > 0 ? kExitUnusable : loaded.warnings > 0 ? kExitFindings : kExitSuccess;
  size_t attributes = 0;
  for (const SkuTableEntry &skuTable : loaded.table.skuTables) {
    attributes += skuTable.attributes.size();
  }
  if (options.format == OutputFormat::Sarif) {
    WriteFindingsSarif(path, loaded, options.quiet, out);
    return status;
  }
  if (options.format == OutputFormat::Json) {
    out << "{\n  \"file\": " << JsonString(file) << ",\n  \"errors\": " << loaded.errors
        << ",\n  \"warnings\": " << loaded.warnings
        << ",\n  \"errorLimitReached\": " << (loaded.errorLimitReached ? "true" : "false") << ",\n  \"skuTables\": " << loaded.table.skuTables.size()
        << ",\n  \"attributes\": " << attributes << ",\n  \"findings\": ";
    WriteFindingsJson(file, loaded, options.quiet, out);
    out << "\n}\n";
    return status;
  }

  WriteFindingsText(file, loaded, options.quiet, out);
  auto count = [](size_t number, const char *what) {
    return std::to_string(number) + " " + what + (number == 1 ? "" : "s");
  };
  if (options.quiet) {
    return status;
  }
  const std::string shownFile = TerminalText(file, false);
  if (loaded.errors == 0 && loaded.warnings == 0) {
    out << shownFile << ": no findings (" << count(loaded.table.skuTables.size(), "SKU table") << ", "
        << count(attributes, "attribute") << ")\n";
  } else {
    out << shownFile << ": " << count(loaded.errors, "error") << ", " << count(loaded.warnings, "warning")
        << CountsNote(loaded) << "\n";
  }
  return status;
}

}  // namespace zelk::defaults
