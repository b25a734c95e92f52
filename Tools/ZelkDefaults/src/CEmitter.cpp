// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "CEmitter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "FindingOutput.h"
#include "GeneratedFileCheck.h"
#include "OutputFiles.h"
#include "TableChecker.h"
#include "Utf16Text.h"

namespace zelk::defaults {
namespace {

constexpr const char *kDefaultProviderSymbol = "gZelkPlatformDefaultTable";
constexpr const char *kDefaultHookSymbol = "mBuiltInPlatformDefaultTable";

std::string Format(const char *format, unsigned long long value) {
  char text[32];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

// A quoted text for a // comment: ASCII only, since firmware sources are, and
// ending in a quote, so that no backslash can splice the next line into the
// comment; "??" is broken up so that no trigraph forms.
std::string CommentText(const std::u16string &text) {
  // Long texts are cut: the data below holds them whole.
  constexpr size_t kShown = 60;
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    const char16_t unit = text[i];
    if (unit == u'"' || unit == u'\\') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit == u'?' && i > 0 && text[i - 1] == u'?') {
      out += "\\?";
    } else if (unit >= 0x20 && unit < 0x7F) {
      out += static_cast<char>(unit);
    } else {
      out += Format("\\u%04llX", unit);
    }
  }
  return out + (text.size() > kShown ? "\"..." : "\"");
}

std::string NameOf(const AttributeEntry &attribute) { return CommentText(attribute.name); }

std::string ValueComment(const AttributeEntry &attribute) {
  if (attribute.valueIsText) {
    std::u16string text;
    // Every code unit but the terminator.
    for (size_t i = 0; i + 2 < attribute.value.size(); i += 2) {
      text += static_cast<char16_t>(attribute.value[i] | (attribute.value[i + 1] << 8));
    }
    return CommentText(text);
  }
  return std::to_string(attribute.value.size()) + (attribute.value.size() == 1 ? " byte" : " bytes");
}

// "{ 0x0041, 0x0000 }" or, when long, one row of items per line.
std::string ArrayInitializer(const std::vector<std::string> &items, size_t perLine) {
  if (items.size() <= perLine) {
    std::string line = "{ ";
    for (size_t i = 0; i < items.size(); ++i) {
      line += items[i] + (i + 1 < items.size() ? ", " : " ");
    }
    return line + "}";
  }
  std::string text = "{\n";
  for (size_t i = 0; i < items.size(); ++i) {
    text += (i % perLine == 0 ? "  " : " ") + items[i] + (i + 1 < items.size() ? "," : "");
    if (i % perLine == perLine - 1 || i + 1 == items.size()) {
      text += "\n";
    }
  }
  return text + "}";
}

std::vector<std::string> CodeUnits(const std::vector<uint8_t> &value) {
  std::vector<std::string> units;
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    units.push_back(Format("0x%04llX", value[i] | (value[i + 1] << 8)));
  }
  return units;
}

std::vector<std::string> Bytes(const std::vector<uint8_t> &value) {
  std::vector<std::string> bytes;
  for (uint8_t byte : value) {
    bytes.push_back(Format("0x%02llX", byte));
  }
  return bytes;
}

std::string GuidInitializer(const EFI_GUID &guid) {
  std::string text =
      Format("{ 0x%08llx, ", guid.Data1) + Format("0x%04llx, ", guid.Data2) + Format("0x%04llx, { ", guid.Data3);
  for (size_t i = 0; i < 8; ++i) {
    text += Format("0x%02llx", guid.Data4[i]) + (i < 7 ? ", " : " } }");
  }
  return text;
}

// A stable FILE_GUID per library name: FNV-1a over the name, twice with
// different seeds, marked as a name-derived (version 8) GUID.
std::string FileGuid(const std::string &baseName) {
  uint8_t bytes[16];
  for (int half = 0; half < 2; ++half) {
    uint64_t hash = 0xcbf29ce484222325ULL ^ static_cast<uint64_t>(half);
    for (char c : "zelk-defaults built-in table library " + baseName) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    for (int i = 0; i < 8; ++i) {
      bytes[half * 8 + i] = static_cast<uint8_t>(hash >> (56 - 8 * i));
    }
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x80);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  for (int i = 0; i < 16; ++i) {
    text += Format("%02llx", bytes[i]) + ((i == 3 || i == 5 || i == 7 || i == 9) ? "-" : "");
  }
  return text;
}

