#!/usr/bin/env bash
# Static analysis of the firmware code with clang-tidy and the checks of
# .clang-tidy: the driver's sources, the built-in table hook instances, and
# every public header on its own against MdePkg's headers, once as C and once
# as C++. The host fake, the tests and the tools are not
# analysed.
#
#   Scripts/run-clang-tidy.sh [HOST_BUILD_DIR]
#
# HOST_BUILD_DIR is a configured host build (default build/host-debug) whose
# compile_commands.json gives the flags; sources that only the UEFI build
# compiles get the flags of the driver's main source. Every finding is an error: the
# script prints the findings and exits non-zero.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=Scripts/require-packages.sh
source "$root/Scripts/require-packages.sh"
require_packages clang-tidy python3
build_dir=${1:-$root/build/host-debug}
clang_tidy=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy)}

if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "error: $build_dir/compile_commands.json is missing; configure a host build first" >&2
  echo "       (cmake --preset host-debug)" >&2
  exit 1
fi

build_dir=$(cd "$build_dir" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zelk-tidy.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A compile database of exactly the files to analyse, with include paths in
# canonical form so that the header filter below sees them.
python3 - "$root" "$build_dir" "$work" <<'PY'
import glob, json, os, shlex, sys

root, build_dir, work = sys.argv[1:4]
with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as handle:
    database = json.load(handle)

by_file = {}
for entry in database:
    by_file.setdefault(os.path.realpath(entry["file"]), entry)

def arguments(entry):
    return list(entry["arguments"]) if "arguments" in entry else shlex.split(entry["command"])

def canonical(args):
    return [("-I" + os.path.normpath(a[2:])) if a.startswith("-I") else a for a in args]

template_file = os.path.realpath(os.path.join(root, "Feature/ZelkPlatformAttributeDefaults/ZelkPlatformAttributeDefaultsDxe.cpp"))
if template_file not in by_file:
    sys.exit(f"error: {template_file} is not in {build_dir}/compile_commands.json")
template = by_file[template_file]
template_args = canonical(arguments(template))

def header_flags(args):
    """What a unit needs to include the package's and MdePkg's headers as the
    host build does: include folders, definitions (EFIAPI) and -fshort-wchar."""
    flags = []
    for index, arg in enumerate(args):
        if arg.startswith(("-I", "-D")) or arg == "-fshort-wchar":
            flags.append(arg)
        elif arg == "-isystem":
            flags += [arg, args[index + 1]]
    return flags

include_args = header_flags(template_args)

def entry_for(source, args):
    return {"directory": template["directory"], "file": source, "arguments": args}

def retarget(args, source):
    args = list(args)
    args[args.index("-c") + 1] = source
    if "-o" in args:
        args[args.index("-o") + 1] = os.path.join(work, "obj", os.path.basename(source) + ".o")
    return args

sources = sorted(set(
    glob.glob(os.path.join(root, "Feature/ZelkPlatformAttributeDefaults/*.cpp"))
    + glob.glob(os.path.join(root, "Library/*/*.cpp"))))

entries = []
for source in sources:
    entry = by_file.get(os.path.realpath(source))
    if entry is None:
        entries.append(entry_for(source, retarget(template_args, source)))
    else:
        entries.append({"directory": entry["directory"], "file": source, "arguments": canonical(arguments(entry))})

# Each public header alone: it must compile, and pass the checks, in C and in C++.
headers_dir = os.path.join(work, "headers")
os.makedirs(headers_dir)
include_root = os.path.join(root, "Include")
for header in sorted(glob.glob(os.path.join(include_root, "**", "*.h"), recursive=True)):
    name = os.path.relpath(header, include_root)
    stem = name.replace(os.sep, "_")[:-2]
    c_source = os.path.join(headers_dir, stem + ".c")
    with open(c_source, "w", encoding="utf-8") as handle:
        handle.write(f"// <{name}> stands alone in C.\n#include <{name}>\n")
    entries.append(entry_for(c_source, ["clang", "-x", "c", "-std=c11", "-Wall", "-Wextra", "-Werror",
                                        *include_args, "-c", c_source]))
    cpp_source = os.path.join(headers_dir, stem + ".cpp")
    with open(cpp_source, "w", encoding="utf-8") as handle:
        handle.write(f"// <{name}> stands alone in C++.\nextern \"C\" {{\n#include <{name}>\n}}\n")
    entries.append(entry_for(cpp_source, ["clang++", "-std=c++17", "-Wall", "-Wextra", "-Werror",
                                          *include_args, "-c", cpp_source]))

with open(os.path.join(work, "compile_commands.json"), "w", encoding="utf-8") as handle:
    json.dump(entries, handle, indent=1)
with open(os.path.join(work, "files"), "w", encoding="utf-8") as handle:
    handle.write("\n".join(entry["file"] for entry in entries) + "\n")
PY

# Findings in our own headers count too; system, host-fake and test headers
# are outside the filter.
header_filter="^${root}/(Include|Feature/ZelkPlatformAttributeDefaults|Library)/"
mkdir -p "$work/logs"
export clang_tidy work header_filter root
status=0
xargs -P "$(nproc)" -I{} sh -c '
  log="$work/logs/$(echo "$1" | tr / _).log"
  "$clang_tidy" -p "$work" --quiet --config-file="$root/.clang-tidy" --warnings-as-errors="*" \
    --header-filter="$header_filter" "$1" >"$log" 2>&1
' sh {} <"$work/files" || status=$?

# One report per file, without clang's counts of suppressed warnings.
findings=0
for log in "$work"/logs/*.log; do
  if grep -qE '(warning|error):' "$log"; then
    grep -vE '^[0-9]+ (warnings?|errors?)( and [0-9]+ (warnings?|errors?))? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing' "$log"
    findings=1
  fi
done

count=$(wc -l <"$work/files")
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  # A header's finding shows once per file that includes it: list each once.
  echo
  echo "Findings:"
  cat "$work"/logs/*.log | grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' | sort -u
  echo "clang-tidy: findings in the firmware code ($count files analysed)" >&2
  exit 1
fi
echo "clang-tidy: no findings ($count files analysed)"
