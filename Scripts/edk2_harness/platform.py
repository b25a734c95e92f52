# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""A platform's firmware with the driver, as an integrator adds it: the
platform's .dsc and .fdf with the driver, the dispatch-order library, the
two sample modules and the query command (written into the workspace; the
tree's originals are never changed), and the checks on its boot:

- the DXE dispatcher started the sample board module, the driver and the
  sample table provider from the firmware volume, in that order, before
  the boot manager;
- each one's traces while it ran, exactly;
- the answers of the lookups (an override hit, a SKU's own value, an
  all-SKU value, another namespace, a miss) and the driver's traces of
  each, exactly.
"""

import os
import re
import shutil
import sys
import tempfile

from . import boot, package

sys.path.insert(0, os.path.join(package.ROOT, "Tests", "Firmware"))
import expected_traces  # noqa: E402
import firmware_answers  # noqa: E402

_IN_WORKSPACE = f"{package.NAME}/"
NULL_CRYPTO_INF = "CryptoPkg/Library/BaseCryptLibNull/BaseCryptLibNull.inf"

# The sample board's identity: a product on the override list, SKU 2.
PRODUCT = "Ondrix shelf K21 A"
SKU_ID = 2
# The driver's traces are DEBUG_VERBOSE (0x00400000); OVMF prints 0x8000004F.
DRIVER_DEBUG_LEVEL = "0x8040004F"

DSC_ADDITIONS = f"""
#
# Platform attribute defaults: the driver, the built-in table hook (no table:
# the table provider registers one), the dispatch-order library that makes
# the driver wait for the platform information protocol, and the samples.
#
[LibraryClasses]
  BuiltInPlatformDefaultTableLib|{_IN_WORKSPACE}{package.HOOK_NULL_INF}

[PcdsFixedAtBuild]
  gZelkPlatformAttributeDefaultsPkgTokenSpaceGuid.PcdPlatformInfoSampleProductName|L"{PRODUCT}"
  gZelkPlatformAttributeDefaultsPkgTokenSpaceGuid.PcdPlatformInfoSampleSkuId|{SKU_ID}

[Components]
  {_IN_WORKSPACE}{package.DRIVER_INF} {{
    <LibraryClasses>
      NULL|{_IN_WORKSPACE}{package.DEPENDENCY_LIB_INF}
    <PcdsFixedAtBuild>
      gEfiMdePkgTokenSpaceGuid.PcdDebugPrintErrorLevel|{DRIVER_DEBUG_LEVEL}
  }}
  {_IN_WORKSPACE}{package.PRODUCER_INF}
  {_IN_WORKSPACE}{package.PROVIDER_INF}
  {_IN_WORKSPACE}{package.QUERY_INF}
"""

# ZELK_DRIVER_FIRST (a -D of the build) puts the driver before the platform
# information producer in the firmware volume, to show that the dispatch
# order library, not the volume's order, decides.
FDF_ADDITIONS = f"""
!if $(ZELK_DRIVER_FIRST) == TRUE
INF  {_IN_WORKSPACE}{package.DRIVER_INF}
INF  {_IN_WORKSPACE}{package.PRODUCER_INF}
!else
INF  {_IN_WORKSPACE}{package.PRODUCER_INF}
INF  {_IN_WORKSPACE}{package.DRIVER_INF}
!endif
INF  {_IN_WORKSPACE}{package.PROVIDER_INF}
"""

# The volume orders a platform is built in: (name, ZELK_DRIVER_FIRST, the
# order of the two modules in the DXE volume).
VOLUME_ORDERS = [
    ("producer-first", "FALSE", ["PlatformInfoSample", "ZelkPlatformAttributeDefaultsDxe"]),
    ("driver-first", "TRUE", ["ZelkPlatformAttributeDefaultsDxe", "PlatformInfoSample"]),
]

_CRYPTO_MAPPING = re.compile(r"^(\s*BaseCryptLib\s*\|\s*)\S+", re.MULTILINE)


class PlatformError(Exception):
    pass


def _read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def _write(path, text):
    if os.path.islink(path):
        os.remove(path)
    with open(path, "w", encoding="utf-8") as target:
        target.write(text)


def write_platform_files(platform, tree, workspace_path, null_crypto, say):
    """The workspace's copy of the platform's package: links to the tree's
    files, with the .dsc and .fdf written anew. The workspace comes first in
    PACKAGES_PATH, so it wins."""
    package_dir = os.path.dirname(platform.dsc)
    target = os.path.join(workspace_path, package_dir)
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for entry in os.listdir(os.path.join(tree, package_dir)):
        os.symlink(os.path.join(tree, package_dir, entry), os.path.join(target, entry))
    volume_file = platform.volume_file or platform.fdf
    dsc = _read(os.path.join(tree, platform.dsc))
    fdf = _read(os.path.join(tree, volume_file))
    if null_crypto:
        dsc, count = _CRYPTO_MAPPING.subn(lambda match: match.group(1) + NULL_CRYPTO_INF, dsc)
        say(f"   mapped {count} BaseCryptLib instances of {os.path.basename(platform.dsc)} to BaseCryptLibNull")
    anchor = re.search(rf"^[ \t]*INF\s+{re.escape(platform.fdf_anchor)}\s*$", fdf, re.MULTILINE)
    if anchor is None:
        raise PlatformError(f"{volume_file} has no {platform.fdf_anchor} line in [FV.{platform.volume}] to add the "
                            "modules after")
    _write(os.path.join(workspace_path, platform.dsc), dsc + DSC_ADDITIONS)
    _write(os.path.join(workspace_path, volume_file), fdf[:anchor.end()] + FDF_ADDITIONS + fdf[anchor.end():])


def volume_order(platform, build_dir):
    """Where the DXE firmware volume put the driver and the producer: the
    order of the volume's files, as GenFds listed them."""
    text = _read(os.path.join(build_dir, "FV", f"{platform.volume}.inf"))
    return re.findall(r"Ffs/[0-9A-Fa-f-]*(PlatformInfoSample|ZelkPlatformAttributeDefaultsDxe)/", text)


SETUP = "3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36"
SERVER = "B5D14C92-2E7A-4F63-9C08-61A3E7F4D25B"
SKU = "0x2"

# The sample table provider's table on SKU 2, as the driver's searches trace it.
SKU_2_TABLE = [*expected_traces.sku_table("Only", "2", SETUP), "Start checking attributes for SKU 2.",
               "Attribute: Turbo, with Default Disabled."]
SETUP_ALL_TABLE = [*expected_traces.sku_table("All", "0", SETUP), "Start checking attributes for SKU 0.",
                   "Attribute: Turbo, with Default Enabled."]
SERVER_ALL_TABLE = expected_traces.sku_table("All", "0", SERVER)
NEXT = expected_traces.NEXT_ATTRIBUTE
NEXT_SKU = expected_traces.NEXT_SKU

# (namespace, name, the console lines of the answer, the driver's traces) as
# the sample table provider's table and the override give them for PRODUCT on
# SKU 2. The override answers before any table is searched.
LOOKUPS = [
    (SETUP, "CECriticalSEL", ["  Status: Success", "  Size:   16 bytes", '  Value:  "Enabled"'],
     [line for line in expected_traces.request_lines(PRODUCT, listed=True) if line != ""]),
    (SETUP, "Turbo", ["  Status: Success", "  Size:   18 bytes", '  Value:  "Disabled"'],
     [expected_traces.ENTERED, *expected_traces.searching("Turbo", "2", SETUP), *SKU_2_TABLE,
      "Found Turbo default value Disabled.", expected_traces.SUCCESS_EXIT]),
    (SETUP, "PcieAspm", ["  Status: Success", "  Size:   10 bytes", '  Value:  "Auto"'],
     [expected_traces.ENTERED, *expected_traces.searching("PcieAspm", "2", SETUP), *SKU_2_TABLE, NEXT, NEXT_SKU,
      *SETUP_ALL_TABLE, NEXT, "Attribute: PcieAspm, with Default Auto.", "Found PcieAspm default value Auto.",
      expected_traces.SUCCESS_EXIT]),
    (SERVER, "WatchdogTimer", ["  Status: Success", "  Size:   16 bytes", '  Value:  "Enabled"'],
     [expected_traces.ENTERED, *expected_traces.searching("WatchdogTimer", "2", SERVER),
      *expected_traces.sku_table("Only", "2", SETUP), NEXT_SKU,
      *expected_traces.sku_table("All", "0", SETUP), NEXT_SKU, *SERVER_ALL_TABLE,
      "Start checking attributes for SKU 0.", "Attribute: WatchdogTimer, with Default Enabled.",
      "Found WatchdogTimer default value Enabled.", expected_traces.SUCCESS_EXIT]),
    (SETUP, "WatchdogTimer", ["  Status: Not Found"],
     [expected_traces.ENTERED, *expected_traces.searching("WatchdogTimer", "2", SETUP), *SKU_2_TABLE, NEXT,
      NEXT_SKU, *SETUP_ALL_TABLE, NEXT, "Attribute: PcieAspm, with Default Auto.", NEXT,
      "Attribute: SerialRedirection, with Default Disabled.", NEXT,
      "Attribute: CECriticalSEL, with Default Disabled.", NEXT, NEXT_SKU, *SERVER_ALL_TABLE, NEXT_SKU,
      expected_traces.NOT_FOUND_EXIT]),
]


def dispatched_modules():
    """The modules as the DXE dispatcher starts them, each with its file GUID
    (from its .inf) and the lines it prints while its entry runs."""
    return [
        ("PlatformInfoSample", package.file_guid(package.PRODUCER_INF), [
            "PlatformInfoSample: identity from the build-time settings "
            "(PcdPlatformInfoSampleProductName, PcdPlatformInfoSampleSkuId)",
            f'PlatformInfoSample: product "{PRODUCT}", SKU {SKU}: Success',
        ]),
        ("ZelkPlatformAttributeDefaultsDxe", package.file_guid(package.DRIVER_INF),
         expected_traces.EVENT_PATH_LOAD),
        ("SampleTableProvider", package.file_guid(package.PROVIDER_INF), [
            "SampleTableProvider: registered 3 SKU tables: Success",
            *expected_traces.DELAYED_INSTALL,
            "SampleTableProvider: signalled the publish group: Success",
        ]),
    ]


_IMAGE_LOAD = re.compile(r"Loading driver at 0x[0-9A-F]+ EntryPoint=0x[0-9A-F]+ (\S+)\.efi")


def prepare_disk(disk, build_dir, architecture):
    """The Shell built with the platform as the removable-media boot file
    (the firmware waits at its boot manager otherwise), the query command
    and a startup.nsh that runs the lookups, asks every name of the sample
    table in one run (firmware_answers) and powers off."""
    arch_dir = os.path.join(build_dir, architecture.name)
    os.makedirs(os.path.join(disk, "EFI", "BOOT"))
    shutil.copyfile(os.path.join(arch_dir, "Shell.efi"), os.path.join(disk, "EFI", "BOOT", architecture.boot_file))
    shutil.copyfile(os.path.join(arch_dir, "ZelkDefaultsQuery.efi"), os.path.join(disk, "ZelkDefaultsQuery.efi"))
    script = ["@echo -off", "fs0:"]
    script += [f"ZelkDefaultsQuery.efi {namespace} {name}" for namespace, name, _, _ in LOOKUPS]
    shutil.copyfile(firmware_answers.SAMPLE_NAMES, os.path.join(disk, firmware_answers.NAMES_ON_DISK))
    script += [firmware_answers.SHELL_COMMAND, "reset -s", ""]
    with open(os.path.join(disk, "startup.nsh"), "w", encoding="ascii", newline="\r\n") as startup:
        startup.write("\n".join(script))


def _flash_image(source, work_dir, size):
    """The image as QEMU's flash bank wants it: padded in a private copy
    when the bank is larger (ArmVirtQemu's virt machine: 64 MiB)."""
    if not size:
        return source
    copy = os.path.join(work_dir, os.path.basename(source))
    shutil.copyfile(source, copy)
    os.truncate(copy, size)
    return copy


def boot_platform(platform, architecture, build_dir, work_dir, timeout):
    """Boots the platform's flash image; returns (exit code or None,
    {milestone: seconds}, debug lines, console lines). Its own DEBUG output,
    the driver's traces with it, comes from the debug port; the Shell's
    console from COM1 (on a machine without a debug port, as AArch64's virt,
    both come from the one serial port)."""
    shutil.rmtree(work_dir, ignore_errors=True)
    os.makedirs(work_dir)
    disk = os.path.join(work_dir, "disk")
    prepare_disk(disk, build_dir, architecture)
    variables = boot.private_variables(os.path.join(build_dir, "FV", platform.variables), work_dir)
    if platform.flash_size:
        os.truncate(variables, platform.flash_size)
    code = _flash_image(os.path.join(build_dir, "FV", platform.code), work_dir, platform.flash_size)
    console_log = os.path.join(work_dir, "console.log")
    debug_log = os.path.join(work_dir, "debug.log") if architecture.debug_channel else console_log
    command = boot.qemu_command(architecture, code, variables, disk, console_log,
                                debug_log if architecture.debug_channel else None)
    milestones = {"driver entry": (debug_log, expected_traces.EVENT_PATH_LOAD[0]),
                  "Shell": (console_log, "UEFI Interactive Shell")}
    exit_code, seconds, seen = boot.run(command, work_dir, timeout, milestones)
    seen["power off"] = seconds
    return exit_code, seen, boot.lines(debug_log), boot.lines(console_log)


def _own_prefixes(modules):
    # Our modules' own lines on the debug port: the driver's traces and the
    # samples' lines, which name their module. Whatever else the firmware
    # prints around them (the DXE core's image and protocol lines, and
    # warnings that differ from release to release) is not ours to check.
    return tuple(f"{name}: " for name, _, _ in modules)


def _is_own_line(line, prefixes):
    if line.startswith(prefixes):
        return True
    return any(pattern.fullmatch(line) for pattern in expected_traces.DRIVER_TRACE_PATTERNS if pattern.pattern)


def entry_segments(debug_lines, modules):
    """[(image name, our modules' lines printed while it was the last image loaded)]."""
    prefixes = _own_prefixes(modules)
    segments = []
    for line in debug_lines:
        loaded = _IMAGE_LOAD.search(line)
        if loaded:
            segments.append((loaded.group(1), []))
        elif segments and _is_own_line(line, prefixes):
            segments[-1][1].append(line)
    return segments


def check_dispatch(debug_lines, modules):
    """The three modules dispatched from the volume, in order, before the boot manager."""
    failures = []
    positions = []
    for name, file_guid, _ in modules:
        dispatch = f"Loading driver {file_guid}"
        try:
            at = debug_lines.index(dispatch)
        except ValueError:
            failures.append(f"{name} was not dispatched from the firmware volume (no {dispatch!r})")
            continue
        positions.append((at, name))
    bds = next((at for at, line in enumerate(debug_lines) if line.startswith("[Bds]")), None)
    if bds is None:
        failures.append("the boot manager never started (no [Bds] line)")
    for at, name in positions:
        if bds is not None and at > bds:
            failures.append(f"{name} was dispatched after the boot manager started")
    order = [name for _, name in sorted(positions)]
    if not failures and order != [name for name, _, _ in modules]:
        failures.append(f"dispatched in the order {order}")
    return failures


def check_entries(segments, modules):
    failures = []
    for name, _, expected in modules:
        printed = [lines for image, lines in segments if image == name]
        if len(printed) != 1:
            failures.append(f"{name} was loaded {len(printed)} times")
            continue
        if printed[0] != expected:
            failures.append(f"{name}'s entry traced {printed[0]!r}, expected {expected!r}")
    return failures


def check_answers(console_lines, segments):
    failures = []
    position = 0
    # Where the console shares its port with the DEBUG output, the driver's
    # traces stand between a lookup's lines.
    prefixes = _own_prefixes(dispatched_modules())
    console_lines = [line for line in console_lines if not _is_own_line(line, prefixes)]
    for namespace, name, answer, _ in LOOKUPS:
        try:
            position = console_lines.index(f"{namespace} {name}", position) + 1
        except ValueError:
            failures.append(f"lookup {name} in {namespace}: no answer, or out of order")
            return failures
        got = console_lines[position:position + len(answer)]
        if got != answer:
            failures.append(f"lookup {name} in {namespace}: answered {got!r}, expected {answer!r}")
    # The last run asks the names file's names: check_verify holds its answers.
    queries = [lines for image, lines in segments if image == "ZelkDefaultsQuery"]
    if len(queries) != len(LOOKUPS) + 1:
        failures.append(f"the query command ran {len(queries)} times, not {len(LOOKUPS) + 1}")
        return failures
    for (namespace, name, _, expected), printed in zip(LOOKUPS, queries):
        if printed != expected:
            failures.append(f"lookup {name} in {namespace} traced {printed!r}, expected {expected!r}")
    return failures


def check_verify(console_lines):
    """zelk-defaults verify of the names file's answers on the console."""
    with tempfile.TemporaryDirectory(prefix="zelk-answers-") as work:
        console_log = os.path.join(work, "console.log")
        with open(console_log, "w", encoding="latin-1") as handle:
            handle.write("\n".join(console_lines))
        return firmware_answers.verify(console_log)


def boot_checks(exit_code, timeout, debug_lines, console_lines):
    """[(check, failures)] of one boot."""
    modules = dispatched_modules()
    segments = entry_segments(debug_lines, modules)
    powered_off = [] if exit_code == 0 else [
        f"QEMU still running after {timeout:.0f} s: killed" if exit_code is None else f"QEMU exited with {exit_code}"]
    return [
        ("QEMU powered off", powered_off),
        ("dispatched from the firmware volume: sample board module, driver, table provider",
         check_dispatch(debug_lines, modules)),
        ("traces of each entry", check_entries(segments, modules)),
        ("answers of the lookups and their traces", check_answers(console_lines, segments)),
        ("every name of the sample table: the firmware agrees with the table (zelk-defaults verify)",
         check_verify(console_lines)),
    ]
