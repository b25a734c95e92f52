# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""What one cell of the matrix does, recording each check in its step:

- a package cell builds the package's .dsc (one release, architecture, tool
  chain and target), checks that the compiler warned on none of our sources
  and that no linked image names C++ run-time support, copies the images
  out, prints their sizes, boots the firmware scenarios on them (the test
  definitions of Tests/Firmware/CMakeLists.txt, through ctest), and checks
  that the EDK II tree is as it was;
- a platform cell builds the platform's firmware with the driver in its DXE
  volume, in both volume orders (the second laid out by GenFds from the
  modules already built), checks the volume's order, boots each and checks
  what the driver does there (platform.py), and checks the tree.
"""

import glob
import os
import subprocess
import sys

from . import build, checks, package, platform, workspace

FIRMWARE_TESTS = os.path.join(package.ROOT, "Tests", "Firmware")
# zelk-defaults as the test command's host build makes it.
ZELK_DEFAULTS = os.path.join(package.ROOT, "build", "host-debug", "Tools", "ZelkDefaults", "zelk-defaults")


def _tree_unchanged(step, tree, before, name):
    after = checks.tree_status(tree)
    if after == before:
        step.say(f"== the EDK II tree is as it was (compared: {after[0]}, {len(after[1])} lines)")
        return step.check(name, True)
    step.say(f"== the EDK II tree {tree} changed during the build ({after[0]}); what differs:")
    for line in checks.tree_differences(before, after):
        step.say(f"   {line}")
    return step.check(name, False)


def _say_build_errors(step, log, prefix="   | "):
    for line in build.build_errors(log):
        step.say(prefix + line)


def size_rows(image_dirs):
    """The image sizes and section alignment of folders of images, one
    column per folder ({column: folder})."""
    rows = [f"{'image':<50}" + "".join(f" {column:>20}" for column in image_dirs)]
    for image in package.images():
        row = f"{image:<50}"
        for folder in image_dirs.values():
            path = os.path.join(folder, image)
            cell = f"{os.path.getsize(path):,} 0x{checks.section_alignment(path):X}" if os.path.isfile(path) else "-"
            row += f" {cell:>20}"
        rows.append(row)
    return rows


def _workspace(step, tree, work, basetools, release, architecture, packages):
    space = workspace.Workspace(tree, os.path.join(work, "workspace"), basetools, release.clangpdb_no_error,
                                say=step.say)
    space.env.update(architecture.build_environment)
    stood_in = space.overlay_missing_includes(packages)
    for line in stood_in:
        step.say(line)
    return space, bool(stood_in)


def package_cell(step, tree, release, architecture, tool_chain, target, work, jobs, basetools, run_tests=True):
    """One package build with its checks; returns the folder of its images,
    or None when the build failed."""
    before = checks.tree_status(tree)
    try:
        return _package_cell(step, tree, release, architecture, tool_chain, target, work, jobs, basetools,
                             run_tests)
    finally:
        _tree_unchanged(step, tree, before, "tree unchanged")


def _package_cell(step, tree, release, architecture, tool_chain, target, work, jobs, basetools, run_tests):
    space, _ = _workspace(step, tree, work, basetools, release, architecture, ("MdePkg", "MdeModulePkg", "ShellPkg"))
    step.say(f"== workspace: {space.path} (PACKAGES_PATH={space.env['PACKAGES_PATH']})")
    try:
        # Older trees name the GCC tool chain GCC5.
        tag = space.tool_chain_tag(tool_chain, architecture.name)
    except workspace.WorkspaceError as error:
        step.say(f"   FAILED: {error}")
        step.check(f"build {tool_chain}", False)
        return None
    config = f"{tag}-{target}"
    log = os.path.join(work, "logs", f"build-{config}.log")
    step.say(f"== {' '.join(build.package_command(tag, target, architecture.name, jobs)[:-2])} (log: {log})")
    try:
        seconds = build.build_package(space, tag, target, architecture.name, jobs, log)
    except build.BuildFailed:
        step.say("   FAILED:")
        _say_build_errors(step, log)
        step.check(f"build {config}", False)
        return None
    step.say(f"   done in {seconds:.1f} s (clean package build, BaseTools already built, -n {jobs})")
    step.data.setdefault("figures", {})["build seconds"] = round(seconds, 1)
    with open(log, encoding="utf-8", errors="replace") as handle:
        warnings = checks.own_warnings(handle.read())
    if warnings:
        step.say("   FAILED: the compiler warned on our sources:")
        for line in warnings:
            step.say(f"   | {line}")
        step.check(f"build {config}", False)
        return None
    step.check(f"build {config}", True)

    arch_dir = os.path.join(build.package_build_dir(space, tag, target), architecture.name)
    # The .inf's CXX_FLAGS reach the compiler only on releases with a C++
    # build rule; elsewhere the modules must need nothing from them.
    makefile = os.path.join(arch_dir, package.NAME, os.path.dirname(package.PRODUCER_INF), "PlatformInfoSample",
                            "GNUmakefile")
    rule = checks.cxx_rule(makefile)
    if rule is None:
        step.say(f"   FAILED: no rule for PlatformInfoSample.cpp in {makefile}")
        step.check(f"C++ rule {config}", False)
    elif "CXX" in rule:
        step.say("   .cpp files compile with the .inf files' CXX_FLAGS (-std=c++17 -fno-exceptions -fno-rtti)")
    else:
        step.say("   this release ignores the .inf files' CXX_FLAGS: .cpp files compile through the C rule, in the")
        step.say("   compiler's default dialect, with exceptions and RTTI on")
    findings = checks.cxx_runtime_findings(checks.module_dirs(arch_dir))
    for source, found in findings:
        if found:
            step.say(f"   FAIL {source}: C++ run-time support linked in: {' '.join(found[:10])}")
        else:
            step.say(f"   ok   {os.path.basename(source)}: no exception or RTTI support")
    step.check(f"no C++ run-time support {config}", findings and not any(found for _, found in findings))
    _autogen_names_refused(step, arch_dir, config)
    if architecture.name == "AARCH64" and tag == "CLANGDWARF":
        _cxx_as_clangpdb_aarch64(step, log, work, config)

    images = os.path.join(work, "images", config)
    build.copy_images(arch_dir, images)
    step.say("== image sizes in bytes and section alignment")
    for row in size_rows({config: images}):
        step.say("   " + row)
    step.say(f"   images copied to {images}")
    step.data["figures"]["image bytes"] = {image: os.path.getsize(os.path.join(images, image))
                                           for image in package.images()}
    if run_tests:
        run_scenarios(step, images, config, target, architecture, work, jobs)
    elif architecture.no_scenarios_because:
        step.say(f"== no firmware scenarios on {architecture.name}: {architecture.no_scenarios_because}")
    elif architecture.scenario_cells:
        chosen = ", ".join(" ".join(cell) for cell in architecture.scenario_cells)
        step.say(f"== the firmware scenarios boot {architecture.name} images of these cells only: {chosen}")
    return images


def _cxx_as_clangpdb_aarch64(step, log, work, config):
    """Our C++ sources as edk2 master's CLANGPDB compiles them for AArch64
    (checks.cxx_as_clangpdb_aarch64), from this CLANGDWARF build's lines."""
    with open(log, encoding="utf-8", errors="replace") as handle:
        probe_fails, failures, compiles, sources = checks.cxx_as_clangpdb_aarch64(
            handle.read(), os.path.join(work, "clangpdb-aarch64"))
    if probe_fails:
        step.say("   ok   a C++ VA_START fails for aarch64-unknown-windows-msvc, as MdePkg's MSVC macro makes it")
    else:
        step.say("   FAIL a C++ VA_START compiled for aarch64-unknown-windows-msvc: the check would prove nothing")
    for source, errors in failures:
        step.say(f"   FAIL {source} as CLANGPDB AArch64 C++:")
        for line in errors:
            step.say(f"   | {line}")
    if not failures:
        step.say(f"   ok   {compiles} compiles of {sources} C++ sources: each compiles as CLANGPDB AArch64 C++")
    step.check(f"C++ as CLANGPDB AArch64 {config}", probe_fails and not failures)


