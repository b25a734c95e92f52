// The platform under the benchmarks: the one boot-services fake of the
// process, the debug configurations that are measured, and the driver loaded
// the way firmware loads it, for the request path.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <ZelkPlatformDefaultTable.h>
}

#include <vector>

namespace zelk::bench {

// Release: the bench-release build, where DEBUG compiles to nothing.
// PrintOff: a debug build with the print switch off.
// VerboseMasked: a debug build with the print switch on and only DEBUG_ERROR
// enabled, which masks out every trace of the lookup.
// In none of them may the lookup format a message.
enum class DebugConfig { Release, PrintOff, VerboseMasked };

const char *DebugConfigName(DebugConfig config);

// The configurations that this build can measure.
std::vector<DebugConfig> DebugConfigsOfThisBuild();

// Sets the debug library's switches for config and drops recorded messages.
void ApplyDebugConfig(DebugConfig config);

// Tells whether no trace or assertion report was produced since the last
// ApplyDebugConfig.
bool NothingFormatted();

// The SKU passed to direct lookups; every benchmark SKU table is SKU_MATCH_ALL.
inline constexpr UINT16 kBenchmarkSkuId = 0x0003;

class BenchmarkPlatform {
 public:
  static BenchmarkPlatform &Get();

  // Loads the driver as firmware does (standard entry, publish signal), then
  // registers table through the registration protocol. Returns the lookup
  // protocol, or nullptr when any step fails.
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *LoadDriverWithTable(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table);

  // Drops the driver and everything in the fake; direct lookups need no more
  // than the boot-services table.
  void UnloadDriver();

  // The fake keeps every freed buffer and logs every call until it is reset,
  // so that it can catch a double free; a loop of millions of lookups must
  // therefore reset it now and then. This resets it and reloads the driver
  // when it was loaded; the benchmarks call it with their timer paused.
  void RecycleFake();

  // Lookups between two recycles.
  static constexpr unsigned kLookupsPerRecycle = 4096;

 private:
  BenchmarkPlatform();

  const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *loadedTable_ = nullptr;
  bool driverLoaded_ = false;
};

}  // namespace zelk::bench
