/** @file
  The firmware's answers held to the table's.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "VerifyRunner.h"

#include <unordered_set>

#include "FirmwareAnswers.h"
#include "TableAnswers.h"
#include "Utf16Text.h"

namespace zelk::defaults {

namespace {

// Puts every question of the firmware's answer file to a driver session booted with the same
// platform identity, and prints the names whose status or value differs. A second pass over the
// table's own names finds those the table answers for this platform but the answer file leaves
// out. The answer file has to be read before the boot, because the SKU and product in it decide
// what the session boots with.
std::string DescribePlatform(const std::optional<PlatformIdentity> &reported, bool overridden) {
  if (!reported) {
    return "no platform information (the driver's SKU is then 0xFFFF)";
  }
  if (!reported->productName) {
    return "SKU " + SkuText(reported->skuId) + ", no product name";
  }
  return "SKU " + SkuText(reported->skuId) + ", product " + QuoteUtf16(*reported->productName) +
         (overridden ? " (on the driver's override list)" : "");
}

std::string DescribeFirmwareAnswer(const FirmwareAnswer &answer) {
  // Only a successful answer has its value described; RunVerify likewise ignores the value of any
  // other status.
  return StatusText(answer.status) + (answer.status == EFI_SUCCESS ? ", " + DescribeValue(answer.value) : "");
}

}  // namespace

int RunVerify(const VerifyOptions &options, const FindingPolicy &policy, bool quiet, std::ostream &out,
              std::ostream &err) {
  const LoadedTable loaded = LoadAndShowFindings(options.file, policy, quiet, err);
  if (loaded.errors > 0) {
    return kExitUnusable;
  }
  FirmwareAnswers firmware;
  if (!ReadFirmwareAnswers(options.answers, &firmware, err)) {
    return kExitUnusable;
  }
  PlatformIdentity platform;
  platform.skuId = 0xFFFF;  // what the driver takes without platform information
  if (firmware.platform) {
    platform = *firmware.platform;
  }
  const bool overridden = platform.productName && IsListedProduct(*platform.productName);

  const NameIndex index(loaded.table);
  DriverSession session;
  TableAnswerer answerer(session, loaded.table);
  std::string failure;
  if (!answerer.Boot(platform, &failure)) {
    err << "error: " << failure << "\n";
    return kExitUnusable;
  }

  size_t differing = 0;
  std::unordered_set<const NamedEntry *> asked;
  for (const FirmwareAnswer &answer : firmware.answers) {
    const NamedEntry *entry = index.Find(answer.nameSpace, answer.name);
    // A name that the table does not hold is asked all the same, with empty sources, so that a
    // value only the firmware has shows up as a difference.
    const CheckedAnswer checked = answerer.Ask(entry ? entry->sources : NameSources{}, answer.nameSpace, answer.name);
    if (!checked.disagreement.empty()) {
      err << "error: " << GuidText(answer.nameSpace) << " " << QuoteUtf16(answer.name) << ": "
          << checked.disagreement << "; the tool cannot say which rule answered\n";
      // This ends the whole run, even when differences were printed before it.
      return kExitUnusable;
    }
    if (entry != nullptr) {
      // Entries are told apart by address, so `index` must stay unchanged until the second pass
      // has looked them up.
      asked.insert(entry);
    }
    // Two answers with the same failing status agree whatever their values hold; two successes
    // must also match byte for byte.
    if (checked.answer.status == answer.status &&
        (answer.status != EFI_SUCCESS || checked.answer.value == answer.value)) {
      continue;
    }
    ++differing;
    out << GuidText(answer.nameSpace) << "  " << QuoteUtf16(answer.name) << " (answer file line " << answer.line
        << "):\n  firmware: " << DescribeFirmwareAnswer(answer)
        << "\n  table:    " << DescribeAnswer(loaded.table, checked, platform) << "\n";
  }
  // A name that the table answers for this platform must have been asked.
  for (const NamedEntry &entry : index.Entries()) {
    // On a listed product the overridden name counts as answered even when no source covers the
    // SKU. Without platform information the SKU looked up here is 0xFFFF.
    const bool answered = entry.sources.For(platform.skuId) || (overridden && *entry.name == kOverriddenName);
    if (answered && asked.count(&entry) == 0) {
      ++differing;
      out << GuidText(entry.nameSpace) << "  " << QuoteUtf16(*entry.name)
          << ": not asked of the firmware, but the table answers it (write the names file again)\n";
    }
  }

  const std::string described = DescribePlatform(firmware.platform, overridden);
  if (differing > 0) {
    out << differing << (differing == 1 ? " name differs" : " names differ")
        << ": the firmware does not answer what the table says for " << described << "\n";
    return kExitFindings;
  }
  out << "firmware agrees with the table: " << firmware.answers.size()
      << (firmware.answers.size() == 1 ? " answer" : " answers") << " for " << described << "\n";
  return kExitSuccess;
}

}  // namespace zelk::defaults
