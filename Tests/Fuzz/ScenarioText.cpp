// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "ScenarioText.h"

#include <cstdio>
#include <sstream>

#include "Vocabulary.h"

namespace zelk::fuzz {
namespace {

using traces::Ascii;

// Turns the fuzzer's structures into plain text, with one public Describe overload for each kind.
// The scenario overload goes from the settings through the tables to the operations, and hands
// each operation to its own overload. Namespaces are held as indexes and resolved through
// NamespaceChoices, so the text shows the same GUID that TableMemory lays out. Nothing is kept
// between calls.
std::string Quoted(const std::u16string &text) { return "\"" + Ascii(text) + "\""; }

std::string HexStatus(EFI_STATUS status) {
  // Room for "0x", sixteen digits and the terminator, 19 characters in all, since EFI_STATUS can
  // be 64 bits wide.
  char text[24];
  std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(status));
  return text;
}

// Puts the count first, so the bytes 41 00 become "[2] 41 00" and an empty value still shows as
// "[0]".
std::string Bytes(const std::vector<uint8_t> &bytes) {
  std::string text = "[" + std::to_string(bytes.size()) + "]";
  for (uint8_t byte : bytes) {
    // A space, two digits and the terminator fill this buffer exactly; a longer format needs a
    // larger one.
    char hex[4];
    std::snprintf(hex, sizeof(hex), " %02x", byte);
    text += hex;
  }
  return text;
}

// Escapes line ends, so that one trace stays on one report line.
std::string OneLine(const std::string &text) {
  std::string out;
  for (char c : text) {
    // Both branches are std::string because the conditional needs one common type. A carriage
    // return passes through unchanged.
    out += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return out;
}

std::string Describe(const PlatformInfoPlan &plan) {
  // There is no default label, so a compiler that checks enum switches can point out a new mode. A
  // value outside the enum ends at the "?" below.
  switch (plan.mode) {
    case PlatformInfoMode::Absent: return "absent";
    case PlatformInfoMode::NoRecord: return "no record";
    case PlatformInfoMode::NullInterface: return "NULL interface";
    case PlatformInfoMode::NullGetPlatformInfo: return "NULL GetPlatformInfo";
    case PlatformInfoMode::NullProductName: return "NULL product name, SKU " + traces::Hex(plan.skuId);
    case PlatformInfoMode::Product: return Quoted(plan.product) + ", SKU " + traces::Hex(plan.skuId);
  }
  return "?";
}

const char *EntryFaultName(EntryFault fault) {
  switch (fault) {
    case EntryFault::None: return "none";
    case EntryFault::FirstLocateFails: return "1st LocateProtocol fails";
    case EntryFault::SecondLocateFails: return "2nd LocateProtocol fails";
    case EntryFault::PublishEventFails: return "CreateEventEx fails";
    case EntryFault::FirstInstallFails: return "1st InstallMultipleProtocolInterfaces fails";
    case EntryFault::SecondInstallFails: return "2nd InstallMultipleProtocolInterfaces fails";
    case EntryFault::ThirdInstallFails: return "3rd InstallMultipleProtocolInterfaces fails";
  }
  return "?";
}

}  // namespace

std::string Describe(const Scenario &scenario) {
  std::ostringstream out;
  // std::hex stays in force on the stream until it is changed, so std::dec must follow the mask;
  // otherwise table 10 below would be printed as "table a".
  out << "debug: print " << scenario.debug.printSwitch << ", assertions " << scenario.debug.assertionChecks
      << ", levels 0x" << std::hex << scenario.debug.levelMask << std::dec << "\n";
  out << "platform information at entry: " << Describe(scenario.platformInfo) << "\n";
  out << "entry fault: " << EntryFaultName(scenario.entry.fault);
  if (scenario.entry.fault != EntryFault::None) {
    out << " with " << traces::StatusText(scenario.entry.status);
  }
  out << "\n";
  // Indexed by the numeric value of BuiltInTableMode, so a new or moved enumerator needs its text
  // at the same position here.
  static const char *const builtInModes[] = {"none", "table", "error status with a table", "warning status with a table"};
  out << "built-in table hook: " << builtInModes[static_cast<int>(scenario.builtInTable.mode)];
  if (scenario.builtInTable.mode != BuiltInTableMode::None) {
    out << " " << scenario.builtInTable.table;
  }
  out << "\n";
  for (size_t t = 0; t < scenario.tables.size(); ++t) {
    const TableSpec &table = scenario.tables[t];
    out << "table " << t << ": version " << table.version << "\n";
    for (const SkuTableSpec &sku : table.skuTables) {
      out << "  match " << sku.matchType << " SKU " << traces::Hex(sku.skuId) << " namespace "
          << traces::GuidText(NamespaceChoices()[sku.nameSpace]) << "\n";
      for (const AttributeSpec &attribute : sku.attributes) {
        out << "    " << Quoted(attribute.name) << " = " << Bytes(attribute.value) << "\n";
      }
    }
  }
  for (size_t i = 0; i < scenario.operations.size(); ++i) {
    out << "op " << i << ": " << Describe(scenario.operations[i]) << "\n";
  }
  return out.str();
}

std::string Describe(const Operation &operation) {
  if (const auto *op = std::get_if<RegisterOp>(&operation)) {
    // Tests whether a table is present, not its number, so table 0 is reported as "register table
    // 0" and not as NULL.
    return op->table ? "register table " + std::to_string(*op->table) : "register NULL";
  }
  if (const auto *op = std::get_if<SignalOp>(&operation)) {
    return op->installFailure ? "signal, install fails with " + traces::StatusText(*op->installFailure) : "signal";
  }
  if (const auto *op = std::get_if<PlatformInfoOp>(&operation)) {
    return "platform information becomes " + (op->plan ? Describe(*op->plan) : std::string("absent"));
  }
  // std::get throws std::bad_variant_access if Operation gains another alternative without a
  // branch above.
  const auto &op = std::get<RequestOp>(operation);
  std::string text = "request ";
  text += op.name ? Quoted(*op.name) : "NULL name";
  // The parentheses are needed because + binds tighter than ?:. Index 0 is a real namespace and
  // does not read as NULL.
  text += " in " + (op.nameSpace ? traces::GuidText(NamespaceChoices()[*op.nameSpace]) : std::string("NULL namespace"));
  if (op.nullSize) text += ", NULL Size";
  if (op.nullValue) text += ", NULL Value";
  if (op.failAllocation) text += ", AllocatePool fails";
  if (op.locateFailure) text += ", LocateProtocol fails with " + traces::StatusText(*op.locateFailure);
  if (op.keepBuffer) text += ", buffer kept";
  return text;
}

std::string Describe(const Answer &answer) {
  std::string text = "status " + HexStatus(answer.status);
  text += answer.sizeWritten ? ", *Size " + std::to_string(answer.size) : ", *Size untouched";
  // An untouched pointer and a written NULL are told apart, because they are different outcomes
  // for a caller.
  if (!answer.valueWritten) {
    text += ", *Value untouched";
  } else if (answer.valueNull) {
    text += ", *Value NULL";
  } else {
    text += ", *Value " + Bytes(answer.bytes);
  }
  return text;
}

std::string Describe(const std::vector<ExpectedTrace> &lines) {
  std::string text;
  for (const ExpectedTrace &line : lines) {
    char level[24];
    // Pads the level to eight digits, so 0x40 prints as "[00000040]"; the buffer has room for
    // sixteen.
    std::snprintf(level, sizeof(level), "  [%08llx] ", static_cast<unsigned long long>(line.level));
    text += level + OneLine(line.text) + "\n";
  }
  return text.empty() ? "  (none)\n" : text;
}

}  // namespace zelk::fuzz
