# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The demo: the package's debug images built with EDK II as an integrator
builds them (EDK II 2025.02 from Debian's source package, or EDK2_DIR's
tree; GCC, DEBUG, in a workspace that later runs reuse, so that EDK II's
build rebuilds only what changed and nothing runs when no package source
changed), then booted in Debian's OVMF with COM1 on this terminal. OVMF's
UEFI Shell runs startup.nsh from the ESP, which

  1. loads PlatformInfoSample.efi, which installs the platform information
     protocol with the product name and SKU given (written to
     \\PlatformInfoSample.txt on the ESP, which the sample reads),
  2. loads ZelkPlatformAttributeDefaultsDxe.efi (traces on COM1, shown here),
  3. loads SampleTableProvider.efi, which registers a small table and
     signals the publish event group,
  4. runs ZelkDefaultsQuery.efi a few times, once with a wrong argument,
  5. runs ZelkDefaultsQuery.efi -f names.txt: every name of the sample table
     (Tools/ZelkDefaults/samples/SampleTableNames.txt) asked in one run, the
     answers printed for `zelk-defaults verify` to hold to the table,
  6. powers off with "reset -s", which ends QEMU.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from . import boot, build, host, matrix, obtain, package, workspace

sys.path.insert(0, os.path.join(package.ROOT, "Tests", "Firmware"))
import firmware_answers  # noqa: E402

WORK = os.path.join(package.ROOT, "build", "demo")
DEMO_IMAGES = ("ZelkPlatformAttributeDefaultsDxe.efi", "PlatformInfoSample.efi", "SampleTableProvider.efi",
               "ZelkDefaultsQuery.efi")
SETUP = "3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36"
SERVER = "B5D14C92-2E7A-4F63-9C08-61A3E7F4D25B"

STARTUP = f"""@echo -off
fs0:
echo "== 1. the platform: load PlatformInfoSample.efi, which reports PlatformInfoSample.txt:"
type PlatformInfoSample.txt
load PlatformInfoSample.efi
echo "== 2. the driver: load ZelkPlatformAttributeDefaultsDxe.efi"
load ZelkPlatformAttributeDefaultsDxe.efi
echo "== 3. the table provider: load SampleTableProvider.efi"
load SampleTableProvider.efi
echo "== 4. consumers: ZelkDefaultsQuery.efi NAMESPACE-GUID ATTRIBUTE-NAME"
echo ">> CECriticalSEL (table: Disabled; Enabled on the products of the override list)"
ZelkDefaultsQuery.efi {SETUP} CECriticalSEL
echo ">> Turbo (Disabled for SKU 2, Enabled for every other SKU)"
ZelkDefaultsQuery.efi {SETUP} Turbo
echo ">> PcieAspm"
ZelkDefaultsQuery.efi {SETUP} PcieAspm
echo ">> WatchdogTimer in the server management namespace"
ZelkDefaultsQuery.efi {SERVER} WatchdogTimer
echo ">> WatchdogTimer in the setup namespace (not there)"
ZelkDefaultsQuery.efi {SETUP} WatchdogTimer
echo ">> a malformed namespace GUID"
ZelkDefaultsQuery.efi 3F8E2A61-94C7 Turbo
echo ">> a missing argument"
ZelkDefaultsQuery.efi {SETUP}
echo "== 5. every name of the sample table: {firmware_answers.SHELL_COMMAND} (then: zelk-defaults verify)"
{firmware_answers.SHELL_COMMAND}
echo "== 6. power off"
reset -s
"""


def _images_current(images):
    checker = os.path.join(package.ROOT, "Tests", "Firmware", "check-images-current.py")
    return subprocess.run([sys.executable, checker, "--package-dir", package.ROOT, "--image-dir", images],
                          stdout=subprocess.DEVNULL, check=False).returncode == 0


