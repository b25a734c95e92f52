/** @file
  Two tables compared by the driver's answers.

  The answers for one name fall into classes of SKUs: each SKU whose `only`
  tables hold the name, in either table, is a class of its own, and every
  other SKU sees the `all` tables alone. So every name of either table is
  asked for the lowest SKU that has no `only` entry for it in either table
  (when there is one: even with every SKU named by some `only` table, a name
  of the `all` tables alone has such a SKU), and each SKU that an `only`
  table names is asked for the names its `only` tables hold, in either table.
  Each question is put to the driver, one boot per table and SKU asked, so
  the cost is in proportion to the two tables.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "DiffRunner.h"

#include <map>
#include <optional>

#include "TableAnswers.h"
#include "Utf16Text.h"

namespace zelk::defaults {
namespace {

// The name is the text of one of the two tables, which outlive the questions.
struct Question {
  EFI_GUID nameSpace;
  const std::u16string *name;
};

struct Difference {
  uint16_t skuId;
  bool everyOtherSku;  // the answer of every SKU without an `only` entry of its own for the name
  Question question;
  CheckedAnswer before;
  CheckedAnswer after;
};

bool SameAnswer(const CheckedAnswer &a, const CheckedAnswer &b) {
  return a.answer.status == b.answer.status && a.answer.value == b.answer.value;
}

// Per SKU, the names that `only` tables of that SKU hold: those of `index`,
// but none that `other` already asks for that SKU.
void AddOnlyQuestions(const NameIndex &index, const NameIndex *other,
                      std::map<uint16_t, std::vector<Question>> &questions) {
  for (const NamedEntry &entry : index.Entries()) {
    const NamedEntry *asked = other != nullptr ? other->Find(entry.nameSpace, *entry.name) : nullptr;
    for (const auto &[skuId, location] : entry.sources.firstOnly) {
      if (asked == nullptr || asked->sources.OnlyFor(skuId) == nullptr) {
        questions[skuId].push_back({entry.nameSpace, entry.name});
      }
    }
  }
}

// The lowest SKU for which neither table has an `only` entry of the name,
// or nothing when every SKU has one. The entries are sorted by SKU.
std::optional<uint16_t> LowestSkuOfAllTables(const NamedEntry *a, const NamedEntry *b) {
  static const std::vector<std::pair<uint16_t, AttributeLocation>> kNone;
  const auto &first = a != nullptr ? a->sources.firstOnly : kNone;
  const auto &second = b != nullptr ? b->sources.firstOnly : kNone;
  auto x = first.begin();
  auto y = second.begin();
  for (uint32_t skuId = 0; skuId <= 0xFFFF; ++skuId) {
    bool named = false;
    for (; x != first.end() && x->first <= skuId; ++x) {
      named = named || x->first == skuId;
    }
    for (; y != second.end() && y->first <= skuId; ++y) {
      named = named || y->first == skuId;
    }
    if (!named) {
      return static_cast<uint16_t>(skuId);
    }
  }
  return std::nullopt;
}

// Every name of either table, under the lowest SKU that sees it through the
// `all` tables alone.
void AddAllTableQuestions(const NameIndex &index, const NameIndex &other, bool skipShared,
                          std::map<uint16_t, std::vector<Question>> &questions) {
  for (const NamedEntry &entry : index.Entries()) {
    const NamedEntry *shared = other.Find(entry.nameSpace, *entry.name);
    if (skipShared && shared != nullptr) {
      continue;
    }
    if (const std::optional<uint16_t> skuId = LowestSkuOfAllTables(&entry, shared)) {
      questions[*skuId].push_back({entry.nameSpace, entry.name});
    }
  }
}

}  // namespace

int RunDiff(const DiffOptions &options, const FindingPolicy &policy, const OutputOptions &output, std::ostream &out,
            std::ostream &err) {
  const LoadedTable before = LoadAndShowFindings(options.before, policy, output.quiet, err);
  const LoadedTable after = LoadAndShowFindings(options.after, policy, output.quiet, err);
  const std::string beforeFile = DisplayName(options.before);
  const std::string afterFile = DisplayName(options.after);
  if (before.errors > 0 || after.errors > 0) {
    return kExitUnusable;
  }

  const NameIndex beforeIndex(before.table);
  const NameIndex afterIndex(after.table);
  std::map<uint16_t, std::vector<Question>> onlyQuestions;
  AddOnlyQuestions(beforeIndex, nullptr, onlyQuestions);
  AddOnlyQuestions(afterIndex, &beforeIndex, onlyQuestions);

  std::map<uint16_t, std::vector<Question>> allTableQuestions;
  AddAllTableQuestions(beforeIndex, afterIndex, false, allTableQuestions);
  AddAllTableQuestions(afterIndex, beforeIndex, true, allTableQuestions);

  DriverSession session;
  TableAnswerer beforeAnswerer(session, before.table);
  TableAnswerer afterAnswerer(session, after.table);
  std::vector<Difference> differences;
  std::string failure;
  // Answers of one table for one SKU, in one boot.
  auto answers = [&](TableAnswerer &answerer, const NameIndex &index, uint16_t skuId,
                     const std::vector<Question> &questions, std::vector<CheckedAnswer> *result) {
    if (!answerer.Boot(PlatformIdentity{std::nullopt, skuId}, &failure)) {
      return false;
    }
    static const NameSources kNowhere;
    for (const Question &question : questions) {
      const NamedEntry *entry = index.Find(question.nameSpace, *question.name);
      // A reference: a name's sources hold an entry per SKU that names it.
      const NameSources &sources = entry != nullptr ? entry->sources : kNowhere;
      CheckedAnswer checked = answerer.Ask(sources, question.nameSpace, *question.name);
      if (!checked.disagreement.empty()) {
        failure = GuidText(question.nameSpace) + " " + QuoteUtf16(*question.name) + ", SKU " + SkuText(skuId) + ": " +
                  checked.disagreement + "; the tool cannot say which rule answered";
        return false;
      }
      result->push_back(std::move(checked));
    }
    return true;
  };
  auto compare = [&](uint16_t skuId, bool everyOtherSku, const std::vector<Question> &questions) {
    std::vector<CheckedAnswer> beforeAnswers;
    std::vector<CheckedAnswer> afterAnswers;
    if (!answers(beforeAnswerer, beforeIndex, skuId, questions, &beforeAnswers) ||
        !answers(afterAnswerer, afterIndex, skuId, questions, &afterAnswers)) {
      return false;
    }
    for (size_t i = 0; i < questions.size(); ++i) {
      if (!SameAnswer(beforeAnswers[i], afterAnswers[i])) {
        differences.push_back(
            {skuId, everyOtherSku, questions[i], std::move(beforeAnswers[i]), std::move(afterAnswers[i])});
      }
    }
    return true;
  };
  bool ok = true;
  for (const auto &[skuId, questions] : allTableQuestions) {
    ok = ok && compare(skuId, true, questions);
  }
  for (const auto &[skuId, questions] : onlyQuestions) {
    ok = ok && compare(skuId, false, questions);
  }
  if (!ok) {
    err << "error: " << failure << "\n";
    return kExitUnusable;
  }

  const PlatformIdentity noProduct;
  if (output.format == OutputFormat::Text) {
    const std::string shownBefore = TerminalText(beforeFile, false);
    const std::string shownAfter = TerminalText(afterFile, false);
    for (const Difference &difference : differences) {
      out << GuidText(difference.question.nameSpace) << "  " << QuoteUtf16(*difference.question.name) << ", SKU "
          << SkuText(difference.skuId)
          << (difference.everyOtherSku ? " and every SKU without an `only` entry of its own for it" : "") << ":\n"
          << "  " << shownBefore << ": " << DescribeAnswer(before.table, difference.before, noProduct) << "\n"
          << "  " << shownAfter << ": " << DescribeAnswer(after.table, difference.after, noProduct) << "\n";
    }
    if (differences.empty()) {
      out << "the tables give the same answers for every SKU\n";
    } else {
      out << differences.size() << (differences.size() == 1 ? " answer differs\n" : " answers differ\n");
    }
  } else {
    out << "{\n  \"before\": " << JsonString(beforeFile) << ",\n  \"after\": " << JsonString(afterFile)
        << ",\n  \"equal\": " << (differences.empty() ? "true" : "false") << ",\n  \"differences\": [";
    bool first = true;
    for (const Difference &difference : differences) {
      out << (first ? "\n    " : ",\n    ") << "{\"namespace\": " << JsonString(GuidText(difference.question.nameSpace))
          << ", \"name\": " << JsonString(Utf16ToUtf8(*difference.question.name))
          << ", \"sku\": " << JsonString(SkuText(difference.skuId))
          << ", \"everyOtherSku\": " << (difference.everyOtherSku ? "true" : "false") << ", \"before\": {"
          << AnswerJsonMembers(before.table, difference.before) << "}, \"after\": {"
          << AnswerJsonMembers(after.table, difference.after) << "}}";
      first = false;
    }
    out << (first ? "]" : "\n  ]") << "\n}\n";
  }
  return differences.empty() ? kExitSuccess : kExitFindings;
}

}  // namespace zelk::defaults
