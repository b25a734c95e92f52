// The fake's pool through gBS: buffers that are real, filled with garbage and
// tracked; argument checks; the pool limit; and the misuse FreePool catches.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakeFixture.h"

#include <cstring>

namespace zelk::host::fake_test {
namespace {

// Exercises AllocatePool and FreePool through gBS and then compares the returned status with the
// fake's own bookkeeping of live buffers, bytes and faults. Allocate hands a test a buffer whose
// success has already been checked, while Garbage gives a pointer that the pool never returned.
// Every test runs on a new fixture with its own fake, and the exact counts expected here depend on
// that, since several tests leave buffers allocated.
class PoolTest : public FakeBootServicesTest {
 protected:
  void *Allocate(UINTN size) {
    void *buffer = nullptr;
    EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, size, &buffer), EFI_SUCCESS);
    return buffer;
  }
};

// The address of a static is non-null and stays valid, so it serves both as a stale output value
// that a failing allocation must clear and as a foreign pointer for FreePool.
void *Garbage() {
  static int somewhere;
  return &somewhere;
}

TEST_F(PoolTest, BuffersAreTrackedAndFilledWithGarbage) {
  auto *buffer = static_cast<unsigned char *>(Allocate(24));
  ASSERT_NE(buffer, nullptr);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(buffer[i], 0xAF) << i;
  }
  std::memset(buffer, 0, 24);  // all of it is writable
  // This second buffer stays allocated, so the totals 2 and 24 + 8 = 32 must drop to 1 and 8, not
  // to zero, once the first is freed.
  Allocate(8);
  EXPECT_TRUE(fake_.IsPoolBuffer(buffer));
  EXPECT_EQ(fake_.PoolBufferSize(buffer), 24U);
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 2U);
  EXPECT_EQ(fake_.OutstandingPoolBytes(), 32U);

  // After this call buffer is only a lookup key; its memory must not be read again.
  ASSERT_EQ(gBS->FreePool(buffer), EFI_SUCCESS);
  EXPECT_FALSE(fake_.IsPoolBuffer(buffer));
  EXPECT_EQ(fake_.PoolBufferSize(buffer), 0U);
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 1U);
  EXPECT_EQ(fake_.OutstandingPoolBytes(), 8U);
  EXPECT_TRUE(fake_.PoolFaults().empty());
}

TEST_F(PoolTest, ZeroSizeGivesDistinctBuffersThatCanBeFreed) {
  void *first = Allocate(0);
  void *second = Allocate(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(fake_.IsPoolBuffer(first));
  EXPECT_EQ(gBS->FreePool(first), EFI_SUCCESS);
  EXPECT_EQ(gBS->FreePool(second), EFI_SUCCESS);
}

// OEM types (0x70000000 and up) are valid too, but C++ code cannot pass them:
// they lie outside the range of the EFI_MEMORY_TYPE enum.
TEST_F(PoolTest, PoolTypesThatHoldNoPoolAreRejected) {
  const EFI_MEMORY_TYPE invalid[] = {EfiConventionalMemory, EfiPersistentMemory, EfiUnacceptedMemoryType,
                                     EfiMaxMemoryType};
  for (EFI_MEMORY_TYPE type : invalid) {
    void *buffer = Garbage();
    EXPECT_EQ(gBS->AllocatePool(type, 8, &buffer), EFI_INVALID_PARAMETER) << type;
    EXPECT_EQ(buffer, nullptr) << type;
  }
  const EFI_MEMORY_TYPE valid[] = {EfiLoaderData, EfiBootServicesData, EfiRuntimeServicesData, EfiACPIMemoryNVS};
  for (EFI_MEMORY_TYPE type : valid) {
    void *buffer = nullptr;
    EXPECT_EQ(gBS->AllocatePool(type, 8, &buffer), EFI_SUCCESS) << type;
    EXPECT_NE(buffer, nullptr) << type;
  }
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 8, nullptr), EFI_INVALID_PARAMETER);
  // One buffer remains from each of the four valid types; the rejected calls must add none.
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 4U);
}

TEST_F(PoolTest, AllocationsBeyondTheLimitFailUntilBuffersAreFreed) {
  fake_.SetPoolLimit(100);
  void *big = Allocate(60);
  void *buffer = Garbage();
  // 60 + 41 = 101, one byte over the limit of 100.
  EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, 41, &buffer), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_NE(Allocate(40), nullptr);  // exactly up to the limit
  ASSERT_EQ(gBS->FreePool(big), EFI_SUCCESS);
  // Freeing the 60 leaves 40 in use, so 41 more makes 81 and fits.
  EXPECT_NE(Allocate(41), nullptr);

  fake_.SetPoolLimit(std::nullopt);
  EXPECT_NE(Allocate(1000), nullptr);
}

TEST_F(PoolTest, AHugeSizeIsOutOfResources) {
  // No limit is set here. The second size is the largest UINTN, so adding even one byte to it
  // would wrap to zero.
  for (UINTN size : {static_cast<UINTN>(2) << 30, ~static_cast<UINTN>(0)}) {
    void *buffer = Garbage();
    EXPECT_EQ(gBS->AllocatePool(EfiBootServicesData, size, &buffer), EFI_OUT_OF_RESOURCES);
    EXPECT_EQ(buffer, nullptr);
  }
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0U);
}

TEST_F(PoolTest, FreePoolMisuseIsRejectedAndRecorded) {
  auto *buffer = static_cast<char *>(Allocate(16));
  void *freed = Allocate(16);
  ASSERT_EQ(gBS->FreePool(freed), EFI_SUCCESS);

  struct Case {
    void *pointer;
    PoolFault::Kind kind;
  } cases[] = {
      {nullptr, PoolFault::Kind::NullPointer},
      {Garbage(), PoolFault::Kind::ForeignPointer},
      {buffer + 1, PoolFault::Kind::ForeignPointer},
      {freed, PoolFault::Kind::DoubleFree},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(gBS->FreePool(c.pointer), EFI_INVALID_PARAMETER);
  }
  ASSERT_EQ(fake_.PoolFaults().size(), 4U);
  // Faults are expected in call order, so entry i belongs to cases[i].
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(fake_.PoolFaults()[i].kind, cases[i].kind) << i;
    EXPECT_EQ(fake_.PoolFaults()[i].pointer, cases[i].pointer) << i;
  }
  EXPECT_TRUE(fake_.IsPoolBuffer(buffer));
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 1U);
}

}  // namespace
}  // namespace zelk::host::fake_test
