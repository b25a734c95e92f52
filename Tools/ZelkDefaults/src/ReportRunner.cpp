/** @file
  The driver's whole answer for one SKU and product.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ReportRunner.h"

#include "FirmwareAnswers.h"
#include "OutputFiles.h"
#include "TableAnswers.h"
#include "Utf16Text.h"

namespace zelk::defaults {

// Reports every name that one SKU can reach, using a single boot for the whole table. The table is
// loaded and indexed, a TableAnswerer is booted, and each entry that passes the belongs test is
// asked through it, followed by the overridden name when the product is listed but the table lacks
// that name. Counting and asking share the same test, so the number in the text heading matches
// the lines below it. Answers go to a HeldOutput and reach finalOut only after the last one has
// been agreed, while messages go to err at once.
int RunReport(const ReportOptions &options, const FindingPolicy &policy, const OutputOptions &output,
              std::ostream &finalOut, std::ostream &err) {
  const LoadedTable loaded = LoadAndShowFindings(options.file, policy, output.quiet, err);
  const std::string file = DisplayName(options.file);
  if (loaded.errors > 0) {
    return kExitUnusable;
  }
  PlatformIdentity platform;
  platform.skuId = options.skuId;
  if (!SetProductName(options.product, &platform, err)) {
    return kExitUnusable;
  }
  const bool overridden = platform.productName && IsListedProduct(*platform.productName);

  const NameIndex index(loaded.table);
  // Written before the boot and independent of the SKU, so the names file remains even when a
  // later step fails.
  if (options.namesFile && !WriteNamesFile(*options.namesFile, index, options.file, err)) {
    return kExitUnusable;
  }
  DriverSession session;
  TableAnswerer answerer(session, loaded.table);
  std::string failure;
  if (!answerer.Boot(platform, &failure)) {
    err << "error: " << failure << "\n";
    return kExitUnusable;
  }

  // Only what a lookup for this SKU can find belongs to its answer.
  auto belongs = [&](const NamedEntry &entry) {
    // An override applies whatever the SKU tables hold, so for a listed product kOverriddenName
    // belongs even if its only source is a table for another SKU.
    return entry.sources.For(platform.skuId) || (overridden && *entry.name == kOverriddenName);
  };
  size_t count = 0;
  bool overrideListed = false;
  // The text heading states the count before the first answer, hence a separate pass ahead of the
  // questions.
  for (const NamedEntry &entry : index.Entries()) {
    count += belongs(entry) ? 1 : 0;
    overrideListed = overrideListed || (overridden && *entry.name == kOverriddenName);
  }
  // With 10 reachable entries, none of them kOverriddenName, a listed product gets an eleventh
  // answer that no index entry stands for.
  const bool overrideAlone = overridden && !overrideListed;
  count += overrideAlone ? 1 : 0;

  // Each answer is written as it comes (a large table is never held twice),
  // but held back until every answer is known to be right.
  HeldOutput held;
  std::ostream &out = held.Stream();
  const bool json = output.format != OutputFormat::Text;
  if (json) {
    out << "{\n  \"file\": " << JsonString(file) << ",\n  \"sku\": " << JsonString(SkuText(platform.skuId))
        << ",\n  \"product\": "
        << (platform.productName ? JsonString(Utf16ToUtf8(*platform.productName)) : std::string("null"))
        << ",\n  \"answers\": [";
  } else {
    out << "SKU " << SkuText(platform.skuId) << ", "
        << (platform.productName ? "product " + QuoteUtf16(*platform.productName) +
                                       (overridden ? " (on the driver's override list)" : " (not on the override list)")
                                 : std::string("no product name"))
        << ": " << count << (count == 1 ? " attribute" : " attributes") << "\n";
  }
  bool allFound = true;
  bool first = true;
  // Returns false only when the check disagrees, which ends the report; a lookup without success
  // is still written and just clears allFound.
  auto ask = [&](const std::string &nameSpaceText, const EFI_GUID &nameSpace, const std::u16string &name,
                 const NameSources &sources) {
    const CheckedAnswer checked = answerer.Ask(sources, nameSpace, name);
    if (!checked.disagreement.empty()) {
      err << "error: " << GuidText(nameSpace) << " " << QuoteUtf16(name) << ": " << checked.disagreement
          << "; the tool cannot say which rule answered\n";
      return false;
    }
    allFound = allFound && checked.answer.status == EFI_SUCCESS;
    if (json) {
      out << (first ? "\n    " : ",\n    ") << "{\"namespace\": " << JsonString(nameSpaceText)
          << ", \"name\": " << JsonString(Utf16ToUtf8(name)) << ", " << AnswerJsonMembers(loaded.table, checked) << "}";
    } else {
      out << nameSpaceText << "  " << QuoteUtf16(name) << ": " << DescribeAnswer(loaded.table, checked, platform)
          << "\n";
    }
    first = false;
    return true;
  };
  for (const NamedEntry &entry : index.Entries()) {
    if (belongs(entry) && !ask(GuidText(entry.nameSpace), entry.nameSpace, *entry.name, entry.sources)) {
      return kExitUnusable;
    }
  }
  // No SKU table supplies this name, so the sources are empty and a label is printed where a GUID
  // would stand.
  if (overrideAlone && !ask("any namespace", EFI_GUID{}, kOverriddenName, NameSources{})) {
    return kExitUnusable;
  }
  if (json) {
    out << (first ? "]" : "\n  ]") << ",\n  \"findings\": ";
    WriteFindingsJson(file, loaded, output.quiet, out);
    out << "\n}\n";
  }
  // A failed copy outranks the answers: the exit code is kExitUnusable even if every lookup
  // succeeded.
  if (!held.Release(finalOut, err)) {
    return kExitUnusable;
  }
  return allFound ? kExitSuccess : kExitFindings;
}

}  // namespace zelk::defaults
