// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "ReferenceModel.h"

#include <cstring>

#include "Vocabulary.h"

extern "C" {
#include <Library/DebugLib.h>
}

namespace zelk::fuzz {
namespace {

constexpr UINT16 kSkuNotReported = 0xFFFF;
constexpr UINT16 kTableVersion = 1;
constexpr UINT32 kMatchOnly = 1;
constexpr UINT32 kMatchAll = 2;
// The bounds of the two documented string compares.
constexpr size_t kAttributeNameBound = 31;
constexpr size_t kProductNameBound = 32;

const std::u16string kOverriddenName = u"CECriticalSEL";

// Equal over at most bound characters, as a bounded UTF-16 compare that
// stops at the terminator.
bool EqualWithin(const std::u16string &a, const std::u16string &b, size_t bound) {
  for (size_t i = 0; i < bound; ++i) {
    char16_t ca = i < a.size() ? a[i] : 0;
    char16_t cb = i < b.size() ? b[i] : 0;
    if (ca != cb) {
      return false;
    }
    if (ca == 0) {
      return true;
    }
  }
  return true;
}

// "Enabled" as UTF-16LE with its terminator: the documented 16 bytes.
std::vector<uint8_t> OverrideValue() {
  std::vector<uint8_t> bytes;
  for (char16_t unit : std::u16string(u"Enabled")) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(0);
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace

// Keeps the lines that the debug settings let through.
class ReferenceModel::Tracer {
 public:
  explicit Tracer(const DebugPlan &debug) : debug_(debug) {}

  void operator()(ExpectedTrace trace) {
    if (kDebugBuild && debug_.printSwitch && (trace.level & debug_.levelMask) != 0) {
      lines_.push_back(std::move(trace));
    }
  }

  std::vector<ExpectedTrace> Take() { return std::move(lines_); }

 private:
  const DebugPlan &debug_;
  std::vector<ExpectedTrace> lines_;
};

ReferenceModel::ReferenceModel(const Scenario &scenario) : scenario_(scenario), platformInfo_(scenario.platformInfo) {}

Prediction ReferenceModel::Enter() {
  Tracer trace(scenario_.debug);
  const EntryPlan &entry = scenario_.entry;

  // The already-installed check asks LocateProtocol first when assertion
  // checks are on; then the platform information is located once.
  unsigned platformInfoLocate = (kDebugBuild && scenario_.debug.assertionChecks) ? 2 : 1;
  unsigned failingLocate = entry.fault == EntryFault::FirstLocateFails    ? 1
                           : entry.fault == EntryFault::SecondLocateFails ? 2
                                                                          : 0;
  // Only a record, with or without a product name, reports a SKU.
  bool recordRead = failingLocate != platformInfoLocate && (platformInfo_.mode == PlatformInfoMode::Product ||
                                                            platformInfo_.mode == PlatformInfoMode::NullProductName);
  skuId_ = recordRead ? platformInfo_.skuId : kSkuNotReported;

  // The driver's own installations, counted from the first: no library
  // constructor installs anything.
  unsigned failingInstall = entry.fault == EntryFault::FirstInstallFails    ? 1
                            : entry.fault == EntryFault::SecondInstallFails ? 2
                            : entry.fault == EntryFault::ThirdInstallFails  ? 3
                                                                            : 0;
  unsigned installCalls = 0;
  auto install = [&]() {
    ++installCalls;
    return installCalls == failingInstall ? entry.status : EFI_SUCCESS;
  };

  trace(traces::Loading());
  if (scenario_.builtInTable.mode == BuiltInTableMode::Table) {
    // Immediate path: the table is registered, the lookup protocol installed
    // and then the registration protocol; no event is created.
    table_ = scenario_.builtInTable.table;
    builtInTable_ = table_;
    EFI_STATUS lookup = install();
    trace(traces::DelayedInstall(lookup));
    EFI_STATUS registration = install();
    trace(traces::ProtocolInstall(registration));
    resident_ = !EFI_ERROR(registration);
    // An image that fails its entry is unloaded: nothing of it stays installed.
    lookupPublished_ = resident_ && !EFI_ERROR(lookup);
    return {registration, trace.Take()};
  }

  if (entry.fault == EntryFault::PublishEventFails) {
    trace(traces::CreatingEvent(entry.status));
    return {EFI_DEVICE_ERROR, trace.Take()};
  }
  trace(traces::CreatingEvent(EFI_SUCCESS));
  EFI_STATUS registration = install();
  if (EFI_ERROR(registration)) {
    return {registration, trace.Take()};
  }
  resident_ = true;
  publishEventArmed_ = true;
  return {EFI_SUCCESS, trace.Take()};
}

// Registering over the built-in table, by another table or NULL, is traced.
Prediction ReferenceModel::Register(const RegisterOp &op) {
  Tracer trace(scenario_.debug);
  if (builtInTable_ && table_ == builtInTable_ && op.table != builtInTable_) {
    trace(traces::BuiltInTableReplaced());
  }
  table_ = op.table;
  return {EFI_SUCCESS, trace.Take()};
}

// The first signal publishes the lookup protocol and closes the event, even
// when the installation fails; later signals reach nothing.
Prediction ReferenceModel::Signal(const SignalOp &op) {
  Tracer trace(scenario_.debug);
  if (!publishEventArmed_) {
    return {EFI_SUCCESS, {}};
  }
  publishEventArmed_ = false;
  EFI_STATUS install = op.installFailure.value_or(EFI_SUCCESS);
  lookupPublished_ = !EFI_ERROR(install);
  trace(traces::DelayedInstall(install));
  return {EFI_SUCCESS, trace.Take()};
}

void ReferenceModel::ChangePlatformInfo(const PlatformInfoOp &op) {
  platformInfo_ = op.plan.value_or(PlatformInfoPlan{});
}

RequestPrediction ReferenceModel::Request(const RequestOp &op) {
  Tracer trace(scenario_.debug);
  Answer answer;
  if (!op.name || op.nullSize || op.nullValue) {
    answer.status = EFI_INVALID_PARAMETER;
    return {answer, {}};
  }

  EFI_STATUS status = EFI_NOT_FOUND;
  if (EqualWithin(*op.name, kOverriddenName, kAttributeNameBound)) {
    trace(traces::Request());
    // A platform that supplies no interface, no GetPlatformInfo, no record or
    // no product name counts as one without the protocol, whose locate fails
    // with EFI_NOT_FOUND.
    bool productKnown = platformInfo_.mode == PlatformInfoMode::Product;
    if (op.locateFailure) {
      status = *op.locateFailure;
    } else if (!productKnown) {
      status = EFI_NOT_FOUND;
    } else {
      trace(traces::ProductName(platformInfo_.product));
      const std::u16string *listed = nullptr;
      for (const std::u16string &entry : OverrideListedProducts()) {
        if (EqualWithin(platformInfo_.product, entry, kProductNameBound)) {
          listed = &entry;
          break;
        }
      }
      if (listed != nullptr) {
        trace(traces::InOverrideList(*listed));
        answer.sizeWritten = true;
        answer.size = 16;
        answer.valueWritten = true;
        if (op.failAllocation) {
          answer.valueNull = true;
          answer.status = EFI_OUT_OF_RESOURCES;
          return {answer, trace.Take()};
        }
        answer.bytes = OverrideValue();
        trace(traces::Overriding());
        answer.status = EFI_SUCCESS;
        return {answer, trace.Take()};
      }
      trace(traces::NotOverriding());
      status = EFI_NOT_FOUND;
    }
  }

  answer.status = table_ ? Lookup(op, answer, trace) : status;
  return {answer, trace.Take()};
}

EFI_STATUS ReferenceModel::Lookup(const RequestOp &op, Answer &answer, Tracer &trace) const {
  const TableSpec &table = scenario_.tables[*table_];
  trace(traces::LookupEntered());
  if (!op.nameSpace) {
    trace(traces::InvalidParameter());
    return EFI_INVALID_PARAMETER;
  }
  if (table.version != kTableVersion) {
    trace(traces::IncompatibleVersion());
    return EFI_INCOMPATIBLE_VERSION;
  }
  const EFI_GUID &nameSpace = NamespaceChoices()[*op.nameSpace];
  trace(traces::Searching(*op.name, skuId_, nameSpace));

  const AttributeSpec *match = nullptr;
  for (const SkuTableSpec &sku : table.skuTables) {
    const EFI_GUID &skuNameSpace = NamespaceChoices()[sku.nameSpace];
    trace(traces::SkuTable(sku.matchType, sku.skuId, skuNameSpace));
    bool kindApplies = sku.matchType == kMatchAll || (sku.matchType == kMatchOnly && sku.skuId == skuId_);
    if (kindApplies && std::memcmp(&skuNameSpace, &nameSpace, sizeof(EFI_GUID)) == 0) {
      trace(traces::StartChecking(sku.skuId));
      for (const AttributeSpec &attribute : sku.attributes) {
        trace(traces::Attribute(attribute.name, attribute.value));
        if (attribute.name == *op.name) {
          match = &attribute;
          break;
        }
        trace(traces::NextAttribute());
      }
    }
    if (match != nullptr) {
      break;
    }
    trace(traces::NextSkuTable());
  }

  EFI_STATUS status = EFI_NOT_FOUND;
  if (match != nullptr) {
    if (op.failAllocation) {
      status = EFI_OUT_OF_RESOURCES;
    } else {
      answer.sizeWritten = true;
      answer.size = static_cast<UINT16>(match->value.size());
      answer.valueWritten = true;
      answer.bytes = match->value;
      status = EFI_SUCCESS;
      trace(traces::Found(match->name, match->value));
    }
  }
  trace(traces::LookupExit(status));
  return status;
}

}  // namespace zelk::fuzz
