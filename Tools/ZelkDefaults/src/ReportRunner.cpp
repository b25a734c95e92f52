/** @file
  The driver's whole answer for one SKU and product.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ReportRunner.h"

#include "TableAnswers.h"
#include "Utf16Text.h"

namespace zelk::defaults {
namespace {

const std::u16string kOverriddenName = u"CECriticalSEL";

struct ReportLine {
  std::string nameSpace;  // GUID text, or "any namespace" for the override alone
  std::u16string name;
  CheckedAnswer checked;
};

}  // namespace

int RunReport(const ReportOptions &options, const FindingPolicy &policy, const OutputOptions &output, std::ostream &out,
              std::ostream &err) {
  LoadedTable loaded = LoadTable(options.file, policy);
  const std::string file = DisplayName(options.file);
  WriteFindingsText(file, loaded, output.quiet, err);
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
  DriverSession session;
  TableAnswerer answerer(session, loaded.table);
  std::string failure;
  if (!answerer.Boot(platform, &failure)) {
    err << "error: " << failure << "\n";
    return kExitUnusable;
  }

  std::vector<ReportLine> lines;
  auto ask = [&](const std::string &nameSpaceText, const EFI_GUID &nameSpace, const std::u16string &name,
                 const NameSources &sources) {
    CheckedAnswer checked = answerer.Ask(sources, nameSpace, name);
    if (!checked.disagreement.empty()) {
      err << "error: " << GuidText(nameSpace) << " " << QuoteUtf16(name) << ": " << checked.disagreement
          << "; the tool cannot say which rule answered\n";
      return false;
    }
    lines.push_back({nameSpaceText, name, std::move(checked)});
    return true;
  };
  bool overrideListed = false;
  for (const NamedEntry &entry : index.Entries()) {
    const bool isOverride = overridden && entry.name == kOverriddenName;
    // Only what a lookup for this SKU can find belongs to its answer.
    if (!entry.sources.For(platform.skuId) && !isOverride) {
      continue;
    }
    overrideListed = overrideListed || isOverride;
    if (!ask(GuidText(entry.nameSpace), entry.nameSpace, entry.name, entry.sources)) {
      return kExitUnusable;
    }
  }
  if (overridden && !overrideListed && !ask("any namespace", EFI_GUID{}, kOverriddenName, NameSources{})) {
    return kExitUnusable;
  }

  bool allFound = true;
  for (const ReportLine &line : lines) {
    allFound = allFound && line.checked.answer.status == EFI_SUCCESS;
  }
  const std::string productText =
      platform.productName ? "product " + QuoteUtf16(*platform.productName) +
                                 (overridden ? " (on the driver's override list)" : " (not on the override list)")
                           : "no product name";
  if (output.format == OutputFormat::Text) {
    out << "SKU " << SkuText(platform.skuId) << ", " << productText << ": " << lines.size()
        << (lines.size() == 1 ? " attribute" : " attributes") << "\n";
    for (const ReportLine &line : lines) {
      out << line.nameSpace << "  " << QuoteUtf16(line.name) << ": "
          << DescribeAnswer(loaded.table, line.checked, platform) << "\n";
    }
  } else {
    out << "{\n  \"file\": " << JsonString(file) << ",\n  \"sku\": " << JsonString(SkuText(platform.skuId))
        << ",\n  \"product\": "
        << (platform.productName ? JsonString(Utf16ToUtf8(*platform.productName)) : std::string("null"))
        << ",\n  \"answers\": [";
    bool first = true;
    for (const ReportLine &line : lines) {
      out << (first ? "\n    " : ",\n    ") << "{\"namespace\": " << JsonString(line.nameSpace)
          << ", \"name\": " << JsonString(Utf16ToUtf8(line.name)) << ", "
          << AnswerJsonMembers(loaded.table, line.checked) << "}";
      first = false;
    }
    out << (first ? "]" : "\n  ]") << ",\n  \"findings\": ";
    WriteFindingsJson(file, loaded, out);
    out << "\n}\n";
  }
  return allFound ? kExitSuccess : kExitFindings;
}

}  // namespace zelk::defaults