class Emitter {
 public:
  Emitter(const DefaultTable &table, const EmitSettings &settings) : table_(table), settings_(settings) {}

  std::string Companion() const { return settings_.hook ? Inf() : Header(); }

  // The source goes out one SKU table at a time: a large table is never
  // held as text.
  void Source(std::ostream &out) {
    // The `@file` block comes first, as EDK II's checks (ECC) want it.
    std::string text = "/** @file\n";
    if (settings_.hook) {
      text += "  The built-in table hook with the default table of " + settings_.tableFileName +
              " linked in:\n  the platform attribute defaults driver publishes both of its protocols at entry.\n";
    } else {
      text += "  The default table of " + settings_.tableFileName + " as constant data, for a provider\n" +
              "  module to register with the platform attribute defaults driver.\n";
    }
    text += "  " + std::to_string(table_.skuTables.size()) + " SKU tables, " + std::to_string(AttributeCount()) +
            " attributes.\n" + HeaderComment("  ", "") + "**/\n\n" + GeneratedLine("//") + "\n#include <Uefi.h>\n";
    text += settings_.hook ? "#include <Library/BuiltInPlatformDefaultTableLib.h>\n\n"
                           : "#include <ZelkPlatformDefaultTable.h>\n\n";
    out << text;
    Namespaces(out);
    for (size_t index = 0; index < table_.skuTables.size(); ++index) {
      out << SkuTableData(index);
    }
    SkuTableRecords(out);
    text.clear();
    if (!settings_.hook) {
      // Declared here too, so that the file compiles on its own.
      text += "extern CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  " + settings_.symbol + ";\n\n";
    }
    text += RootRecord();
    if (settings_.hook) {
      text +=
          "\n/**\n"
          "  Return the default table of " +
          settings_.tableFileName +
          ", which is constant data of this\n"
          "  library and stays valid for the rest of boot services.\n\n"
          "  @param[out] Table  Receives the table.\n\n"
          "  @retval EFI_SUCCESS  *Table points to the table.\n"
          "**/\n"
          "EFI_STATUS\nEFIAPI\nGetBuiltInPlatformDefaultTable (\n"
          "  OUT CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  **Table\n  )\n{\n"
          "  *Table = &" +
          settings_.symbol + ";\n  return EFI_SUCCESS;\n}\n";
    }
    out << text;
  }

 private:
  std::string GeneratedLine(const char *commentLead) const {
    return std::string(commentLead) + " Generated by zelk-defaults emit-c" + (settings_.hook ? " --hook" : "") +
           " from " + settings_.tableFileName + "; do not edit: change the YAML and generate again.\n";
  }

  // The user's header comment, a blank line before it, each line led by
  // `lead` (`blank` for an empty line).
  std::string HeaderComment(const char *lead, const char *blank) const {
    if (settings_.headerComment.empty()) {
      return "";
    }
    std::string text = std::string(blank) + "\n";
    size_t start = 0;
    while (start <= settings_.headerComment.size()) {
      size_t end = settings_.headerComment.find('\n', start);
      end = end == std::string::npos ? settings_.headerComment.size() : end;
      const std::string line = settings_.headerComment.substr(start, end - start);
      text += (line.empty() ? std::string(blank) : lead + line) + "\n";
      start = end + 1;
    }
    return text;
  }

  size_t AttributeCount() const {
    size_t count = 0;
    for (const SkuTableEntry &skuTable : table_.skuTables) {
      count += skuTable.attributes.size();
    }
    return count;
  }

  static std::string GuidKey(const EFI_GUID &guid) {
    return std::string(reinterpret_cast<const char *>(&guid), sizeof(guid));
  }

  // Namespaces in order of first use, each defined once.
  void Namespaces(std::ostream &out) {
    bool first = true;
    for (const SkuTableEntry &skuTable : table_.skuTables) {
      const size_t index = namespaces_.size();
      if (namespaces_.emplace(GuidKey(skuTable.nameSpace), index).second) {
        out << (first ? "//\n// Attribute namespaces.\n//\n" : "") << "STATIC CONST EFI_GUID  mNamespace" << index
            << "Guid = " << GuidInitializer(skuTable.nameSpace) << ";\n";
        first = false;
      }
    }
    out << (first ? "" : "\n");
  }

  std::string NamespaceName(const EFI_GUID &guid) const {
    return "mNamespace" + std::to_string(namespaces_.at(GuidKey(guid))) + "Guid";
  }

