// The input format, in the order the bytes are read (every "choice" is one
// byte taken modulo the number of options, see ByteReader):
//   debug byte: bit 0 print switch, bit 1 assertion checks, bits 2-3 level mask
//   platform information at entry (DecodePlatformInfo)
//   entry fault choice of 16 (most mean none), then its status choice
//   table count 1..3, then each table (DecodeTable)
//   built-in table hook choice of 8 (most mean none), then its table choice
//   operations until the input ends (DecodeOperation)
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "Scenario.h"

#include "ByteReader.h"
#include "Vocabulary.h"

extern "C" {
#include <Library/DebugLib.h>
}

namespace zelk::fuzz {
namespace {

EFI_STATUS DecodeFailureStatus(ByteReader &in) { return FailureStatusChoices()[in.Below(FailureStatusChoices().size())]; }

DebugPlan DecodeDebug(ByteReader &in) {
  static const UINTN levelMasks[] = {DEBUG_ERROR | DEBUG_VERBOSE | DEBUG_INFO, DEBUG_ERROR, DEBUG_VERBOSE, 0};
  uint8_t bits = in.Byte();
  DebugPlan plan;
  plan.printSwitch = (bits & 1) != 0;
  plan.assertionChecks = (bits & 2) != 0;
  plan.levelMask = levelMasks[(bits >> 2) & 3];
  return plan;
}

PlatformInfoPlan DecodePlatformInfo(ByteReader &in) {
  PlatformInfoPlan plan;
  switch (in.Below(8)) {
    case 0: plan.mode = PlatformInfoMode::Absent; break;
    case 1: plan.mode = PlatformInfoMode::NoRecord; break;
    case 2: plan.mode = PlatformInfoMode::NullProductName; break;
    case 4: plan.mode = PlatformInfoMode::NullInterface; break;
    case 5: plan.mode = PlatformInfoMode::NullGetPlatformInfo; break;
    default: plan.mode = PlatformInfoMode::Product; break;
  }
  plan.product = ProductChoices()[in.Below(ProductChoices().size())];
  plan.skuId = SkuChoices()[in.Below(SkuChoices().size())];
  return plan;
}

EntryPlan DecodeEntry(ByteReader &in) {
  EntryPlan plan;
  switch (in.Below(16)) {
    case 10: plan.fault = EntryFault::ThirdInstallFails; break;
    case 11: plan.fault = EntryFault::FirstLocateFails; break;
    case 12: plan.fault = EntryFault::SecondLocateFails; break;
    case 13: plan.fault = EntryFault::PublishEventFails; break;
    case 14: plan.fault = EntryFault::FirstInstallFails; break;
    case 15: plan.fault = EntryFault::SecondInstallFails; break;
    default: return plan;
  }
  plan.status = DecodeFailureStatus(in);
  return plan;
}

std::vector<uint8_t> Utf16Bytes(const std::u16string &text, bool terminated) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  if (terminated) {
    bytes.push_back(0);
    bytes.push_back(0);
  }
  return bytes;
}

// Value kinds: a word with its terminator, a word without it, raw bytes of
// any size up to kMaxRawValueSize (odd sizes too), or nothing at all.
std::vector<uint8_t> DecodeValue(ByteReader &in) {
  switch (in.Below(4)) {
    case 0: return Utf16Bytes(ValueWordChoices()[in.Below(ValueWordChoices().size())], true);
    case 1: return Utf16Bytes(ValueWordChoices()[in.Below(ValueWordChoices().size())], false);
    case 2: return in.Bytes(in.Below(kMaxRawValueSize + 1));
    default: return {};
  }
}

SkuTableSpec DecodeSkuTable(ByteReader &in) {
  SkuTableSpec sku;
  sku.matchType = static_cast<UINT32>(in.Below(4));
  sku.skuId = SkuChoices()[in.Below(SkuChoices().size())];
  sku.nameSpace = in.Below(NamespaceChoices().size());
  size_t count = in.Below(kMaxAttributes + 1);
  for (size_t i = 0; i < count; ++i) {
    AttributeSpec attribute;
    attribute.name = AttributeNameChoices()[in.Below(AttributeNameChoices().size())];
    attribute.value = DecodeValue(in);
    sku.attributes.push_back(std::move(attribute));
  }
  return sku;
}

// Version 1 mostly; 0 and 2 now and then.
TableSpec DecodeTable(ByteReader &in) {
  TableSpec table;
  size_t version = in.Below(8);
  table.version = version == 0 ? 0 : version == 1 ? 2 : 1;
  size_t count = in.Below(kMaxSkuTables + 1);
  for (size_t i = 0; i < count; ++i) {
    table.skuTables.push_back(DecodeSkuTable(in));
  }
  return table;
}

BuiltInTablePlan DecodeBuiltInTable(ByteReader &in, size_t tableCount) {
  BuiltInTablePlan plan;
  switch (in.Below(8)) {
    case 5: plan.mode = BuiltInTableMode::Table; break;
    case 6: plan.mode = BuiltInTableMode::ErrorWithTable; break;
    case 7: plan.mode = BuiltInTableMode::WarningWithTable; break;
    default: return plan;
  }
  plan.table = in.Below(tableCount);
  return plan;
}

RequestOp DecodeRequest(ByteReader &in) {
  RequestOp request;
  size_t nameSpace = in.Below(NamespaceChoices().size() + 1);
  if (nameSpace < NamespaceChoices().size()) {
    request.nameSpace = nameSpace;
  }
  size_t name = in.Below(AttributeNameChoices().size() + 1);
  if (name < AttributeNameChoices().size()) {
    request.name = AttributeNameChoices()[name];
  }
  // NULL out-pointers are rare, so that most requests reach the lookup.
  uint8_t pointers = in.Byte();
  request.nullSize = (pointers & 0x0F) == 0x0F;
  request.nullValue = (pointers & 0xF0) == 0xF0;
  uint8_t faults = in.Byte();
  request.failAllocation = (faults & 1) != 0;
  request.keepBuffer = (faults & 2) != 0;
  if ((faults & 4) != 0) {
    request.locateFailure = DecodeFailureStatus(in);
  }
  return request;
}

Operation DecodeOperation(ByteReader &in, size_t tableCount) {
  switch (in.Below(8)) {
    case 0: {
      RegisterOp op;
      size_t table = in.Below(tableCount + 1);
      if (table < tableCount) {
        op.table = table;
      }
      return op;
    }
    case 1: {
      SignalOp op;
      if (in.Below(4) == 0) {
        op.installFailure = DecodeFailureStatus(in);
      }
      return op;
    }
    case 7: {
      PlatformInfoOp op;
      if (in.Below(4) != 0) {
        op.plan = DecodePlatformInfo(in);
      }
      return op;
    }
    default:
      return DecodeRequest(in);
  }
}

}  // namespace

Scenario DecodeScenario(const uint8_t *data, size_t size) {
  ByteReader in(data, size);
  Scenario scenario;
  scenario.debug = DecodeDebug(in);
  scenario.platformInfo = DecodePlatformInfo(in);
  scenario.entry = DecodeEntry(in);
  size_t tableCount = 1 + in.Below(kMaxTables);
  for (size_t i = 0; i < tableCount; ++i) {
    scenario.tables.push_back(DecodeTable(in));
  }
  scenario.builtInTable = DecodeBuiltInTable(in, tableCount);
  while (!in.Exhausted() && scenario.operations.size() < kMaxOperations) {
    scenario.operations.push_back(DecodeOperation(in, tableCount));
  }
  return scenario;
}

}  // namespace zelk::fuzz
