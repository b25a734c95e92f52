/** @file
  Names of a table and the driver's answers for them.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "TableAnswers.h"

namespace zelk::defaults {

std::string NameIndex::Key(const EFI_GUID &nameSpace, const std::u16string &name) {
  std::string key(reinterpret_cast<const char *>(&nameSpace), sizeof(nameSpace));
  key.append(reinterpret_cast<const char *>(name.data()), name.size() * sizeof(char16_t));
  return key;
}

NameIndex::NameIndex(const DefaultTable &table) {
  for (size_t index = 0; index < table.skuTables.size(); ++index) {
    const SkuTableEntry &skuTable = table.skuTables[index];
    for (size_t position = 0; position < skuTable.attributes.size(); ++position) {
      const std::u16string &name = skuTable.attributes[position].name;
      auto [slot, added] = index_.emplace(Key(skuTable.nameSpace, name), entries_.size());
      if (added) {
        entries_.push_back({skuTable.nameSpace, name, {}});
      }
      NameSources &sources = entries_[slot->second].sources;
      // Only the first attribute of a name in a SKU table is ever reached.
      if (sources.lastTable != index) {
        sources.Add(skuTable, AttributeLocation{index, position});
        sources.lastTable = index;
      }
    }
  }
}

const NamedEntry *NameIndex::Find(const EFI_GUID &nameSpace, const std::u16string &name) const {
  auto found = index_.find(Key(nameSpace, name));
  return found == index_.end() ? nullptr : &entries_[found->second];
}

TableAnswerer::TableAnswerer(DriverSession &session, const DefaultTable &table)
    : session_(session), table_(table), memory_(table) {}

bool TableAnswerer::Boot(const PlatformIdentity &platform, std::string *failure) {
  platform_ = platform;
  EFI_STATUS status = session_.Boot(platform);
  if (!EFI_ERROR(status)) {
    status = session_.SignalPublish();
  }
  if (EFI_ERROR(status)) {
    *failure = "the simulated boot for SKU " + SkuText(platform.skuId) + " failed: " + StatusText(status);
    return false;
  }
  return true;
}

CheckedAnswer TableAnswerer::Ask(const NameSources &sources, const EFI_GUID &nameSpace, const std::u16string &name) {
  const QuestionTable asked(memory_, sources, platform_.skuId, false);
  CheckedAnswer checked;
  const EFI_STATUS registered = session_.Register(asked.Table());
  session_.ClearTraces();
  DriverAnswer answer = EFI_ERROR(registered) ? DriverAnswer{} : session_.Ask(nameSpace, name);
  if (EFI_ERROR(registered) || !answer.lookupProtocolFound) {
    checked.disagreement = "the driver's protocols are missing";
    return checked;
  }
  return CheckAnswer(table_, sources, asked, platform_, name, std::move(answer), session_.Traces());
}

}  // namespace zelk::defaults
