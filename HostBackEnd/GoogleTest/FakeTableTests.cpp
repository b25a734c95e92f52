// The fake's tables and life cycle: what a module sees in gBS and gST, the
// slots the fake does not implement, the one-fake rule, and GUID helpers.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeFixture.h"

#include <cstring>

namespace zelk::host::fake_test {
namespace {

// Checks what code under test finds in gBS and gST: valid table headers, no null service slots,
// and globals that follow the life of the single live fake. The life cycle tests create their own
// FakeBootServices and so cannot use the fixture, whose member would already be the one allowed
// instance. The table tests do use it, and read the call log to see which service each call
// reached. The GUID helper tests need no fake at all.
TEST(FakeLifeCycle, PointsTheGlobalsAtItsTablesWhileAlive) {
  {
    FakeBootServices fake;
    EXPECT_EQ(gBS, fake.BootServices());
    EXPECT_EQ(gST, fake.SystemTable());
    EXPECT_EQ(gST->BootServices, gBS);
    EXPECT_EQ(&FakeBootServices::Current(), &fake);
  }
  EXPECT_EQ(gBS, nullptr);
  EXPECT_EQ(gST, nullptr);
}

TEST(FakeLifeCycleDeathTest, ASecondLiveFakeAborts) {
  FakeBootServices fake;
  // The statement runs in a child process, so the abort does not end the test run. The text is
  // matched against what the child writes to stderr.
  EXPECT_DEATH({ FakeBootServices second; }, "only one may live at a time");
}

TEST(FakeLifeCycleDeathTest, CurrentWithoutAFakeAborts) { EXPECT_DEATH(FakeBootServices::Current(), "no fake alive"); }

TEST(FakeLifeCycle, ANewFakeAfterTheOldOneIsFine) {
  EFI_HANDLE oldHandle = nullptr;
  {
    FakeBootServices first;
    ASSERT_EQ(gBS->InstallProtocolInterface(&oldHandle, &gProtocolA, EFI_NATIVE_INTERFACE, &gInterface1), EFI_SUCCESS);
  }
  FakeBootServices second;
  EXPECT_EQ(gBS, second.BootServices());
  EXPECT_TRUE(second.Handles().empty());
  VOID *interface = &gInterface2;
  // The handle value outlives the fake that issued it, and the next fake must treat it as unknown
  // even though it was once valid.
  EXPECT_EQ(gBS->HandleProtocol(oldHandle, &gProtocolA, &interface), EFI_INVALID_PARAMETER);
}

class FakeTableTest : public FakeBootServicesTest {};

TEST_F(FakeTableTest, HeadersNameTheirTables) {
  // The first character sits in the lowest byte: 0x42 is 'B'.
  EXPECT_EQ(gBS->Hdr.Signature, 0x56524553544F4F42ULL);  // "BOOTSERV"
  EXPECT_EQ(gBS->Hdr.HeaderSize, sizeof(EFI_BOOT_SERVICES));
  EXPECT_EQ(gST->Hdr.Signature, 0x5453595320494249ULL);  // "IBI SYST"
  EXPECT_EQ(gST->Hdr.HeaderSize, sizeof(EFI_SYSTEM_TABLE));
  ASSERT_NE(gST->RuntimeServices, nullptr);
  EXPECT_EQ(gST->RuntimeServices->Hdr.Signature, 0x56524553544E5552ULL);  // "RUNTSERV"
  // The upper 16 bits hold the major revision.
  EXPECT_EQ(gBS->Hdr.Revision >> 16, 2U);
  EXPECT_NE(gST->FirmwareVendor, nullptr);
}

// Code under test that calls a service nobody wired must get an answer, not a
// jump to address zero.
TEST_F(FakeTableTest, NoSlotIsNull) {
  // The slot count is the table size without its header, divided by the pointer size. This holds
  // as long as every member after the header is one pointer wide.
  void *slots[(sizeof(EFI_BOOT_SERVICES) - sizeof(EFI_TABLE_HEADER)) / sizeof(void *)];
  std::memcpy(slots, reinterpret_cast<const char *>(gBS) + sizeof(EFI_TABLE_HEADER), sizeof(slots));
  for (size_t i = 0; i < sizeof(slots) / sizeof(slots[0]); ++i) {
    EXPECT_NE(slots[i], nullptr) << "boot service slot " << i;
  }
  void *runtimeSlots[(sizeof(EFI_RUNTIME_SERVICES) - sizeof(EFI_TABLE_HEADER)) / sizeof(void *)];
  std::memcpy(runtimeSlots, reinterpret_cast<const char *>(gST->RuntimeServices) + sizeof(EFI_TABLE_HEADER),
              sizeof(runtimeSlots));
  for (size_t i = 0; i < sizeof(runtimeSlots) / sizeof(runtimeSlots[0]); ++i) {
    EXPECT_NE(runtimeSlots[i], nullptr) << "runtime service slot " << i;
  }
}

TEST_F(FakeTableTest, UnimplementedSlotsAnswerUnsupportedAndAreLogged) {
  UINTN index = 0;
  EFI_HANDLE image = nullptr;
  UINTN count = 0;
  EFI_HANDLE *buffer = nullptr;
  EFI_PHYSICAL_ADDRESS pages = 0;
  UINTN size = 0;
  EXPECT_EQ(gBS->Stall(10), EFI_UNSUPPORTED);
  EXPECT_EQ(gBS->WaitForEvent(0, nullptr, &index), EFI_UNSUPPORTED);
  EXPECT_EQ(gBS->LoadImage(FALSE, nullptr, nullptr, nullptr, 0, &image), EFI_UNSUPPORTED);
  EXPECT_EQ(gBS->LocateHandleBuffer(ByProtocol, &gProtocolA, nullptr, &count, &buffer), EFI_UNSUPPORTED);
  EXPECT_EQ(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, 1, &pages), EFI_UNSUPPORTED);
  EXPECT_EQ(gBS->ExitBootServices(image, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(gST->RuntimeServices->GetVariable(nullptr, &gProtocolA, nullptr, &size, nullptr), EFI_UNSUPPORTED);
  // ResetSystem returns nothing, so only the log can show that the call arrived. With the seven
  // calls above it makes the eight entries expected below.
  gST->RuntimeServices->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);

  EXPECT_EQ(fake_.CallCount(Service::Unsupported), 8U);
  EXPECT_EQ(fake_.CallLog(), std::vector<Service>(8, Service::Unsupported));
}

TEST_F(FakeTableTest, CopyMemHandlesOverlapAndSetMemFills) {
  char text[] = "abcdef";
  // The ranges overlap: "abcd" moves up by one, giving "aabcdf". A plain forward byte copy would
  // smear the first letter and give "aaaaaf".
  gBS->CopyMem(text + 1, text, 4);
  EXPECT_STREQ(text, "aabcdf");
  gBS->SetMem(text, 3, 'z');
  EXPECT_STREQ(text, "zzzcdf");
  EXPECT_EQ(fake_.CallLog(), (std::vector<Service>{Service::CopyMem, Service::SetMem}));
}

TEST(GuidHelpers, ToStringPrintsFieldsAsNumbersInUpperCaseWithPadding) {
  const EFI_GUID sample = {0x452C6CF0, 0x7E80, 0x4778, {0xA9, 0xB0, 0xDD, 0x91, 0x76, 0xAD, 0x53, 0xE8}};
  // Short values show the padding: 0xA must become eight digits and 0xB four.
  const EFI_GUID small = {0xA, 0xB, 0xC, {0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7}};
  EXPECT_EQ(GuidToString(sample), "452C6CF0-7E80-4778-A9B0-DD9176AD53E8");
  EXPECT_EQ(GuidToString(small), "0000000A-000B-000C-0001-020304050607");
}

TEST(GuidHelpers, EqualsComparesEveryByte) {
  EFI_GUID other = gProtocolA;
  EXPECT_TRUE(GuidEquals(gProtocolA, other));
  // Flips one bit in the very last byte, 0x11 to 0x10, so a comparison that stops early would miss
  // it.
  other.Data4[7] ^= 1;
  EXPECT_FALSE(GuidEquals(gProtocolA, other));
  EXPECT_NE(gProtocolA, other);
}

}  // namespace
}  // namespace zelk::host::fake_test
