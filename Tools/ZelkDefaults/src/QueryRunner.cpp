// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "QueryRunner.h"

#include <set>

#include "AnswerRules.h"
#include "DriverSession.h"
#include "FindingOutput.h"
#include "InMemoryTable.h"
#include "TableChecker.h"
#include "TableParser.h"
#include "Utf16Text.h"

namespace zelk::defaults {

// Answers one namespace and name for a single SKU or for the list built by SkusToAsk, which is
// sorted and free of duplicates because it comes from a set. RunQuery loads the table, rejects bad
// arguments, then asks once per SKU, sharing one session but booting afresh each time. Each answer
// goes through CheckAnswer before it is shown, and a disagreement ends the run. Text is printed
// inside the loop, while JSON entries are collected and written once every SKU has been answered.
std::vector<uint16_t> SkusToAsk(const DefaultTable &table) {
  std::set<uint16_t> named;
  for (const SkuTableEntry &skuTable : table.skuTables) {
    if (skuTable.matchType == SKU_MATCH_ONLY) {
      named.insert(skuTable.skuId);
    }
  }
  std::vector<uint16_t> skus(named.begin(), named.end());
  // The counter is wider than a SKU because a uint16_t would wrap from 0xFFFF to 0 and the
  // condition could never fail. With `only` tables for 0, 1 and 3 the loop stops at 2, and the
  // result is 0, 1, 3, 2.
  for (uint32_t candidate = 0; candidate <= 0xFFFF; ++candidate) {
    if (named.count(static_cast<uint16_t>(candidate)) == 0) {
      skus.push_back(static_cast<uint16_t>(candidate));
      break;
    }
  }
  return skus;
}

int RunQuery(const QueryOptions &options, std::ostream &out, std::ostream &err) {
  return RunQuery(options, {}, {}, out, err);
}

int RunQuery(const QueryOptions &options, const FindingPolicy &policy, const OutputOptions &output, std::ostream &out,
             std::ostream &err) {
  const LoadedTable loaded = LoadAndShowFindings(options.file, policy, output.quiet, err);
  const std::string file = DisplayName(options.file);
  if (loaded.errors > 0) {
    return kExitUnusable;
  }

  EFI_GUID nameSpace{};
  if (!ParseGuid(options.nameSpace, &nameSpace)) {
    err << "error: --namespace must be a GUID such as 5B1E6C0A-2F3D-4E8B-9A71-0C4D2E6F8A13, not `" << options.nameSpace
        << "`\n";
    return kExitUnusable;
  }
  Utf16Conversion name = Utf8ToUtf16(options.name);
  if (name.invalidByte) {
    err << "error: --name is not UTF-8\n";
    return kExitUnusable;
  }
  PlatformIdentity platform;
  if (!SetProductName(options.product, &platform, err)) {
    return kExitUnusable;
  }

  // The SKUs that `only` tables name, then the lowest that none names.
  const std::vector<uint16_t> skusNamed = SkusToAsk(loaded.table);
  // Stepping back from end() needs a list that is not empty; even a table without `only` entries
  // yields SKU 0.
  const std::set<uint16_t> onlySkus(skusNamed.begin(), skusNamed.end() - 1);
  // Without allSkus the caller must have set skuId, since it is dereferenced unchecked.
  const std::vector<uint16_t> skus = options.allSkus ? skusNamed : std::vector<uint16_t>{*options.skuId};

  InMemoryTable memory(loaded.table);
  // The sources depend on the namespace and name but not on the SKU, so one search serves the
  // whole loop.
  const NameSources sources = FindSources(loaded.table, nameSpace, name.text);
  DriverSession session;
  // Only --trace prints the traces; the check of each answer reads their
  // format strings.
  session.SetTraceFormatting(options.trace);
  bool allFound = true;
  std::vector<std::string> jsonAnswers;
  for (uint16_t skuId : skus) {
    platform.skuId = skuId;
    // Traces are printed as firmware shows them, so they need the whole table.
    const QuestionTable asked(memory, sources, skuId, options.trace);
    DriverAnswer answer = AskFreshBoot(session, asked.Table(), platform, nameSpace, name.text);
    // Copied before AskOverride uses the same session, so that the check gets the traces as this
    // answer left them.
    std::vector<std::string> traces = session.Traces();
    if (options.trace && traces.empty()) {
      err << "note: this build of the driver does not trace (release configuration)\n";
    }
    const bool json = output.format != OutputFormat::Text;
    if (options.trace && !json) {
      for (const std::string &trace : traces) {
        out << TerminalText(Latin1ToUtf8(trace), true);
      }
    }
    // A failed boot ends the query, unlike a lookup that merely returns an error status: that one
    // is still an answer and only changes the exit code.
    if (!answer.lookupProtocolFound) {
      err << "error: the simulated boot for SKU " << SkuText(skuId) << " failed: " << StatusText(answer.status) << "\n";
      return kExitUnusable;
    }

    const bool overrode = AskOverride(session, nameSpace, name.text);
    // The answer is moved into the check, so from here on it is read through checked.answer.
    const CheckedAnswer checked =
        CheckAnswer(loaded.table, sources, asked, platform, name.text, std::move(answer), overrode, traces);
    if (!checked.disagreement.empty()) {
      err << "error: SKU " << SkuText(skuId) << ": " << checked.disagreement
          << "; the tool cannot say which rule answered\n";
      return kExitUnusable;
    }

    if (json) {
      // The object stays open until the optional trace member has been added; the closing brace
      // comes with push_back.
      std::string entry = "{\"sku\": " + JsonString(SkuText(skuId)) +
                          ", \"namedByASkuTable\": " + (onlySkus.count(skuId) != 0 ? "true" : "false") + ", " +
                          AnswerJsonMembers(loaded.table, checked);
      if (options.trace) {
        entry += ", \"trace\": [";
        for (size_t i = 0; i < traces.size(); ++i) {
          entry += (i == 0 ? "" : ", ") + JsonString(Latin1ToUtf8(traces[i]));
        }
        entry += "]";
      }
      jsonAnswers.push_back(entry + "}");
    } else {
      out << "SKU " << SkuText(skuId)
          << (options.allSkus && onlySkus.count(skuId) == 0 ? " (named by no SKU table)" : "") << ": "
          << DescribeAnswer(loaded.table, checked, platform) << "\n";
    }
    // Once false it stays false: if SKUs 0 and 2 succeed but 1 does not, the exit code is still
    // kExitFindings.
    allFound = allFound && checked.answer.status == EFI_SUCCESS;
  }
  if (output.format != OutputFormat::Text) {
    out << "{\n  \"file\": " << JsonString(file) << ",\n  \"namespace\": " << JsonString(GuidText(nameSpace))
        << ",\n  \"name\": " << JsonString(options.name)
        << ",\n  \"product\": " << (options.product ? JsonString(*options.product) : std::string("null"))
        << ",\n  \"answers\": [";
    for (size_t i = 0; i < jsonAnswers.size(); ++i) {
      out << (i == 0 ? "\n    " : ",\n    ") << jsonAnswers[i];
    }
    out << (jsonAnswers.empty() ? "]" : "\n  ]") << ",\n  \"findings\": ";
    WriteFindingsJson(file, loaded, output.quiet, out);
    out << "\n}\n";
  }
  return allFound ? kExitSuccess : kExitFindings;
}

}  // namespace zelk::defaults