def _autogen_names_refused(step, arch_dir, config):
    """Every name that this build's AutoGen.h files declare, beside which a
    generated table compiles, is one that zelk-defaults' --name refuses
    (with the host build's tool, where the test command has built it)."""
    tool = ZELK_DEFAULTS
    if not os.access(tool, os.X_OK):
        return
    autogen = sorted(glob.glob(os.path.join(arch_dir, "**", "DEBUG", "AutoGen.h"), recursive=True))
    checked = subprocess.run([sys.executable, os.path.join(package.ROOT, "Tools", "ZelkDefaults", "tests",
                                                           "CheckAutoGenNames.py"), tool,
                              os.path.join(package.ROOT, "Tools", "ZelkDefaults", "samples", "SampleTable.yaml"),
                              *autogen], capture_output=True, text=True, check=False)
    for line in (checked.stdout + checked.stderr).splitlines():
        step.say("   " + line)
    step.check(f"AutoGen.h names refused by --name {config}", checked.returncode == 0)


def run_scenarios(step, images, config, target, architecture, work, jobs):
    """The scenarios' test definitions (Tests/Firmware), pointed at a folder
    of images, through ctest; each of ctest's tests counts."""
    step.say("== firmware scenarios on the images (MdePkg's BaseDebugPrintErrorLevelLib installs no debug mask "
             "protocol)")
    tests = os.path.join(work, "scenarios", config)
    log = os.path.join(work, "logs", f"scenarios-{config}.log")
    with open(log, "w", encoding="utf-8") as handle:
        configured = subprocess.run(["cmake", "-S", FIRMWARE_TESTS, "-B", tests, f"-DZELK_FIRMWARE_IMAGES={images}",
                                     f"-DZELK_FIRMWARE_CONFIG={target.lower()}",
                                     f"-DZELK_FIRMWARE_ARCH={architecture.name}"],
                                    stdout=handle, stderr=subprocess.STDOUT, check=False)
    if configured.returncode != 0:
        step.say(f"   {config}: the scenarios' test definitions did not configure; see {log}")
        return step.check(f"scenarios {config}", False)
    with open(log, "a", encoding="utf-8") as handle:
        tested = subprocess.run(["ctest", "--test-dir", tests, "-L", "firmware", "-j", str(jobs),
                                 "--output-on-failure"], stdout=handle, stderr=subprocess.STDOUT, check=False)
    with open(log, encoding="utf-8", errors="replace") as handle:
        text = handle.read()
    counts = checks.ctest_counts(text)
    summary = [line for line in text.splitlines() if "tests passed" in line]
    step.say(f"   {config}: {summary[-1] if summary else 'ctest ran no test'}")
    if tested.returncode != 0:
        step.say("   failed:")
        for line in text.splitlines():
            if line.strip()[:1].isdigit() and " - " in line:
                step.say("     " + line.strip())
        step.say(f"     details in {log}")
    if counts is None:
        return step.check(f"scenarios {config}", False)
    step.record(f"scenarios {config}", *counts)
    return tested.returncode == 0


