/** @file
  diff held to a model over generated table pairs: the model answers every
  name of either table for every one of the 65,536 SKUs by the search order
  alone (the first SKU table, in file order, of the namespace that applies to
  the SKU and holds the name), and diff must report every answer that
  differs, none that does not, and equality only when nothing differs. Among
  the pairs are shapes in which `only` tables name every SKU, where a name
  that the `all` tables alone hold is still answered differently.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DiffRunner.h"
#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

constexpr uint32_t kSkuCount = 0x10000;
const char *const kNamespaces[] = {"4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046", "9A0B7C21-3D4E-4F56-8A9B-0C1D2E3F4A5B"};
const char *const kNames[] = {"A", "B", "Y"};
const char *const kValues[] = {"One", "Two"};

struct ModelAttribute {
  int name;
  int value;
};

struct ModelSkuTable {
  bool all;
  uint16_t sku;
  int nameSpace;
  std::vector<ModelAttribute> attributes;
};

using ModelTable = std::vector<ModelSkuTable>;

std::string Yaml(const ModelTable &table) {
  std::string yaml = table.empty() ? "sku-tables: []\n" : "sku-tables:\n";
  for (const ModelSkuTable &skuTable : table) {
    yaml += skuTable.all ? "  - match: all\n" : "  - match: only\n    sku: " + std::to_string(skuTable.sku) + "\n";
    yaml += std::string("    namespace: ") + kNamespaces[skuTable.nameSpace] + "\n    attributes:";
    if (skuTable.attributes.empty()) {
      yaml += " []";
    }
    yaml += "\n";
    for (const ModelAttribute &attribute : skuTable.attributes) {
      yaml += std::string("      - {name: ") + kNames[attribute.name] + ", value: " + kValues[attribute.value] + "}\n";
    }
  }
  return yaml;
}

// Per namespace and name, the answer for every SKU (a value, or -1 for not
// found), and which SKUs an `only` table holding the name applies to.
struct ModelAnswers {
  std::map<std::pair<int, int>, std::vector<int>> answer;
  std::map<std::pair<int, int>, std::vector<bool>> ownEntry;
};

ModelAnswers Answer(const ModelTable &table) {
  ModelAnswers answers;
  auto slot = [&](int nameSpace, int name) -> std::vector<int> & {
    auto [at, added] = answers.answer.try_emplace({nameSpace, name}, kSkuCount, -1);
    (void)added;
    answers.ownEntry.try_emplace({nameSpace, name}, kSkuCount, false);
    return at->second;
  };
  for (const ModelSkuTable &skuTable : table) {
    std::set<int> seen;
    for (const ModelAttribute &attribute : skuTable.attributes) {
      if (!seen.insert(attribute.name).second) {
        continue;  // only a table's first attribute of a name is ever reached
      }
      std::vector<int> &answer = slot(skuTable.nameSpace, attribute.name);
      if (skuTable.all) {
        for (int &value : answer) {
          value = value < 0 ? attribute.value : value;
        }
      } else {
        answers.ownEntry[{skuTable.nameSpace, attribute.name}][skuTable.sku] = true;
        int &value = answer[skuTable.sku];
        value = value < 0 ? attribute.value : value;
      }
    }
  }
  return answers;
}

struct Reported {
  std::string nameSpace;
  std::string name;
  uint32_t sku;
  bool everyOtherSku;
};

std::vector<Reported> ParseDiff(const std::string &output) {
  static const std::regex kLine(
      R"re(^([0-9A-F-]{36})  "([A-Z])", SKU 0x([0-9A-F]+)( and every SKU without an `only` entry of its own for it)?:$)re");
  std::vector<Reported> reported;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, kLine)) {
      reported.push_back({match[1], match[2], static_cast<uint32_t>(std::stoul(match[3], nullptr, 16)),
                          match[4].matched});
    }
  }
  return reported;
}

// What is wrong with diff's output for the pair, or empty.
std::string HoldToModel(const ModelTable &before, const ModelTable &after) {
  ScratchDirectory scratch;
  const DiffOptions options{scratch.Write("a.yaml", Yaml(before)), scratch.Write("b.yaml", Yaml(after))};
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunDiff(options, {}, {}, out, err);
  if (status != 0 && status != 1) {
    return "diff failed: " + err.str();
  }
  const std::vector<Reported> reported = ParseDiff(out.str());

  const ModelAnswers a = Answer(before);
  const ModelAnswers b = Answer(after);
  std::set<std::pair<int, int>> names;
  for (const ModelAnswers *answers : {&a, &b}) {
    for (const auto &[key, answer] : answers->answer) {
      names.insert(key);
    }
  }
  const std::vector<int> nowhere(kSkuCount, -1);
  const std::vector<bool> noEntry(kSkuCount, false);
  size_t differing = 0;
  for (const auto &key : names) {
    const std::vector<int> &x = a.answer.count(key) ? a.answer.at(key) : nowhere;
    const std::vector<int> &y = b.answer.count(key) ? b.answer.at(key) : nowhere;
    const std::vector<bool> &ownX = a.ownEntry.count(key) ? a.ownEntry.at(key) : noEntry;
    const std::vector<bool> &ownY = b.ownEntry.count(key) ? b.ownEntry.at(key) : noEntry;
    const std::string nameSpace = kNamespaces[key.first];
    const std::string name = kNames[key.second];
    std::vector<const Reported *> mine;
    for (const Reported &entry : reported) {
      if (entry.nameSpace == nameSpace && entry.name == name) {
        mine.push_back(&entry);
        if (x[entry.sku] == y[entry.sku]) {
          return name + " reported for SKU " + std::to_string(entry.sku) + ", where the answers are the same";
        }
      }
    }
    for (uint32_t sku = 0; sku < kSkuCount; ++sku) {
      if (x[sku] == y[sku]) {
        continue;
      }
      ++differing;
      const bool ownClass = ownX[sku] || ownY[sku];
      bool covered = false;
      for (const Reported *entry : mine) {
        covered = covered || entry->sku == sku || (entry->everyOtherSku && !ownClass);
      }
      if (!covered) {
        return nameSpace + " " + name + " differs for SKU " + std::to_string(sku) + ", but diff does not say so";
      }
    }
  }
  if ((status == 0) != (differing == 0) || (reported.empty() != (differing == 0))) {
    return "diff's exit " + std::to_string(status) + " for " + std::to_string(differing) + " differing answers";
  }
  return "";
}

ModelTable RandomTable(std::mt19937 &random) {
  const uint16_t skus[] = {0, 1, 2, 7, 0xFFFF};
  ModelTable table;
  for (int count = random() % 5; count > 0; --count) {
    ModelSkuTable skuTable{random() % 2 == 0, skus[random() % 5], static_cast<int>(random() % 2), {}};
    for (int attributes = random() % 4; attributes > 0; --attributes) {
      skuTable.attributes.push_back({static_cast<int>(random() % 3), static_cast<int>(random() % 2)});
    }
    table.push_back(skuTable);
  }
  return table;
}

// `only` tables for SKUs first..last, each holding one name of its own.
ModelTable OnlyTables(uint32_t first, uint32_t last) {
  ModelTable table;
  for (uint32_t sku = first; sku <= last; ++sku) {
    table.push_back({false, static_cast<uint16_t>(sku), 0, {{static_cast<int>(sku % 2), 0}}});
  }
  return table;
}

ModelTable Joined(ModelTable first, const ModelTable &second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST(DiffModelTest, SmallGeneratedPairsAgreeWithTheModel) {
  std::mt19937 random(26);
  for (int pair = 0; pair < 150; ++pair) {
    const ModelTable before = RandomTable(random);
    // Half the pairs differ by one change at most, so that equality is met.
    ModelTable after = before;
    if (pair % 2 == 0) {
      after = RandomTable(random);
    } else if (!after.empty() && !after.back().attributes.empty()) {
      after.back().attributes.back().value ^= static_cast<int>(random() % 2);
    }
    const std::string problem = HoldToModel(before, after);
    ASSERT_EQ(problem, "") << "A:\n" << Yaml(before) << "B:\n" << Yaml(after);
  }
}

// Every SKU is named by an `only` table of one table or the other (a table
// holds 65,535 SKU tables at most), as in the pair that diff once called
// equal (an `all` table's name Y answered One and Two), and with the same
// answers on both sides. One test each, so that they run side by side.
struct EveryNamedShape {
  const char *title;
  ModelTable before;
  ModelTable after;
};

void PrintTo(const EveryNamedShape &shape, std::ostream *out) { *out << shape.title; }

class EveryNamedTest : public ::testing::TestWithParam<EveryNamedShape> {};

TEST_P(EveryNamedTest, PairsThatNameEverySkuAgreeWithTheModel) {
  EXPECT_EQ(HoldToModel(GetParam().before, GetParam().after), "");
}

std::vector<EveryNamedShape> EveryNamedShapes() {
  const ModelTable allOne{{true, 0, 0, {{2, 0}}}};
  const ModelTable allTwo{{true, 0, 0, {{2, 1}}}};
  const ModelTable allAsOnly{{true, 0, 0, {{0, 0}, {1, 0}, {2, 0}}}};
  return {
      {"SplitSkusAllValueDiffers", Joined(OnlyTables(0, 0xFFFD), allOne), Joined(OnlyTables(2, 0xFFFF), allTwo)},
      {"SplitSkusSameAnswers", Joined(OnlyTables(0, 0xFFFD), allAsOnly), Joined(allAsOnly, OnlyTables(2, 0xFFFF))},
  };
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryNamedTest, ::testing::ValuesIn(EveryNamedShapes()),
                         [](const ::testing::TestParamInfo<EveryNamedShape> &info) { return info.param.title; });

}  // namespace
}  // namespace zelk::defaults::test
