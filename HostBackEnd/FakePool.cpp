// The pool of the boot-services fake: real heap memory, every buffer tracked.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "FakePool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zelk::host::fake {
namespace {

// Fresh buffers hold garbage, so that a read before a write shows in a test;
// freed ones hold other garbage, so that a read after free shows too.
constexpr unsigned char kFreshFill = 0xAF;
constexpr unsigned char kFreedFill = 0xDF;

// No platform this driver runs on gives out more in one piece; the ceiling
// also keeps a garbage size from filling the host's memory.
constexpr UINTN kLargestAllocation = UINTN{1} << 30;

constexpr UINT32 kFirstOemMemoryType = 0x70000000;

bool IsValidPoolType(UINT32 type) {
  if (type >= kFirstOemMemoryType) {
    return true;  // OEM and OS loader ranges
  }
  return type < EfiMaxMemoryType && type != EfiConventionalMemory && type != EfiPersistentMemory &&
         type != EfiUnacceptedMemoryType;
}

}  // namespace

EFI_STATUS PoolTracker::Allocate(UINT32 type, UINTN size, void **buffer) {
  if (buffer == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  *buffer = nullptr;
  if (!IsValidPoolType(type)) {
    return EFI_INVALID_PARAMETER;
  }
  bool beyondLimit = limit_.has_value() && (outstandingBytes_ > *limit_ || size > *limit_ - outstandingBytes_);
  if (size > kLargestAllocation || beyondLimit) {
    return EFI_OUT_OF_RESOURCES;
  }
  // At least one byte, so that a zero-size buffer is still unique.
  void *memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) {
    return EFI_OUT_OF_RESOURCES;
  }
  std::memset(memory, kFreshFill, size);
  outstanding_[memory] = size;
  outstandingBytes_ += size;
  *buffer = memory;
  return EFI_SUCCESS;
}

EFI_STATUS PoolTracker::Free(void *buffer) {
  if (buffer == nullptr) {
    RecordFault(PoolFault::Kind::NullPointer, buffer);
    return EFI_INVALID_PARAMETER;
  }
  auto it = outstanding_.find(buffer);
  if (it == outstanding_.end()) {
    RecordFault(freed_.count(buffer) != 0 ? PoolFault::Kind::DoubleFree : PoolFault::Kind::ForeignPointer, buffer);
    return EFI_INVALID_PARAMETER;
  }
  std::memset(buffer, kFreedFill, it->second);
  outstandingBytes_ -= it->second;
  outstanding_.erase(it);
  freed_.insert(buffer);
  return EFI_SUCCESS;
}

size_t PoolTracker::SizeOf(const void *buffer) const {
  auto it = outstanding_.find(const_cast<void *>(buffer));
  return it == outstanding_.end() ? 0 : it->second;
}

void PoolTracker::RecordFault(PoolFault::Kind kind, const void *pointer) {
  const char *what = kind == PoolFault::Kind::DoubleFree       ? "a buffer freed before"
                     : kind == PoolFault::Kind::ForeignPointer ? "a pointer the pool never gave"
                                                               : "NULL";
  std::fprintf(stderr, "FakeBootServices: caller fault: FreePool(%p) of %s\n", pointer, what);
  faults_.push_back({kind, pointer});
}

void PoolTracker::Clear() {
  for (const auto &entry : outstanding_) {
    std::free(entry.first);
  }
  for (void *buffer : freed_) {
    std::free(buffer);
  }
  outstanding_.clear();
  freed_.clear();
  outstandingBytes_ = 0;
  limit_.reset();
  faults_.clear();
}

}  // namespace zelk::host::fake