  std::string SkuTableData(size_t index) const {
    const SkuTableEntry &skuTable = table_.skuTables[index];
    const std::string prefix = "mSku" + std::to_string(index);
    std::string text = "//\n// SKU table " + std::to_string(index) + ": " + DescribeMatch(skuTable) + ", namespace " +
                       GuidText(skuTable.nameSpace) + ".\n//\n";
    if (skuTable.attributes.empty()) {
      return text + "// No attributes.\n\n";
    }

    std::string records;
    for (size_t i = 0; i < skuTable.attributes.size(); ++i) {
      const AttributeEntry &attribute = skuTable.attributes[i];
      const std::string name = prefix + "Name" + std::to_string(i);
      const std::string value = prefix + "Value" + std::to_string(i);
      text += "// " + NameOf(attribute) + " = " + ValueComment(attribute) + "\n";
      text += "STATIC CONST CHAR16  " + name +
              "[] = " + ArrayInitializer(CodeUnits(Utf16LeBytes(attribute.name, true)), 8) + ";\n";
      if (attribute.valueIsText) {
        text += "STATIC CONST CHAR16  " + value + "[] = " + ArrayInitializer(CodeUnits(attribute.value), 8) + ";\n";
      } else if (attribute.value.empty()) {
        // ValueSize is 0; the byte only gives Value an address.
        text += "STATIC CONST UINT8   " + value + "[1] = { 0x00 };\n";
      } else {
        text += "STATIC CONST UINT8   " + value + "[] = " + ArrayInitializer(Bytes(attribute.value), 12) + ";\n";
      }
      records += "  { " + name + ", " + value + ", " + std::to_string(attribute.value.size()) + " }" +
                 (i + 1 < skuTable.attributes.size() ? "," : "") + "\n";
    }
    return text + "\nSTATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  " + prefix + "Attributes[] = {\n" + records + "};\n\n";
  }

  void SkuTableRecords(std::ostream &out) const {
    if (table_.skuTables.empty()) {
      return;
    }
    out << "STATIC CONST PLATFORM_DEFAULT_SKU_TABLE  mSkuTables[] = {\n";
    for (size_t index = 0; index < table_.skuTables.size(); ++index) {
      const SkuTableEntry &skuTable = table_.skuTables[index];
      std::string matchType = skuTable.matchType == SKU_MATCH_ALL    ? "SKU_MATCH_ALL"
                              : skuTable.matchType == SKU_MATCH_ONLY ? "SKU_MATCH_ONLY"
                                                                     : std::to_string(skuTable.matchType);
      const bool empty = skuTable.attributes.empty();
      out << "  { " + matchType + ", " + Format("0x%04llX", skuTable.skuId) + ", &" +
                 NamespaceName(skuTable.nameSpace) + ", " + std::to_string(skuTable.attributes.size()) + ", " +
                 (empty ? std::string("NULL") : "mSku" + std::to_string(index) + "Attributes") + " }" +
                 (index + 1 < table_.skuTables.size() ? "," : "") + "\n";
    }
    out << "};\n\n";
  }

  std::string RootRecord() const {
    const std::string version = table_.version == PLATFORM_DEFAULT_TABLE_VERSION ? "PLATFORM_DEFAULT_TABLE_VERSION"
                                                                                 : std::to_string(table_.version);
    return std::string(settings_.hook ? "STATIC CONST" : "CONST") + " PLATFORM_DEFAULT_ATTRIBUTE_TABLE  " +
           settings_.symbol + " = {\n  " + version + ",\n  " + std::to_string(table_.skuTables.size()) + ",\n  " +
           (table_.skuTables.empty() ? "NULL" : "mSkuTables") + "\n};\n";
  }

  // `#pragma once`, as current MdePkg headers have it: a guard made from the
  // file's name could be the guard of another header.
  std::string Header() const {
    return "/** @file\n  The default table of " + settings_.tableFileName + ", defined in " +
           CommentSafeName(settings_.sourceFileName) + ".\n" + HeaderComment("  ", "") + "**/\n\n" +
           GeneratedLine("//") + "\n#pragma once\n\n"
           "#include <Uefi.h>\n#include <ZelkPlatformDefaultTable.h>\n\n"
           "///\n/// Register with the platform attribute defaults driver's registration protocol.\n///\n"
           "extern CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  " +
           settings_.symbol + ";\n";
  }

