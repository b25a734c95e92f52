// Private to the fake: pool buffers, their sizes and the misuse seen by FreePool.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include "FakeBootServices.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace zelk::host::fake {

class PoolTracker {
 public:
  PoolTracker() = default;
  ~PoolTracker() { Clear(); }
  PoolTracker(const PoolTracker &) = delete;
  PoolTracker &operator=(const PoolTracker &) = delete;

  // type is the raw pool type: firmware also accepts OEM and OS values that
  // lie outside EFI_MEMORY_TYPE's enumerators.
  EFI_STATUS Allocate(UINT32 type, UINTN size, void **buffer);
  EFI_STATUS Free(void *buffer);

  size_t OutstandingBuffers() const { return outstanding_.size(); }
  size_t OutstandingBytes() const { return outstandingBytes_; }
  bool Owns(const void *buffer) const { return outstanding_.count(const_cast<void *>(buffer)) != 0; }
  size_t SizeOf(const void *buffer) const;
  const std::vector<PoolFault> &Faults() const { return faults_; }
  void SetLimit(std::optional<size_t> bytes) { limit_ = bytes; }
  // Frees every buffer, outstanding or kept after its FreePool.
  void Clear();

 private:
  void RecordFault(PoolFault::Kind kind, const void *pointer);

  std::map<void *, size_t> outstanding_;
  std::set<void *> freed_;  // kept until Clear, so no address is given twice
  size_t outstandingBytes_ = 0;
  std::optional<size_t> limit_;
  std::vector<PoolFault> faults_;
};

}  // namespace zelk::host::fake
