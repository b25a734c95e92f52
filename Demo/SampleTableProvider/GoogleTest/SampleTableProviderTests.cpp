// The sample table provider's entry beside the real driver: it registers its
// table and signals the publish group, and once its table is registered it
// stays resident whatever the signal does, since the firmware unloads an image
// whose entry fails and the driver would keep a pointer into it.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverHarness.h"

extern "C" EFI_STATUS EFIAPI SampleTableProviderEntryPoint(IN EFI_HANDLE ImageHandle, IN EFI_SYSTEM_TABLE *SystemTable);

namespace zelk::test {
namespace {

using zelk::host::Service;

// The sample's setup namespace: 3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36.
const EFI_GUID kSetupNamespace = {0x3f8e2a61, 0x94c7, 0x4b1d, {0xa0, 0xe5, 0x7c, 0x2b, 0x9d, 0x4f, 0x1e, 0x36}};

class SampleTableProviderTest : public DriverTest {
 protected:
  EFI_STATUS StartProvider() { return SampleTableProviderEntryPoint(fake_.CreateImageHandle(), fake_.SystemTable()); }

  // The sample's table answers, SKU 0xFFFF (no platform information).
  void ExpectSampleTableAnswers() {
    Answer answer = Ask(&kSetupNamespace, W(u"PcieAspm"));
    EXPECT_EQ(answer.status, EFI_SUCCESS);
    EXPECT_EQ(answer.Text(), u"Auto");
  }
};

TEST_F(SampleTableProviderTest, RegistersItsTableAndPublishes) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  ClearTraces();

  EXPECT_EQ(StartProvider(), EFI_SUCCESS);

  ASSERT_NE(LookupProtocol(), nullptr);
  ExpectSampleTableAnswers();
  // The driver's event and the provider's own are both closed.
  EXPECT_EQ(fake_.OpenEventCount(), 0u);
}

TEST_F(SampleTableProviderTest, WithoutTheDriverItFailsAndRegistersNothing) {
  EXPECT_EQ(StartProvider(), EFI_NOT_FOUND);
  EXPECT_EQ(zelk::host::DriverRegisteredTable(), nullptr);
  EXPECT_EQ(fake_.OpenEventCount(), 0u);
}

// A failed signal after the registration: the entry still succeeds, so the
// image and its table stay; the failure is traced at DEBUG_ERROR, and another
// module's signal publishes the lookup protocol with the sample's table.
struct SignalFault {
  const char *what;
  Service service;
};

class SampleTableProviderSignalFaultTest : public SampleTableProviderTest,
                                           public ::testing::WithParamInterface<SignalFault> {};

TEST_P(SampleTableProviderSignalFaultTest, StaysResidentWithItsTableRegistered) {
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  ClearTraces();
  fake_.FailNthCall(GetParam().service, 1, EFI_OUT_OF_RESOURCES);

  EXPECT_EQ(StartProvider(), EFI_SUCCESS);

  EXPECT_NE(zelk::host::DriverRegisteredTable(), nullptr);
  EXPECT_EQ(LookupProtocol(), nullptr);
  // Only the driver's publish event is left; the provider closed its own.
  EXPECT_EQ(fake_.OpenEventCount(), 1u);
  if (kTracesEnabled) {
    const std::vector<zelk::host::DebugMessage> messages = zelk::host::DebugMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().level, static_cast<UINTN>(DEBUG_ERROR));
    EXPECT_EQ(messages.back().text, "SampleTableProvider: signalled the publish group: Out of Resources\r\n");
  }

  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  ExpectSampleTableAnswers();
}

INSTANTIATE_TEST_SUITE_P(Faults, SampleTableProviderSignalFaultTest,
                         ::testing::Values(SignalFault{"CreateEventEx", Service::CreateEventEx},
                                           SignalFault{"SignalEvent", Service::SignalEvent}),
                         [](const ::testing::TestParamInfo<SignalFault> &info) { return info.param.what; });

}  // namespace
}  // namespace zelk::test
