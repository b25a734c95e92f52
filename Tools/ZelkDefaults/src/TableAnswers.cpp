/** @file
  Names of a table and the driver's answers for them.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "TableAnswers.h"

namespace zelk::defaults {

// Indexes the names of a table and puts them to a booted driver one at a time. NameIndex walks the
// SKU tables once, numbers each namespace, and keeps one entry per namespace and name that gathers
// its sources. TableAnswerer keeps one session across questions: Boot must succeed before Ask,
// because it also stores the platform that Ask checks against.
std::string NameIndex::GuidKey(const EFI_GUID &guid) {
  return std::string(reinterpret_cast<const char *>(&guid), sizeof(guid));
}

NameIndex::NameIndex(const DefaultTable &table) {
  for (size_t index = 0; index < table.skuTables.size(); ++index) {
    const SkuTableEntry &skuTable = table.skuTables[index];
    // The map's size is read before the insertion and ignored for a known namespace, so namespaces
    // A, B, A get 0, 1, 0.
    const uint32_t nameSpace =
        namespaces_.emplace(GuidKey(skuTable.nameSpace), static_cast<uint32_t>(namespaces_.size())).first->second;
    for (size_t position = 0; position < skuTable.attributes.size(); ++position) {
      const std::u16string &name = skuTable.attributes[position].name;
      auto [slot, added] = index_.emplace(Key{nameSpace, name}, static_cast<uint32_t>(entries_.size()));
      if (added) {
        // The slot number is this entry's position, so both containers must grow together. The
        // entry points at the table's own string, so the table must outlive the index.
        entries_.push_back({skuTable.nameSpace, &name, {}});
      }
      NameSources &sources = entries_[slot->second].sources;
      // Only the first attribute of a name in a SKU table is ever reached.
      if (sources.lastTable != index) {
        sources.Add(skuTable, AttributeLocation{index, position});
        sources.lastTable = index;
      }
    }
  }
  for (NamedEntry &entry : entries_) {
    entry.sources.Finish();
  }
}

const NamedEntry *NameIndex::Find(const EFI_GUID &nameSpace, const std::u16string &name) const {
  auto known = namespaces_.find(GuidKey(nameSpace));
  if (known == namespaces_.end()) {
    return nullptr;
  }
  auto found = index_.find(Key{known->second, name});
  return found == index_.end() ? nullptr : &entries_[found->second];
}

// The answers are held to the trace's format strings: nothing is printed.
TableAnswerer::TableAnswerer(DriverSession &session, const DefaultTable &table)
    : session_(session), table_(table), memory_(table) {
  session_.SetTraceFormatting(false);
}

bool TableAnswerer::Boot(const PlatformIdentity &platform, std::string *failure) {
  platform_ = platform;
  EFI_STATUS status = session_.Boot(platform);
  if (!EFI_ERROR(status)) {
    // Publishing is tried only after a good boot, so status holds the first failure of the two.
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
  // Cleared after Register, so that the traces read below come from the lookup alone.
  session_.ClearTraces();
  DriverAnswer answer = EFI_ERROR(registered) ? DriverAnswer{} : session_.Ask(nameSpace, name);
  if (EFI_ERROR(registered) || !answer.lookupProtocolFound) {
    checked.disagreement = "the driver's protocols are missing";
    return checked;
  }
  const std::vector<std::string> traces = session_.Traces();
  const bool overrode = AskOverride(session_, nameSpace, name);
  return CheckAnswer(table_, sources, asked, platform_, name, std::move(answer), overrode, traces);
}

}  // namespace zelk::defaults
