/** @file
  Text, JSON and SARIF forms of findings.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "FindingOutput.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <set>

#include "FindingIds.h"
#include "Utf16Text.h"

namespace zelk::defaults {
namespace {

const char *SeverityText(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

std::string RuleSummary(const std::string &id) {
  for (const WarningKind &kind : kWarningKinds) {
    if (id == kind.id) {
      return kind.summary;
    }
  }
  if (id == kLimitNoteId) {
    return "the findings past the limit of those printed, which are counted only";
  }
  return "an error that makes the table file unusable";
}

bool Shown(const Diagnostic &diagnostic, bool quiet) { return !(quiet && diagnostic.severity == Severity::Warning); }

// RFC 3986: every byte but the unreserved characters and the path's slashes
// as %XX, so that a blank, `#`, `%` or `?` stays part of the path.
std::string PercentEncoded(const std::string &path) {
  std::string out;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) && byte < 0x80) {
      out += c;
    } else if (c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      char escape[4];
      std::snprintf(escape, sizeof(escape), "%%%02X", byte);
      out += escape;
    }
  }
  return out;
}

// Relative names are resolved against this base, the working directory.
constexpr const char *kSourceRoot = "%SRCROOT%";

// A file's SARIF artifactLocation: a file URI for an absolute name, a
// relative reference against kSourceRoot otherwise; standard input has no
// URI, only a description.
std::string ArtifactLocation(const std::string &path) {
  if (path == kStandardStream) {
    return "{\"description\": {\"text\": \"standard input\"}}";
  }
  if (path.rfind('/', 0) == 0) {
    return "{\"uri\": " + JsonString("file://" + PercentEncoded(path)) + "}";
  }
  return "{\"uri\": " + JsonString(PercentEncoded(path)) + ", \"uriBaseId\": " + JsonString(kSourceRoot) + "}";
}

// The run's originalUriBaseIds member (with its leading comma) for a
// relative name, when the working directory can be read.
std::string SourceRootMember(const std::string &path) {
  if (path == kStandardStream || path.rfind('/', 0) == 0) {
    return "";
  }
  std::string directory(4096, '\0');
  if (getcwd(directory.data(), directory.size()) == nullptr) {
    return "";
  }
  directory.resize(directory.find('\0'));
  std::string uri = "file://" + PercentEncoded(directory);
  uri += uri.back() == '/' ? "" : "/";
  return ",\n    \"originalUriBaseIds\": {" + JsonString(kSourceRoot) + ": {\"uri\": " + JsonString(uri) + "}}";
}

}  // namespace

const char *ToolVersion() { return ZELK_DEFAULTS_VERSION; }

std::string JsonString(const std::string &text) {
  std::string out = "\"";
  for (char c : ValidUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void WriteFindingsText(const std::string &file, const LoadedTable &loaded, bool quiet, std::ostream &out) {
  // A message may quote the file's own text (an unknown key, say).
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    if (Shown(diagnostic, quiet)) {
      out << TerminalText(FormatDiagnostic(file, diagnostic), false) << "\n";
    }
  }
}

LoadedTable LoadAndShowFindings(const std::string &path, const FindingPolicy &policy, bool quiet, std::ostream &err) {
  LoadedTable loaded = LoadTable(path, policy);
  WriteFindingsText(DisplayName(path), loaded, quiet, err);
  return loaded;
}

void WriteFindingsJson(const std::string &file, const LoadedTable &loaded, bool quiet, std::ostream &out) {
  out << "[";
  bool first = true;
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    if (!Shown(diagnostic, quiet)) {
      continue;
    }
    out << (first ? "\n    " : ",\n    ") << "{\"file\": " << JsonString(file)
        << ", \"line\": " << diagnostic.position.line << ", \"column\": " << diagnostic.position.column
        << ", \"severity\": \"" << SeverityText(diagnostic.severity) << "\", \"id\": " << JsonString(diagnostic.id)
        << ", \"message\": " << JsonString(diagnostic.message) << "}";
    first = false;
  }
  out << (first ? "]" : "\n  ]");
}

void WriteFindingsSarif(const std::string &path, const LoadedTable &loaded, bool quiet, std::ostream &out) {
  std::set<std::string> ids;
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    if (Shown(diagnostic, quiet)) {
      ids.insert(diagnostic.id);
    }
  }
  const std::string location = ArtifactLocation(path);
  out << "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n"
      << "  \"runs\": [{\n    \"tool\": {\"driver\": {\"name\": \"zelk-defaults\", \"version\": "
      << JsonString(ToolVersion()) << ", \"rules\": [";
  bool first = true;
  for (const std::string &id : ids) {
    out << (first ? "\n      " : ",\n      ") << "{\"id\": " << JsonString(id)
        << ", \"shortDescription\": {\"text\": " << JsonString(RuleSummary(id)) << "}}";
    first = false;
  }
  // Columns count code points, as every message of the tool does.
  // The counts, also of what --quiet leaves out and of what is past the
  // limit of printed findings.
  out << "]}},\n    \"columnKind\": \"unicodeCodePoints\"" << SourceRootMember(path)
      << ",\n    \"properties\": {\"errors\": " << loaded.errors << ", \"warnings\": " << loaded.warnings
      << ", \"errorLimitReached\": " << (loaded.errorLimitReached ? "true" : "false") << "},\n    \"results\": [";
  first = true;
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    if (!Shown(diagnostic, quiet)) {
      continue;
    }
    out << (first ? "\n      " : ",\n      ") << "{\"ruleId\": " << JsonString(diagnostic.id) << ", \"level\": \""
        << SeverityText(diagnostic.severity) << "\", \"message\": {\"text\": " << JsonString(diagnostic.message)
        << "}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": " << location;
    if (diagnostic.position.line > 0) {
      out << ", \"region\": {\"startLine\": " << diagnostic.position.line
          << ", \"startColumn\": " << diagnostic.position.column << "}";
    }
    out << "}}]}";
    first = false;
  }
  out << (first ? "]" : "\n    ]") << "\n  }]\n}\n";
}

}  // namespace zelk::defaults