def build_images(work, jobs, say, environ=os.environ):
    """The demo's images in WORK/images; raises on a failure, having said why."""
    started = time.monotonic()

    def elapsed():
        return f"{time.monotonic() - started:.0f} s"

    say("== [1/4] the EDK II tree (the first run fetches and unpacks Debian's edk2 source package, about 30 MB)")
    if not host.require_packages(host.tool_chain_packages(["GCC"])):
        raise SystemExit(1)
    tree = obtain.obtain("trixie", environ)
    say(f"   EDK II {tree.version} at {tree.path} ({elapsed()})")
    say("== [2/4] BaseTools (built once per tree, reused afterwards)")
    basetools = workspace.build_basetools(tree.path, jobs, say)
    say(f"   {basetools} ({elapsed()})")

    # The last build's images stand when they came from this tree and are
    # newer than every package source (EDK II's build takes some 20 s to find
    # that it has nothing to do). An edit inside the EDK II tree itself is not
    # seen: remove WORK/images to build again.
    images = os.path.join(work, "images")
    stamp_file = os.path.join(work, "images.tree")
    stamp = f"{tree.path} {tree.version}"
    if os.path.isfile(stamp_file) and open(stamp_file, encoding="utf-8").read().strip() == stamp \
            and _images_current(images):
        say("== [3/4] the last build's images are newer than every package source: nothing to build")
        say(f"== [4/4] images in {images} ({elapsed()} in all)")
        return images

    release = matrix.RELEASES.get(tree.suite, matrix.USER_RELEASE)
    architecture = matrix.ARCHITECTURES["X64"]
    space = workspace.Workspace(tree.path, os.path.join(work, "workspace"), basetools, release.clangpdb_no_error,
                                say=say)
    space.overlay_missing_includes(("MdePkg", "MdeModulePkg", "ShellPkg"))
    tag = space.tool_chain_tag("GCC", architecture.name)
    log = os.path.join(work, "logs", f"build-{tag}-DEBUG.log")
    say(f"== [3/4] {' '.join(build.package_command(tag, 'DEBUG', architecture.name, jobs))} (log: {log})")
    if os.path.exists(stamp_file):
        os.remove(stamp_file)
    try:
        build.build_package(space, tag, "DEBUG", architecture.name, jobs, log, clean=False)
    except build.BuildFailed:
        print("error: the EDK II build failed:", file=sys.stderr)
        for line in build.build_errors(log):
            print("   | " + line, file=sys.stderr)
        raise SystemExit(1)
    say(f"   built ({elapsed()})")
    build.copy_images(os.path.join(build.package_build_dir(space, tag, "DEBUG"), architecture.name), images)
    with open(stamp_file, "w", encoding="utf-8") as handle:
        handle.write(stamp + "\n")
    say(f"== [4/4] images in {images} ({elapsed()} in all)")
    return images


def boot_demo(image_dir, settings, product, sku, timeout, log, architecture=matrix.ARCHITECTURES["X64"]):
    """Boots the demo with COM1 on this terminal; returns the exit status."""
    with tempfile.TemporaryDirectory(prefix="zelk-demo.") as work:
        esp = os.path.join(work, "esp")
        os.makedirs(esp)
        for image in DEMO_IMAGES:
            with open(os.path.join(image_dir, image), "rb") as source, \
                    open(os.path.join(esp, image), "wb") as target:
                target.write(source.read())
        with open(os.path.join(esp, "PlatformInfoSample.txt"), "wb") as handle:
            if settings is not None:
                with open(settings, "rb") as source:
                    handle.write(source.read())
            else:
                handle.write(f"ProductName={product}\r\nSkuId={sku}\r\n".encode("ascii"))
        shutil.copyfile(firmware_answers.SAMPLE_NAMES, os.path.join(esp, firmware_answers.NAMES_ON_DISK))
        with open(os.path.join(esp, "startup.nsh"), "w", encoding="ascii") as handle:
            handle.write(STARTUP)
        print(f'== booting OVMF (QEMU, TCG): product "{product}", SKU {sku}; the Shell counts down 5 s before '
              "startup.nsh", flush=True)
        variables = boot.private_variables(architecture.firmware_vars, work)
        command = boot.qemu_command(architecture, architecture.firmware_code, variables, esp, "stdio")
        console_log = log or os.path.join(work, "console.log")
        exit_code = boot.stream(command, timeout, sys.stdout.buffer, console_log)
        # The firmware leaves its last colours set: give the terminal its own back.
        sys.stdout.write("\033[0m\n")
        if exit_code is None:
            print(f"== QEMU did not power off within {timeout:.0f} s: stopped", file=sys.stderr)
            return 1
        print(f"== QEMU powered off (exit status {exit_code})")
        # The last step of an integration: the answers of step 5 against the table.
        disagreement = firmware_answers.verify(console_log)
        print("== zelk-defaults verify of step 5's answers: " +
              ("the firmware agrees with Tools/ZelkDefaults/samples/SampleTable.yaml" if not disagreement else
               "\n   ".join(disagreement)))
    return exit_code
