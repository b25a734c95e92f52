#!/usr/bin/env bash
# Measures what the driver costs: lookup time against table size in the
# release and the debug configuration (print switch off, verbose level masked
# out) next to a plain reference scan, instructions per lookup under callgrind,
# and the size of the driver's debug and release images as EDK II's build of
# the package makes them (CLANGPDB). Prints one table, and
# then the cost of zelk-defaults against table size.
#
# Benchmarks are no tests: nothing here fails because of a timing. The script
# fails only when a build breaks or a benchmark answers wrongly.
#
# Environment:
#   BENCH_BUILD_ROOT  where the build directories go (default: build/, the
#                     presets' own directories, and build/bench-edk2)
#   BENCH_ROUNDS      timing rounds, release and debug interleaved; the fastest
#                     round of each case counts (default 5)
#   BENCH_MIN_TIME    --benchmark_min_time per case and round, seconds (default 0.1)
#   BENCH_CPU         pin the timing runs to this CPU with taskset (default: no pinning)
#   BENCH_SKIP_UEFI   1 to leave the UEFI images out (EDK2_DIR: build them with
#                     this EDK II tree instead of the obtained one)
#   BENCH_SKIP_TOOL   1 to leave out zelk-defaults (check, query, report, diff
#                     and emit-c on tables of 10^3, 10^5 and 10^6 attributes,
#                     of the usual shape and of the many-SKU shape)
#   BENCH_TOOL_SIZES  the table sizes for zelk-defaults (default 1000,100000,1000000)
#   BENCH_SKIP_FIRMWARE  1 to leave out the lookup's instruction counts in OVMF
#                     (Benchmarks/Firmware/firmware-lookup-cost.sh: the package
#                     built six times, six boots under QEMU -icount)
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build_root=${BENCH_BUILD_ROOT:-$root/build}
rounds=${BENCH_ROUNDS:-5}
min_time=${BENCH_MIN_TIME:-0.1}
jobs=$(nproc)
work=$(mktemp -d "${TMPDIR:-/tmp}/zelk-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=Scripts/require-packages.sh
source Scripts/require-packages.sh
require_packages "${ZELK_BUILD_PACKAGES[@]}" libbenchmark-dev valgrind llvm time

pin=()
if [ -n "${BENCH_CPU:-}" ]; then
  pin=(taskset -c "$BENCH_CPU")
fi

build_dir() { echo "$build_root/$1"; }

for preset in bench-release bench-debug; do
  echo "=== ${preset}: configure and build" >&2
  cmake --preset "$preset" -B "$(build_dir "$preset")" >/dev/null
  cmake --build "$(build_dir "$preset")" -j "$jobs" --target LookupBenchmarks LookupInstructionCount >/dev/null
done

# The driver images as EDK II's build of the package makes them (CLANGPDB,
# DEBUG and RELEASE, on the newer pinned release or the tree EDK2_DIR names).
images=()
if [ "${BENCH_SKIP_UEFI:-0}" != 1 ]; then
  echo "=== the driver images: EDK II build of the package, CLANGPDB" >&2
  edk2_work="$(build_dir bench-edk2)"
  if tree="$("$root/Scripts/obtain-edk2.sh" trixie | awk '{ print $3 }')" &&
    "$root/Scripts/build-with-edk2.sh" --no-tests --toolchain CLANGPDB --work-dir "$edk2_work" "$tree" \
      >"$work/edk2.log" 2>&1; then
    for target in DEBUG RELEASE; do
      images+=(--image "${target,,}=$edk2_work/images/CLANGPDB-$target/ZelkPlatformAttributeDefaultsDxe.efi")
    done
  else
    echo "warning: the EDK II build did not succeed; the image sizes are left out (log follows)" >&2
    tail -n 20 "$work/edk2.log" >&2
  fi
fi

# Release and debug rounds alternate, so that a slow phase of the machine
# weighs on both configurations alike.
release_json=()
debug_json=()
for round in $(seq 1 "$rounds"); do
  for config in release debug; do
    echo "=== timing round ${round}/${rounds}: ${config}" >&2
    out="$work/$config-$round.json"
    "${pin[@]}" "$(build_dir "bench-$config")/Benchmarks/LookupBenchmarks" \
      --benchmark_min_time="$min_time" --benchmark_out="$out" --benchmark_out_format=json >/dev/null
    if [ "$config" = release ]; then release_json+=("$out"); else debug_json+=("$out"); fi
  done
done

# Instruction counts: collection on inside the measured function, off again
# inside the fake's AllocatePool (host code, no part of firmware). The request
# routine calls the lookup, so the two are counted in separate runs.
callgrind_dirs=()
for config in release debug; do
  counter="$(build_dir "bench-$config")/Benchmarks/LookupInstructionCount"
  for path in lookup request; do
    echo "=== callgrind: ${config} ${path}" >&2
    dir="$work/callgrind-$config-$path"
    mkdir -p "$dir"
    toggles=(--toggle-collect='*FakeAllocatePool*')
    paths=("$path")
    if [ "$path" = lookup ]; then
      toggles+=(--toggle-collect=PlatformAttributeDefaultLookup)
      if [ "$config" = release ]; then
        toggles+=(--toggle-collect='*ReferenceDefaultLookup*')
        paths+=(reference)
      fi
    else
      toggles+=(--toggle-collect=ZelkGetPlatformNvramDefaultAttributeValue)
    fi
    valgrind --tool=callgrind --callgrind-out-file="$dir/callgrind.out.%p" "${toggles[@]}" \
      "$counter" "${paths[@]}" >"$dir/run.log" 2>&1 || { cat "$dir/run.log" >&2; exit 1; }
    callgrind_dirs+=("$dir")
  done
done

echo >&2
python3 Benchmarks/PrintLookupCostTable.py \
  --release-json "${release_json[@]}" --debug-json "${debug_json[@]}" \
  --callgrind "${callgrind_dirs[@]}" \
  "${images[@]}" --image-limit release=4096 --image-limit debug=16384

# The lookup in firmware: exact instruction counts in OVMF, DEBUG with
# OvmfPkg's levels and with traces on against RELEASE, GCC and CLANGPDB.
if [ "${BENCH_SKIP_FIRMWARE:-0}" != 1 ]; then
  echo "=== the lookup in OVMF: Benchmarks/Firmware/firmware-lookup-cost.sh" >&2
  echo
  Benchmarks/Firmware/firmware-lookup-cost.sh ${EDK2_DIR:+"$EDK2_DIR"}
fi

# zelk-defaults as integrators build it (the tool-release preset): time and
# peak memory per command and table size.
if [ "${BENCH_SKIP_TOOL:-0}" != 1 ]; then
  echo "=== tool-release: zelk-defaults" >&2
  cmake --preset tool-release -B "$(build_dir tool-release)" >/dev/null
  cmake --build "$(build_dir tool-release)" -j "$jobs" --target zelk-defaults >/dev/null
  echo
  python3 Tools/ZelkDefaults/benchmarks/RunToolBenchmarks.py \
    "$(build_dir tool-release)/Tools/ZelkDefaults/zelk-defaults" \
    --rounds "$rounds" --sizes "${BENCH_TOOL_SIZES:-1000,100000,1000000}"
fi
