// The questions a round trip asks of a table: every name of the table (and
// one it lacks, and the overridden name) in every namespace of the table (and
// one it lacks), for every SKU that query --all-skus asks, on a platform with
// no product name, an unlisted one and a listed one.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <set>
#include <string>
#include <vector>

#include "DriverSession.h"
#include "QueryRunner.h"
#include "TableModel.h"

namespace zelk::defaults::test {

struct Question {
  EFI_GUID nameSpace;
  std::u16string name;
  PlatformIdentity platform;
};

inline std::vector<Question> EveryQuestion(const DefaultTable &table) {
  std::vector<EFI_GUID> nameSpaces;
  std::set<std::u16string> names = {u"NoSuchAttribute", u"CECriticalSEL"};
  for (const SkuTableEntry &skuTable : table.skuTables) {
    bool known = false;
    for (const EFI_GUID &guid : nameSpaces) {
      known = known || SameGuid(guid, skuTable.nameSpace);
    }
    if (!known) {
      nameSpaces.push_back(skuTable.nameSpace);
    }
    for (const AttributeEntry &attribute : skuTable.attributes) {
      names.insert(attribute.name);
    }
  }
  nameSpaces.push_back(EFI_GUID{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}});

  const std::vector<std::optional<std::u16string>> products = {std::nullopt, u"Ondrix shelf K99 Z",
                                                               u"Ondrix shelf K21 A"};
  std::vector<Question> questions;
  for (const EFI_GUID &nameSpace : nameSpaces) {
    for (const std::u16string &name : names) {
      for (uint16_t skuId : SkusToAsk(table)) {
        for (const auto &product : products) {
          questions.push_back({nameSpace, name, PlatformIdentity{product, skuId}});
        }
      }
    }
  }
  return questions;
}

inline std::string Describe(const Question &question) {
  return GuidText(question.nameSpace) + " " + std::string(question.name.begin(), question.name.end()) + " SKU " +
         SkuText(question.platform.skuId) + (question.platform.productName ? " with a product" : "");
}

}  // namespace zelk::defaults::test