  std::string Inf() const {
    return "## @file\n"
           "#  The built-in table hook with the default table of " +
           settings_.tableFileName +
           " linked into\n"
           "#  the platform attribute defaults driver, which then publishes both of its\n"
           "#  protocols at entry.\n" +
           HeaderComment("#  ", "#") + "##\n\n" + GeneratedLine("#") +
           "\n"
           "[Defines]\n"
           "  INF_VERSION                    = 0x00010017\n"
           "  BASE_NAME                      = " +
           settings_.baseName +
           "\n"
           "  FILE_GUID                      = " +
           FileGuid(settings_.baseName) +
           "\n"
           "  MODULE_TYPE                    = BASE\n"
           "  VERSION_STRING                 = 1.0\n"
           "  LIBRARY_CLASS                  = BuiltInPlatformDefaultTableLib\n\n"
           "[Sources]\n"
           "  " +
           settings_.sourceFileName +
           "\n\n"
           "[Packages]\n"
           "  MdePkg/MdePkg.dec\n"
           "  ZelkPlatformAttributeDefaultsPkg/ZelkPlatformAttributeDefaultsPkg.dec\n";
  }

  const DefaultTable &table_;
  const EmitSettings &settings_;
  std::unordered_map<std::string, size_t> namespaces_;
};

std::string FileNameOf(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StemOf(const std::string &path) {
  const std::string name = FileNameOf(path);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A letter, then letters, digits and underscores; no run of two
// underscores, which C++ reserves anywhere in a name.
bool IsPlainIdentifier(const std::string &name) {
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) {
    return false;
  }
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (!(std::isalnum(c) || c == '_') || (c == '_' && i > 0 && name[i - 1] == '_') || c >= 0x80) {
      return false;
    }
  }
  return true;
}

// Keywords of C11, C++17 and C++20, and the names that compilers predefine
// as macros in their GNU dialects.
const char *const kKeywords[] = {"alignas",
                                 "alignof",
                                 "and",
                                 "and_eq",
                                 "asm",
                                 "auto",
                                 "bitand",
                                 "bitor",
                                 "bool",
                                 "break",
                                 "case",
                                 "catch",
                                 "char",
                                 "char8_t",
                                 "char16_t",
                                 "char32_t",
                                 "class",
                                 "co_await",
                                 "co_return",
                                 "co_yield",
                                 "compl",
                                 "concept",
                                 "const",
                                 "consteval",
                                 "constexpr",
                                 "constinit",
                                 "const_cast",
                                 "continue",
                                 "decltype",
                                 "default",
                                 "delete",
                                 "do",
                                 "double",
                                 "dynamic_cast",
                                 "else",
                                 "enum",
                                 "explicit",
                                 "export",
                                 "extern",
                                 "false",
                                 "float",
                                 "for",
                                 "friend",
                                 "goto",
                                 "if",
                                 "inline",
                                 "int",
                                 "long",
                                 "mutable",
                                 "namespace",
                                 "new",
                                 "noexcept",
                                 "not",
                                 "not_eq",
                                 "nullptr",
                                 "operator",
                                 "or",
                                 "or_eq",
                                 "private",
                                 "protected",
                                 "public",
                                 "register",
                                 "reinterpret_cast",
                                 "requires",
                                 "restrict",
                                 "return",
                                 "short",
                                 "signed",
                                 "sizeof",
                                 "static",
                                 "static_assert",
                                 "static_cast",
                                 "struct",
                                 "switch",
                                 "template",
                                 "this",
                                 "thread_local",
                                 "throw",
                                 "true",
                                 "try",
                                 "typedef",
                                 "typeid",
                                 "typename",
                                 "union",
                                 "unsigned",
                                 "using",
                                 "virtual",
                                 "void",
                                 "volatile",
                                 "wchar_t",
                                 "while",
                                 "xor",
                                 "xor_eq",
                                 "main",
                                 "linux",
                                 "unix",
                                 "i386"};

// Everything that real MdePkg's headers that a generated file includes, and the
// project's public headers, declare at file scope or define as a macro, what
// EDK II's AutoGen.h and the compilers' targets add, and the C library's
// names, each with why: listed at build time, sorted by name.
struct ReservedName {
  const char *name;
  const char *why;
};
const ReservedName kHeaderNames[] = {
#include "HeaderNames.inc"
};

bool Among(const std::string &name, const char *const *begin, const char *const *end) {
  return std::find_if(begin, end, [&](const char *candidate) { return name == candidate; }) != end;
}

