/** @file
  The rule that gives the driver's answer to one question: the product
  override, or the SKU table and attribute that the driver's search order
  reaches first. Found by the tool's own pass over the table, and held
  against what the driver answered and, where it traces, against its trace.

  A question is put to the driver with only the SKU tables that can answer
  it registered (the first `all` table and the first `only` table of the SKU
  that hold the name, each from that attribute on): the driver's answer is
  the same as with the whole table, and asking every SKU or every name costs
  time in proportion to the table, not to its square.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DriverSession.h"
#include "InMemoryTable.h"
#include "TableChecker.h"
#include "TableModel.h"

namespace zelk::defaults {

// The product name of --product into the platform's record; false, with a
// message, when it is not UTF-8.
bool SetProductName(const std::optional<std::string> &utf8, PlatformIdentity *platform, std::ostream &err);

// The attribute that the driver's product override answers.
inline const std::u16string kOverriddenName = u"CECriticalSEL";

// Whether the driver's override list holds the product.
bool IsListedProduct(const std::u16string &product);

// Where one name of one namespace stands in the table.
struct NameSources {
  std::optional<AttributeLocation> firstAll;
  // Per SKU, the first `only` table that holds the name; sorted by SKU once
  // Finish has run.
  std::vector<std::pair<uint16_t, AttributeLocation>> firstOnly;
  size_t lastTable = SIZE_MAX;  // while indexing: the SKU table last met in

  // The attribute that the table search answers with for the SKU.
  std::optional<AttributeLocation> For(uint16_t skuId) const;
  // The first `only` table of the SKU that holds the name, or nullptr.
  const AttributeLocation *OnlyFor(uint16_t skuId) const;
  // Add in table order, then Finish.
  void Add(const SkuTableEntry &skuTable, AttributeLocation location);
  void Finish();
};

// One pass over the table for one name.
NameSources FindSources(const DefaultTable &table, const EFI_GUID &nameSpace, const std::u16string &name);

// What the table and the override say the driver must answer.
struct ExpectedAnswer {
  enum class Source { Override, Table, IncompatibleVersion, NotFound } source = Source::NotFound;
  std::optional<AttributeLocation> location;
  std::vector<uint8_t> value;
};

// The table registered for one question: only the SKU tables that can
// answer it, or with `wholeTable` the whole table, so that the driver's trace
// is the one firmware prints.
class QuestionTable {
 public:
  QuestionTable(const InMemoryTable &memory, const NameSources &sources, uint16_t skuId, bool wholeTable);
  QuestionTable(const QuestionTable &) = delete;
  QuestionTable &operator=(const QuestionTable &) = delete;

  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *Table() const { return table_; }
  // The index in the whole table of the registered SKU table `index`.
  size_t WholeTableIndex(size_t index) const { return whole_ ? index : indices_.at(index); }

 private:
  bool whole_;
  std::vector<size_t> indices_;
  std::vector<PLATFORM_DEFAULT_SKU_TABLE> records_;
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE view_{};
  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table_;
};

struct CheckedAnswer {
  DriverAnswer answer;
  ExpectedAnswer expected;
  // Empty when the driver's answer and trace agree with the expectation.
  std::string disagreement;
};

// Holds the driver's answer (and its trace since the question was put, empty
// when the driver does not trace) to the rule. `driverOverrode`: whether the
// driver itself answered from its override (AskOverride).
CheckedAnswer CheckAnswer(const DefaultTable &table, const NameSources &sources, const QuestionTable &asked,
                          const PlatformIdentity &platform, const std::u16string &name, DriverAnswer answer,
                          bool driverOverrode, const std::vector<std::string> &traces);

// Whether the driver, in its current boot, answers the name from its product
// override rather than from a table. Only the override's attribute is asked
// again; the driver's registered table is then one with no SKU tables.
bool AskOverride(DriverSession &session, const EFI_GUID &nameSpace, const std::u16string &name);

// "Success, 16 bytes: "Enabled", from SKU table 1 (all), attribute on line 24".
std::string DescribeAnswer(const DefaultTable &table, const CheckedAnswer &checked, const PlatformIdentity &platform);

// The same as JSON members (no braces): "status", "size", "value" ({"text"}
// or {"hex"}) and "source" ({"kind": "override" | "sku-table" | "none", ...}).
std::string AnswerJsonMembers(const DefaultTable &table, const CheckedAnswer &checked);

// "2 bytes: 2C 01" or "16 bytes: "Enabled"".
std::string DescribeValue(const std::vector<uint8_t> &value);

}  // namespace zelk::defaults
