/** @file
  The two files that carry a table's names to the firmware and its answers
  back: the names file (`report --names-file`), which the query application
  (Demo/ZelkDefaultsQuery) reads with -f, and the answer file that it prints.

  Both are ASCII lines. A name is the rest of its line, written as it is
  except for a backslash (`\\`), a character outside printable ASCII and a
  blank at the name's end (`\uXXXX`, one UTF-16 code unit each), so that any
  name survives an editor, a console and a Shell redirection.

  Names file: `NAMESPACE-GUID NAME` lines; `#` lines and empty lines are
  skipped.

  Answer file, the lines in this order:
    zelk-answers 1
    zelk-platform sku 0xSKU product NAME | zelk-platform sku 0xSKU no-product | zelk-platform none
    zelk-answer NAMESPACE-GUID 0xSTATUS SIZE HEX-BYTES NAME    (SIZE and HEX-BYTES are - unless
                                                              the status is EFI_SUCCESS; HEX-BYTES
                                                              is - for 0 bytes)
    zelk-answers-end COUNT
  It may stand inside other text (a console log): its lines are found by
  their first word once terminal escape sequences and CRs are removed. A
  UTF-16LE file with a byte-order mark (the Shell's `>` redirection) is read
  too.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DriverSession.h"

namespace zelk::defaults {

class NameIndex;

// A name as the two files write it.
std::string EscapeName(const std::u16string &name);
// The name of a line back; false when an escape is malformed or a byte is
// not printable ASCII.
bool UnescapeName(const std::string &text, std::u16string *name);

// Writes the names file of every namespace and name that the table holds,
// in order of first appearance; false, with the reason, when it cannot be
// written.
bool WriteNamesFile(const std::string &path, const NameIndex &index, const std::string &tableFile,
                    std::ostream &err);

struct FirmwareAnswer {
  EFI_GUID nameSpace{};
  std::u16string name;
  EFI_STATUS status = EFI_SUCCESS;
  std::vector<uint8_t> value;  // what was handed out, on EFI_SUCCESS
  size_t line = 0;             // in the answer file
};

struct FirmwareAnswers {
  // nullopt: the firmware has no platform information protocol.
  std::optional<PlatformIdentity> platform;
  std::vector<FirmwareAnswer> answers;
};

// Reads the answer file ("-": standard input); false, with the reason on
// err (and the query application's own messages, when the file holds them),
// when it holds no complete answers.
bool ReadFirmwareAnswers(const std::string &path, FirmwareAnswers *answers, std::ostream &err);

}  // namespace zelk::defaults