bool StartsWith(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

// The names that the generated file declares itself: its data (mSku...,
// mNamespace...), the hook's function and that function's parameter.
bool IsGeneratedName(const std::string &name) {
  return StartsWith(name, "mSku") || StartsWith(name, "mNamespace") || name == "GetBuiltInPlatformDefaultTable" ||
         name == "Table";
}

// The names a user may give are bounded: long enough for any real name,
// short enough for every compiler and linker of the field.
constexpr size_t kMaxNameLength = 255;

std::string StandardStream(const std::string &path) { return path == kStandardStream ? "" : path; }

// The text of --header-comment, CR LF read as LF and the final line end
// dropped; false, with a message, when it cannot be read or used.
bool ReadHeaderComment(const std::string &path, std::string *comment, std::ostream &err) {
  // A directory opens, but reading it fails with no reason that says so.
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    err << "error: cannot read --header-comment " << TerminalText(path, false) << ": " << std::strerror(EISDIR)
        << "\n";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    err << "error: cannot read --header-comment " << TerminalText(path, false) << ": " << std::strerror(errno) << "\n";
    return false;
  }
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      lines += text[i];
    }
  }
  while (!lines.empty() && lines.back() == '\n') {
    lines.pop_back();
  }
  if (std::string problem = CheckHeaderComment(lines); !problem.empty()) {
    err << "error: " << problem << "\n";
    return false;
  }
  *comment = lines;
  return true;
}

}  // namespace

GeneratedC EmitC(const DefaultTable &table, const EmitSettings &settings) {
  Emitter emitter(table, settings);
  std::ostringstream source;
  emitter.Source(source);
  return {source.str(), emitter.Companion(), settings.hook ? ".inf" : ".h"};
}

std::string CheckSymbol(const std::string &symbol) {
  if (symbol.size() > kMaxNameLength) {
    return "--name is " + std::to_string(symbol.size()) + " characters long; a C name here has at most " +
           std::to_string(kMaxNameLength);
  }
  if (!IsPlainIdentifier(symbol)) {
    return "--name must be a C identifier (a letter, then letters, digits and single underscores)";
  }
  if (Among(symbol, std::begin(kKeywords), std::end(kKeywords))) {
    return "--name `" + symbol + "` is a keyword of C or C++, or a compiler's predefined macro";
  }
  const ReservedName *reserved =
      std::lower_bound(std::begin(kHeaderNames), std::end(kHeaderNames), symbol,
                       [](const ReservedName &entry, const std::string &name) { return name.compare(entry.name) > 0; });
  if (reserved != std::end(kHeaderNames) && symbol == reserved->name) {
    return "--name `" + symbol + "` is already " + reserved->why;
  }
  if (IsGeneratedName(symbol)) {
    return "--name `" + symbol +
           "` is a name the generated file uses itself (mSku..., mNamespace..., GetBuiltInPlatformDefaultTable and "
           "its parameter Table)";
  }
  return "";
}

std::string CommentSafeName(const std::string &name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) ||
           std::strchr(".-_+~,=@", c) != nullptr;
  });
  if (plain) {
    return name;
  }
  std::string out = "\"";
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const bool breaksUp = (name[i] == '?' && i > 0 && name[i - 1] == '?') || (name[i] == '/' && i > 0 && name[i - 1] == '*');
    if (byte < 0x20 || byte >= 0x7F || name[i] == '"' || name[i] == '\\' || breaksUp) {
      out += Format("\\x%02llX", byte);
    } else {
      out += name[i];
    }
  }
  return out + "\"";
}

std::string CheckHeaderComment(const std::string &text) {
  size_t line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::string where = "--header-comment, line " + std::to_string(line) + ": ";
    if (text[i] == '\n') {
      if (i > 0 && text[i - 1] == '\\') {
        return where + "a line may not end in a backslash, which would join it to the next";
      }
      ++line;
    } else if ((byte < 0x20 && text[i] != '\t') || byte >= 0x7F) {
      return where + "the generated files are ASCII: a comment holds printable characters and tabs only, not " +
             Format("0x%02llX", byte);
    } else if (i > 0 && (text.compare(i - 1, 2, "*/") == 0 || text.compare(i - 1, 2, "/*") == 0)) {
      return where + "`/*` and `*/` would start or end a C comment";
    } else if (i > 0 && text.compare(i - 1, 2, "??") == 0) {
      return where + "`??` could begin a trigraph";
    }
  }
  if (!text.empty() && text.back() == '\\') {
    return "--header-comment, line " + std::to_string(line) + ": a line may not end in a backslash";
  }
  return "";
}

