/** @file
  Findings and answers as an integrator reads them (text) and as a build or
  a code-scanning service reads them (JSON, SARIF 2.1.0).

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <ostream>
#include <string>

#include "TableChecker.h"

namespace zelk::defaults {

enum class OutputFormat { Text, Json, Sarif };

struct OutputOptions {
  OutputFormat format = OutputFormat::Text;
  bool quiet = false;  // errors only: no warnings (and in text, no summary)
};

// The tool's version, as --version and SARIF show it.
const char *ToolVersion();

// A JSON string literal; control characters, quotes and backslashes escaped,
// and bytes that are not UTF-8 replaced (ValidUtf8), so that the document is
// UTF-8 whatever the text.
std::string JsonString(const std::string &text);

// FILE:LINE:COLUMN: severity: MESSAGE [id] lines (warnings left out when quiet).
void WriteFindingsText(const std::string &file, const LoadedTable &loaded, bool quiet, std::ostream &out);

// Loads the table and prints its findings as text on err (the way every
// command but `check` shows them), warnings left out when quiet.
LoadedTable LoadAndShowFindings(const std::string &path, const FindingPolicy &policy, bool quiet, std::ostream &err);

// A JSON array of findings: file, line, column, severity, id, message
// (warnings left out when quiet).
void WriteFindingsJson(const std::string &file, const LoadedTable &loaded, bool quiet, std::ostream &out);

// One SARIF run with a rule per warning and error kind that occurs (warnings
// left out when quiet). `path` as given, - for standard input.
void WriteFindingsSarif(const std::string &path, const LoadedTable &loaded, bool quiet, std::ostream &out);

}  // namespace zelk::defaults