def platform_cell(step, tree, release, architecture, tool_chain, target, work, jobs, basetools, description,
                  timeout=180):
    """One platform's firmware with the driver, built and booted in both
    volume orders; returns whether every check passed."""
    before = checks.tree_status(tree)
    ok = False
    try:
        ok = _platform_cell(step, tree, release, architecture, tool_chain, target, work, jobs, basetools, description,
                            timeout)
    finally:
        ok = _tree_unchanged(step, tree, before, f"{description.title} {tool_chain} tree unchanged") and ok
    if ok:
        step.say(f"== passed: {description.title} ({tool_chain}) dispatches the driver after the platform information "
                 "producer in both volume orders")
    else:
        step.say("== FAILED: see above")
    return ok


def _platform_cell(step, tree, release, architecture, tool_chain, target, work, jobs, basetools, description,
                   timeout):
    name = f"{description.title} {tool_chain}"
    space, submodules_missing = _workspace(step, tree, work, basetools, release, architecture,
                                           ("MdePkg", "MdeModulePkg", "CryptoPkg", "SecurityPkg"))
    tag = space.tool_chain_tag(tool_chain, architecture.name)
    if tag != tool_chain:
        step.say(f"== this tree names the {tool_chain} tool chain {tag}: building with -t {tag}")
    defines = []
    if submodules_missing:
        defines = ["-D", "NETWORK_ENABLE=FALSE", "-D", "CC_MEASUREMENT_ENABLE=FALSE"]
        step.say("== without submodules there is no openssl: every BaseCryptLib maps to BaseCryptLibNull,")
        step.say(f"   and the build leaves out networking and confidential-computing measurement ({' '.join(defines)})")
    step.say(f"== {os.path.basename(description.dsc)} and {os.path.basename(description.fdf)} with the driver, "
             f"PlatformInfoDepLib and the samples: {os.path.join(space.path, os.path.dirname(description.dsc))}")
    platform.write_platform_files(description, tree, space.path, submodules_missing, step.say)

    build_dir = build.platform_build_dir(space, description, tag, target)
    ok = True
    modules_built = False
    figures = []
    for order, driver_first, expected in platform.VOLUME_ORDERS:
        log = os.path.join(work, f"build-{order}.log")
        order_defines = [*defines, "-D", f"ZELK_DRIVER_FIRST={driver_first}"]
        # The first order is a whole build. The order of the volume's files
        # changes no module, so the second one only lays out the flash image
        # anew from the same modules.
        what = "flash image" if modules_built else "build"
        if what == "build" and order != platform.VOLUME_ORDERS[0][0]:
            step.say(f"error: no {description.title} {order}: its modules did not build")
            ok = step.check(f"{name} flash image, {order}", False) and ok
            continue
        try:
            if what == "build":
                step.say(f"== building {description.title} ({tool_chain}, {target}, {architecture.name}), {order} in "
                         f"the firmware volume: {log}")
                seconds = build.build_platform(space, description, tag, target, architecture.name, jobs,
                                               order_defines, log)
            else:
                step.say(f"== the same modules, {order} in the firmware volume: GenFds lays out the flash image "
                         f"anew: {log}")
                seconds = build.lay_out_flash_image(space, description, tag, target, architecture.name,
                                                    order_defines, log)
        except build.BuildFailed:
            _say_build_errors(step, log)
            step.say(f"error: the {description.title} {what} failed; see {log}")
            ok = step.check(f"{name} {what}, {order}", False) and ok
            continue
        modules_built = True
        step.check(f"{name} {what}, {order}", True)
        figures.append(f"{what}, {order}: {seconds:.1f} s")
        step.data.setdefault("figures", {})[f"{what} seconds, {order}"] = round(seconds, 1)
        volume = platform.volume_order(description, build_dir)
        if volume != expected:
            step.say(f"error: the firmware volume holds '{' '.join(volume)}', not '{' '.join(expected)}'")
            ok = step.check(f"{name} volume order, {order}", False) and ok
            continue
        step.check(f"{name} volume order, {order}", True)
        step.say(f"== booting it (QEMU, TCG; the Shell counts down 5 s before startup.nsh); volume order: "
                 f"{' '.join(volume)}")
        boot_dir = os.path.join(work, f"boot-{order}")
        exit_code, seen, debug_lines, console_lines = platform.boot_platform(description, architecture, build_dir,
                                                                             boot_dir, timeout)
        results = platform.boot_checks(exit_code, timeout, debug_lines, console_lines)
        for check, failures in results:
            step.say(f"  {'ok  ' if not failures else 'FAIL'} {check}")
            for failure in failures:
                step.say(f"       {failure}")
        failed = sum(1 for _, failures in results if failures)
        step.record(f"{name} boot checks, {order}", len(results) - failed, failed)
        boot_figures = ", ".join(f"{milestone} {seconds:.1f} s" for milestone, seconds in seen.items())
        step.say(f"  boot (from power-on): {boot_figures}")
        figures.append(f"boot, {order} (from power-on): {boot_figures}")
        step.data["figures"][f"boot seconds, {order}"] = {milestone: round(seconds, 1)
                                                          for milestone, seconds in seen.items()}
        if failed:
            step.say(f"  logs: {boot_dir}/debug.log (debug port), {boot_dir}/console.log (COM1)")
            ok = False

    step.say(f"== figures ({tool_chain}, {target})")
    for figure in figures:
        step.say(f"   {figure}")
    step.say("   image (.efi) and firmware-volume file (.ffs: the image in its section, with its dependency) sizes:")
    for module in ("ZelkPlatformAttributeDefaultsDxe", "PlatformInfoSample", "SampleTableProvider"):
        efi = os.path.join(build_dir, architecture.name, f"{module}.efi")
        ffs_dirs = [entry for entry in (os.listdir(os.path.join(build_dir, "FV", "Ffs"))
                                        if os.path.isdir(os.path.join(build_dir, "FV", "Ffs")) else [])
                    if entry.endswith(module)]
        ffs = [os.path.join(build_dir, "FV", "Ffs", folder, file) for folder in ffs_dirs
               for file in os.listdir(os.path.join(build_dir, "FV", "Ffs", folder)) if file.endswith(".ffs")]
        # After a failed build there may be no image and no volume file.
        if os.path.isfile(efi) and ffs:
            step.say(f"     {module:<34} {os.path.getsize(efi):8d} bytes .efi {os.path.getsize(ffs[0]):8d} bytes .ffs, "
                     f"section alignment 0x{checks.section_alignment(efi):X}")
    return ok
