// Lookup cost against table size, for the driver's table lookup, the full
// request through the lookup protocol and the plain reference scan.
//
// Every iteration makes one lookup and frees a returned buffer with
// gBS->FreePool, both through the boot-services fake: the pool round trip is
// inside the timed loop for every path alike (Pool/AllocateFree shows what it
// costs on its own). A debug build measures the print switch off and the
// verbose level masked out; a release build measures the release code and the
// reference. A case whose answer is wrong, or that formats a trace, reports an
// error instead of a time.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchmarkPlatform.h"
#include "BenchmarkTables.h"
#include "LookupPaths.h"

extern "C" {
#include <Library/UefiBootServicesTableLib.h>
}

namespace zelk::bench {
namespace {

// The timed loop: Allocate returns a status and a pool buffer (or nothing),
// which is freed inside the loop. The fake keeps every freed buffer until it
// is reset, so it is recycled now and then with the timer paused.
template <typename Allocate>
void TimePoolAnswers(benchmark::State &state, BenchmarkPlatform &platform, Allocate allocate) {
  unsigned sinceRecycle = 0;
  for (auto _ : state) {
    VOID *buffer = nullptr;
    EFI_STATUS status = allocate(&buffer);
    if (status == EFI_SUCCESS) {
      gBS->FreePool(buffer);
    }
    benchmark::DoNotOptimize(status);
    if (++sinceRecycle == BenchmarkPlatform::kLookupsPerRecycle) {
      state.PauseTiming();
      platform.RecycleFake();
      state.ResumeTiming();
      sinceRecycle = 0;
    }
  }
}

void RunLookupCase(benchmark::State &state, LookupCase lookupCase) {
  PreparedLookup lookup(lookupCase);
  if (!lookup.AnswersAsExpected()) {
    state.SkipWithError("the lookup does not answer as the table says");
    return;
  }

  BenchmarkPlatform &platform = BenchmarkPlatform::Get();
  TimePoolAnswers(state, platform, [&lookup](VOID **value) {
    UINT16 size;
    return lookup.Run(&size, value);
  });

  if (!NothingFormatted()) {
    state.SkipWithError("a trace was formatted although no trace level is enabled");
    return;
  }
  const BenchmarkTable &table = TableFor(*lookupCase.shape);
  state.counters["attributes_compared"] = table.AttributesCompared(lookupCase.position);
  state.counters["sku_tables_walked"] = table.SkuTablesWalked(lookupCase.position);
}

// The pool round trip that every found answer pays, for reading the others.
void RunPoolRoundTrip(benchmark::State &state) {
  BenchmarkPlatform &platform = BenchmarkPlatform::Get();
  platform.UnloadDriver();
  TimePoolAnswers(state, platform,
                  [](VOID **buffer) { return gBS->AllocatePool(EfiBootServicesData, 16, buffer); });
}

void RegisterBenchmarks() {
  std::vector<LookupCase> cases;
  for (DebugConfig config : DebugConfigsOfThisBuild()) {
    for (LookupPath path : {LookupPath::Lookup, LookupPath::Request}) {
      for (const TableShape &shape : kTableShapes) {
        for (NamePosition position : kNamePositions) {
          cases.push_back({path, config, &shape, position});
        }
      }
    }
  }
#if defined(MDEPKG_NDEBUG)
  // The reference has no traces: one build measures it, next to the release code.
  for (const TableShape &shape : kTableShapes) {
    for (NamePosition position : kNamePositions) {
      cases.push_back({LookupPath::Reference, DebugConfig::Release, &shape, position});
    }
  }
#endif

  for (const LookupCase &lookupCase : cases) {
    benchmark::RegisterBenchmark(lookupCase.Name().c_str(), RunLookupCase, lookupCase)->Unit(benchmark::kNanosecond);
  }
  benchmark::RegisterBenchmark("Pool/AllocateFree", RunPoolRoundTrip)->Unit(benchmark::kNanosecond);
}

}  // namespace
}  // namespace zelk::bench

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  zelk::bench::RegisterBenchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
