// Instruction counts per lookup, for valgrind's callgrind tool.
//
// Run under callgrind with collection toggled on the measured function (the
// driver's lookup, the request routine or the reference scan) and off again
// in the fake's AllocatePool, e.g.
//
//   valgrind --tool=callgrind --toggle-collect='PlatformAttributeDefaultLookup' \
//     --toggle-collect='*ReferenceDefaultLookup*' --toggle-collect='*FakeAllocatePool*' \
//     LookupInstructionCount lookup reference
//
// For each case the program makes one warm-up lookup, zeroes the counters,
// makes a fixed number of lookups and dumps the counters under the case's name
// ("<case> lookups=<n>"): the dump's total divided by n is the cost of one
// lookup, without the fake's pool, which is host code and no part of firmware.
// Outside valgrind the client requests do nothing and the program only checks
// the answers.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchmarkPlatform.h"
#include "BenchmarkTables.h"
#include "LookupPaths.h"

extern "C" {
#include <Library/UefiBootServicesTableLib.h>
}

namespace zelk::bench {
namespace {

// Enough lookups that the dump is well above noise-free rounding, few enough
// that the largest tables stay quick under valgrind.
unsigned LookupsFor(const BenchmarkTable &table, NamePosition position) {
  constexpr unsigned kRecordsPerCase = 1u << 18;
  unsigned records = std::max(table.AttributesCompared(position), table.SkuTablesWalked(position));
  return std::clamp(kRecordsPerCase / records, 4u, 1024u);
}

bool MeasureCase(const LookupCase &lookupCase) {
  PreparedLookup lookup(lookupCase);
  if (!lookup.AnswersAsExpected()) {
    std::fprintf(stderr, "%s: the lookup does not answer as the table says\n", lookupCase.Name().c_str());
    return false;
  }

  const unsigned lookups = LookupsFor(TableFor(*lookupCase.shape), lookupCase.position);
  CALLGRIND_ZERO_STATS;
  for (unsigned index = 0; index < lookups; ++index) {
    UINT16 size;
    VOID *value;
    if (lookup.Run(&size, &value) == EFI_SUCCESS) {
      gBS->FreePool(value);
    }
  }
  std::string label = lookupCase.Name() + " lookups=" + std::to_string(lookups);
  CALLGRIND_DUMP_STATS_AT(label.c_str());

  if (!NothingFormatted()) {
    std::fprintf(stderr, "%s: a trace was formatted although no trace level is enabled\n", lookupCase.Name().c_str());
    return false;
  }
  std::printf("%s\n", label.c_str());
  return true;
}

bool ParsePath(const char *text, LookupPath *path) {
  for (LookupPath candidate : {LookupPath::Lookup, LookupPath::Request, LookupPath::Reference}) {
    std::string name = LookupPathName(candidate);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == text) {
      *path = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace
}  // namespace zelk::bench

int main(int argc, char **argv) {
  using namespace zelk::bench;

  std::vector<LookupPath> paths;
  for (int index = 1; index < argc; ++index) {
    LookupPath path;
    if (!ParsePath(argv[index], &path)) {
      std::fprintf(stderr, "usage: %s lookup|request|reference ...\n", argv[0]);
      return 2;
    }
    paths.push_back(path);
  }
  if (paths.empty()) {
    std::fprintf(stderr, "usage: %s lookup|request|reference ...\n", argv[0]);
    return 2;
  }

  bool allAnswered = true;
  for (LookupPath path : paths) {
    std::vector<DebugConfig> configs =
        path == LookupPath::Reference ? std::vector<DebugConfig>{DebugConfig::Release} : DebugConfigsOfThisBuild();
    for (DebugConfig config : configs) {
      for (const TableShape &shape : kTableShapes) {
        for (NamePosition position : kNamePositions) {
          allAnswered = MeasureCase({path, config, &shape, position}) && allAnswered;
        }
      }
    }
  }
  return allAnswered ? 0 : 1;
}
