#!/usr/bin/env bash
# Checks that Scripts/edk2-image-facts.py's no-cxx-runtime check finds
# exception and RTTI support where a module links it in, and passes a module
# without it, in both forms the EDK II builds leave: GCC's ELF .dll and
# CLANGPDB's PE .dll with lld-link's .map. The modules are small shared
# objects built here from a C file and from a C++ file that throws and has a
# class with a virtual destructor (a vtable names its typeinfo).
#
# Usage: Scripts/Tests/edk2-image-facts-test.sh
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

printf 'int Entry (int Value) { return Value + 1; }\n' >"$work/plain.c"
cat >"$work/runtime.cpp" <<'EOF'
struct Shape { virtual ~Shape (); };
Shape::~Shape () {}
extern "C" int Entry (int Value) { if (Value) { throw Value; } return 0; }
EOF

# module KIND SOURCE: builds one module's DEBUG folder and prints its path.
module() {
  local kind="$1" source="$2" dir="$work/$1-${2%%.*}/DEBUG"
  mkdir -p "$dir"
  case "$kind" in
    gcc)
      g++ -shared -fPIC -nostdlib -x "$([ "${source##*.}" = c ] && echo c || echo c++)" \
        -o "$dir/Module.dll" "$work/$source" ;;
    clangpdb)
      clang -target x86_64-unknown-windows-gnu -c "$work/$source" -o "$work/$kind-$source.obj" &&
        lld-link /dll /noentry /force:unresolved /map:"$dir/Module.map" /out:"$dir/Module.dll" \
          "$work/$kind-$source.obj" ;;
  esac >"$work/$kind-$source.log" 2>&1 || { cat "$work/$kind-$source.log" >&2; return 1; }
  echo "${dir%/DEBUG}/DEBUG"
}

# expect KIND SOURCE STATUS: the check's exit status on that module.
expect() {
  local dir output status=0
  dir=$(module "$1" "$2") || { echo "FAIL $1 $2: the module did not build"; failures=$((failures + 1)); return; }
  output=$(python3 "$root/Scripts/edk2-image-facts.py" no-cxx-runtime "$dir") || status=$?
  if [ "$status" = "$3" ] && { [ "$3" = 0 ] || grep -q '__cxa_throw' <<<"$output"; }; then
    echo "ok   $1 $2: exit status $status"
  else
    echo "FAIL $1 $2: exit status $status, expected $3: $output"
    failures=$((failures + 1))
  fi
}

expect gcc plain.c 0
expect gcc runtime.cpp 1
expect clangpdb plain.c 0
expect clangpdb runtime.cpp 1

# Section alignment as the PE header gives it (lld-link's default: 4 KiB).
facts=$(python3 "$root/Scripts/edk2-image-facts.py" alignment "$work/clangpdb-plain/DEBUG/Module.dll")
if [[ "$facts" =~ ^Module\.dll\ [0-9]+\ 0x1000$ ]]; then
  echo "ok   alignment of a PE image: $facts"
else
  echo "FAIL alignment of a PE image: '$facts'"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ]
