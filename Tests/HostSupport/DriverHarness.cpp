// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverHarness.h"

#include "ExpectedTraces.h"
#include "TraceText.h"

#include <cstdint>

extern "C" {
#include <Library/UefiBootServicesTableLib.h>
}

namespace zelk::test {

// Runs the driver against fake boot services and gathers what it does for the tests to judge.
// SetUp clears the state shared between tests, then a test loads the driver and finds its
// protocols through the fake's handles. Ask and AskTable both pass their call to Collect, which
// supplies the outputs, copies a returned pool buffer and frees it. TearDown fails the test if
// pool faults or assertion reports were recorded, so these checks cover every test that uses the
// fixture.
const EFI_GUID kNamespaceA = {0x1b2c3d4e, 0x5f60, 0x4172, {0x83, 0x94, 0xa5, 0xb6, 0xc7, 0xd8, 0xe9, 0xfa}};
const EFI_GUID kNamespaceB = {0x0a0b0c0d, 0x0e0f, 0x4010, {0x91, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}};

std::string GuidText(const EFI_GUID &guid) { return zelk::host::GuidToString(guid); }

// Joins the bytes in pairs, low byte first, and stops at a zero unit or when fewer than two bytes
// are left. Bytes 41 00 42 00 43 give "AB": the odd last byte is dropped.
std::u16string Answer::Text() const {
  std::u16string text;
  for (size_t i = 0; i + 1 < value.size(); i += 2) {
    char16_t c = static_cast<char16_t>(value[i] | (value[i + 1] << 8));
    if (c == 0) {
      break;
    }
    text += c;
  }
  return text;
}

void DriverTest::SetUp() {
  fake_.Reset();
  zelk::host::ResetDebugLog();
  PlatformInfoFake::Reset();
  imageHandle_ = nullptr;
}

void DriverTest::TearDown() {
  EXPECT_TRUE(fake_.PoolFaults().empty()) << "the driver misused the pool";
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(zelk::host::AssertionReports().empty()) << zelk::host::AssertionReports().front();
}

EFI_STATUS DriverTest::LoadDriver() {
  return zelk::host::LoadDriverImage(fake_, &imageHandle_);
}

// Looks the protocol up afresh on each call, so the result follows installs made since the last
// one. Gives nullptr when no handle carries it, and the first handle's interface when several do.
PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *DriverTest::Registration() const {
  std::vector<EFI_HANDLE> handles = fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid);
  return handles.empty() ? nullptr
                         : static_cast<PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *>(
                               fake_.InterfaceOn(handles.front(), gZelkPlatformDefaultTableRegistrationProtocolGuid));
}

PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *DriverTest::LookupProtocol() const {
  std::vector<EFI_HANDLE> handles = fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid);
  return handles.empty() ? nullptr
                         : static_cast<PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *>(
                               fake_.InterfaceOn(handles.front(), gZelkPlatformDefaultAttributeProtocolGuid));
}

EFI_STATUS DriverTest::Register(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table) const {
  PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *registration = Registration();
  EXPECT_NE(registration, nullptr) << "the registration protocol is not installed";
  // EXPECT_NE records a failure but lets the code run on, so the null case still needs its own
  // return.
  return registration == nullptr ? EFI_NOT_FOUND : registration->RegisterTable(registration, table);
}

EFI_STATUS DriverTest::SignalPublish() { return fake_.SignalGroup(gZelkPlatformDefaultAttributePublishEventGuid); }

// Both callers hand in a lambda that takes the two output pointers, so the protocol path and the
// direct table path are measured in the same way.
template <typename Call>
Answer DriverTest::Collect(Call call) {
  // Sentinels show whether the outputs were written.
  constexpr UINT16 kSizeSentinel = 0xBEEF;
  VOID *const valueSentinel = reinterpret_cast<VOID *>(static_cast<uintptr_t>(0x5a5a5a5a));
  UINT16 size = kSizeSentinel;
  VOID *value = valueSentinel;

  Answer answer;
  answer.status = call(&size, &value);
  answer.sizeTouched = size != kSizeSentinel;
  answer.valueTouched = value != valueSentinel;
  answer.size = size;
  if (answer.valueTouched && value != nullptr) {
    // Must be worked out before FreePool below, while the buffer is still outstanding.
    answer.valueFromPool = fake_.IsPoolBuffer(value) && fake_.PoolBufferSize(value) == size;
    if (fake_.IsPoolBuffer(value)) {
      const UINT8 *bytes = static_cast<const UINT8 *>(value);
      // Copies by the pool's own record of the size, not the size the driver reported. A wrong
      // reported size then shows as valueFromPool being false instead of causing a read past the
      // buffer.
      answer.value.assign(bytes, bytes + fake_.PoolBufferSize(value));
      EXPECT_EQ(gBS->FreePool(value), EFI_SUCCESS);
    }
  }
  return answer;
}

Answer DriverTest::Ask(const EFI_GUID *nameSpace, const CHAR16 *name) {
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *protocol = LookupProtocol();
  EXPECT_NE(protocol, nullptr) << "the lookup protocol is not installed";
  // The answer for a missing protocol keeps both touched flags false, as no call was made.
  if (protocol == nullptr) {
    Answer missing;
    missing.status = EFI_NOT_FOUND;
    return missing;
  }
  return Collect([&](UINT16 *size, VOID **value) {
    return protocol->GetDefaultValue(protocol, nameSpace, name, size, value);
  });
}

Answer DriverTest::AskTable(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table, const EFI_GUID *nameSpace, UINT16 skuId,
                            const CHAR16 *name) {
  // Needs no installed protocol: the table and SKU come straight from the test.
  return Collect([&](UINT16 *size, VOID **value) {
    return zelk::host::DriverTableLookup(table, nameSpace, skuId, name, size, value);
  });
}

std::vector<std::string> DriverTest::Traces() const { return zelk::host::DebugTexts(); }

void DriverTest::ClearTraces() const { zelk::host::ClearDebugMessages(); }

UINTN TraceLevelOf(const std::string &line) { return zelk::facts::LevelOfTraceText(line); }

void DriverTest::ExpectTraces(const std::vector<std::string> &expected) const {
  if (!kTracesEnabled) {
    EXPECT_TRUE(Traces().empty());
    return;
  }
  // DEBUG () prints no line whose level the build's fixed level leaves out.
  std::vector<std::string> printed;
  for (const std::string &line : expected) {
    // Filters the expected lines by the same level check that DEBUG () applies, so one expected
    // sequence serves builds with different fixed levels.
    if (DebugPrintLevelEnabled(TraceLevelOf(line))) {
      printed.push_back(line);
    }
  }
  std::vector<std::string> traces = Traces();
  EXPECT_EQ(traces, printed);
  const std::vector<zelk::host::DebugMessage> &messages = zelk::host::DebugMessages();
  // Also runs after a text mismatch, since EXPECT_EQ does not end the test. The expected level is
  // derived from the line actually printed, not from the expected list.
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].level, TraceLevelOf(traces[i])) << traces[i];
  }
}

}  // namespace zelk::test