int RunEmitC(const EmitOptions &options, std::ostream &out, std::ostream &err) {
  return RunEmitC(options, {}, false, out, err);
}

int RunEmitC(const EmitOptions &options, const FindingPolicy &policy, bool quiet, std::ostream &out,
             std::ostream &err) {
  const LoadedTable loaded = LoadAndShowFindings(options.file, policy, quiet, err);
  if (loaded.errors > 0) {
    return kExitUnusable;
  }

  const bool toStandardOutput = !options.output || *options.output == kStandardStream;
  if (options.output && (options.output->empty() || options.output->back() == '/')) {
    err << "error: -o must name a file (OUTPUT.c, or - for standard output), not "
        << (options.output->empty() ? std::string("an empty name") : "the directory " + *options.output) << "\n";
    return kExitUnusable;
  }
  EmitSettings settings;
  settings.tableFileName = options.file == kStandardStream ? "<stdin>" : CommentSafeName(FileNameOf(options.file));
  if (options.headerComment && !ReadHeaderComment(*options.headerComment, &settings.headerComment, err)) {
    return kExitUnusable;
  }
  settings.hook = options.hook;
  settings.symbol = options.symbol.value_or(options.hook ? kDefaultHookSymbol : kDefaultProviderSymbol);
  settings.baseName = StemOf(toStandardOutput ? StandardStream(options.file) : *options.output);
  if (settings.baseName.empty()) {
    settings.baseName = "Table";
  }
  settings.sourceFileName = toStandardOutput ? settings.baseName + ".c" : FileNameOf(*options.output);
  if (std::string problem = CheckSymbol(settings.symbol); !problem.empty()) {
    err << "error: " << problem << "\n";
    return kExitUnusable;
  }
  // The stem is the library's BASE_NAME.
  if (!toStandardOutput && options.hook &&
      (settings.baseName.size() > kMaxNameLength || !IsPlainIdentifier(settings.baseName))) {
    err << "error: the output's name `" << settings.baseName.substr(0, 80)
        << (settings.baseName.size() > 80 ? "..." : "")
        << "` must be usable as a module name (a letter, then letters, digits and single underscores, at most "
        << kMaxNameLength << " characters)\n";
    return kExitUnusable;
  }

  // The .inf lists the source by its name.
  if (!toStandardOutput && options.hook && CommentSafeName(settings.sourceFileName) != settings.sourceFileName) {
    err << "error: the output's file name " << TerminalText(settings.sourceFileName, false)
        << " must be usable in an .inf: letters, digits and .-_+~,=@ only\n";
    return kExitUnusable;
  }

  Emitter emitter(loaded.table, settings);
  if (options.check && toStandardOutput) {
    err << "error: --check compares the files that -o names: give -o OUTPUT.c\n";
    return kExitUnusable;
  }
  if (toStandardOutput) {
    emitter.Source(out);
    return kExitSuccess;
  }

  const std::string &source = *options.output;
  const size_t dot = source.find_last_of('.');
  const size_t slash = source.find_last_of('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::string companion = (hasExtension ? source.substr(0, dot) : source) + (options.hook ? ".inf" : ".h");
  if (options.file != kStandardStream && (SameFile(source, options.file) || SameFile(companion, options.file))) {
    err << "error: -o " << source << " would overwrite the table file " << options.file << "\n";
    return kExitUnusable;
  }
  if (SameFile(source, companion)) {
    err << "error: -o " << source << " names the " << (options.hook ? ".inf" : "header")
        << " that goes beside the source: give the .c file\n";
    return kExitUnusable;
  }

  if (options.check) {
    return CheckGeneratedFiles({{source, [&](std::ostream &stream) { emitter.Source(stream); }},
                                {companion, [&](std::ostream &stream) { stream << emitter.Companion(); }}},
                               settings.tableFileName, quiet, out, err);
  }
  OutputFileSet files;
  std::ostream *sourceStream = files.Open(source, err);
  std::ostream *companionStream = sourceStream != nullptr ? files.Open(companion, err) : nullptr;
  if (companionStream == nullptr) {
    return kExitUnusable;
  }
  emitter.Source(*sourceStream);
  *companionStream << emitter.Companion();
  return files.Commit(err) ? kExitSuccess : kExitUnusable;
}

}  // namespace zelk::defaults
