/** @file
  Text, JSON and SARIF forms of findings.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "FindingOutput.h"

#include <cstdio>
#include <set>

#include "FindingIds.h"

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

}  // namespace

const char *ToolVersion() { return ZELK_DEFAULTS_VERSION; }

std::string JsonString(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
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
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    if (!(quiet && diagnostic.severity == Severity::Warning)) {
      out << FormatDiagnostic(file, diagnostic) << "\n";
    }
  }
}

LoadedTable LoadAndShowFindings(const std::string &path, const FindingPolicy &policy, bool quiet, std::ostream &err) {
  LoadedTable loaded = LoadTable(path, policy);
  WriteFindingsText(DisplayName(path), loaded, quiet, err);
  return loaded;
}

void WriteFindingsJson(const std::string &file, const LoadedTable &loaded, std::ostream &out) {
  out << "[";
  bool first = true;
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    out << (first ? "\n    " : ",\n    ") << "{\"file\": " << JsonString(file)
        << ", \"line\": " << diagnostic.position.line << ", \"column\": " << diagnostic.position.column
        << ", \"severity\": \"" << SeverityText(diagnostic.severity) << "\", \"id\": " << JsonString(diagnostic.id)
        << ", \"message\": " << JsonString(diagnostic.message) << "}";
    first = false;
  }
  out << (first ? "]" : "\n  ]");
}

void WriteFindingsSarif(const std::string &file, const LoadedTable &loaded, std::ostream &out) {
  std::set<std::string> ids;
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    ids.insert(diagnostic.id);
  }
  out << "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n"
      << "  \"runs\": [{\n    \"tool\": {\"driver\": {\"name\": \"zelk-defaults\", \"version\": "
      << JsonString(ToolVersion()) << ", \"rules\": [";
  bool first = true;
  for (const std::string &id : ids) {
    out << (first ? "\n      " : ",\n      ") << "{\"id\": " << JsonString(id)
        << ", \"shortDescription\": {\"text\": " << JsonString(RuleSummary(id)) << "}}";
    first = false;
  }
  out << "]}},\n    \"results\": [";
  first = true;
  for (const Diagnostic &diagnostic : loaded.diagnostics) {
    out << (first ? "\n      " : ",\n      ") << "{\"ruleId\": " << JsonString(diagnostic.id) << ", \"level\": \""
        << SeverityText(diagnostic.severity) << "\", \"message\": {\"text\": " << JsonString(diagnostic.message)
        << "}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": "
        << JsonString(file.rfind('/', 0) == 0 ? "file://" + file : file) << "}";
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
