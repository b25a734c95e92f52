// `emit-c`: the default table as constant C data in EDK II style, either for
// a provider module to register (an exported table and a header declaring it)
// or as an instance of the built-in table hook library (the source and its
// .inf), which makes the driver publish both protocols at entry.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "TableModel.h"

namespace zelk::defaults {

struct EmitSettings {
  std::string tableFileName;   // for the "generated from" line: a file name, no directories
  std::string baseName;        // the output's stem: header guard and BASE_NAME
  std::string sourceFileName;  // the .c file's name, for the header and the .inf
  std::string symbol;          // the table's C name
  bool hook = false;
  std::string headerComment;   // lines for each file's @file block (CheckHeaderComment), or empty
};

struct GeneratedC {
  std::string source;
  std::string companion;           // the header, or with `hook` the .inf
  std::string companionExtension;  // ".h" or ".inf"
};

GeneratedC EmitC(const DefaultTable &table, const EmitSettings &settings);

// Why `symbol` cannot name the table, or empty when it can.
std::string CheckSymbol(const std::string &symbol);

// A file name as it may stand in a comment of C or of an .inf: as it is when
// it holds only letters, digits and `.-_+~,=@`; otherwise quoted, with every
// other byte than printable ASCII as \xNN, so that no line end, splice,
// trigraph or comment end can come from it.
std::string CommentSafeName(const std::string &name);

// Why `text` cannot stand in the generated files' comments, or empty when
// it can: printable ASCII lines (tabs allowed, CR LF read as LF) with no
// `/*`, `*/` or `??`, and no line that ends in a backslash.
std::string CheckHeaderComment(const std::string &text);

struct EmitOptions {
  std::string file;
  std::optional<std::string> symbol;
  bool hook = false;
  std::optional<std::string> output;  // the .c path; stdout (no companion) when absent
  std::optional<std::string> headerComment;  // the file whose text heads each output file
  bool check = false;  // compare the files that -o names instead of writing them (GeneratedFileCheck.h)
};

struct FindingPolicy;

// Exit 0 when the files are written, 2 when the table has errors (or, with
// --werror, warnings), an argument is bad or a file cannot be written.
int RunEmitC(const EmitOptions &options, std::ostream &out, std::ostream &err);
int RunEmitC(const EmitOptions &options, const FindingPolicy &policy, bool quiet, std::ostream &out, std::ostream &err);

}  // namespace zelk::defaults
