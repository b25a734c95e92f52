# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The harness's commands (Scripts/edk2-harness.py COMMAND; the old script
names call them):

  matrix [--platform P] [--release R] [--arch A] [--tool-chain T] [--target T] [--list]
                  the EDK II matrix, or the part of it the options keep
  cell RELEASE TOOL_CHAIN TARGET [--platform P] [--arch A]
                  one cell of the matrix
  package [options] EDK2_DIR        Scripts/build-with-edk2.sh
  build EDK2_DIR --tool-chain T --target T --work-dir W --images DIR [--pcd N=V]
                  one build of the package, its images copied out
  platform EDK2_DIR [GCC|CLANGPDB]  Scripts/build-ovmf-with-driver.sh
  demo [options]                    Demo/run-demo.sh
  demo-images WORK_DIR              Demo/build-demo-images.sh
  obtain [SUITE...]                 Scripts/obtain-edk2.sh
  test-command                      Scripts/run-tests.sh
"""

import argparse
import os
import re
import sys

from . import build, cells, demo, host, matrix, obtain, package, results, run, suite, workspace


def _jobs(default=8):
    return int(os.environ.get("ZELK_EDK2_JOBS", default))


def _user_release():
    # A user's tree gets the warnings ZELK_EDK2_CLANGPDB_NO_ERROR names.
    return matrix.Release("user", "-", tuple(os.environ.get("ZELK_EDK2_CLANGPDB_NO_ERROR", "").split()))


def _say(text=""):
    print(text, flush=True)


def matrix_command(arguments):
    chosen = matrix.cells(platforms=arguments.platform, suites=arguments.release, architectures=arguments.arch,
                          tool_chains=arguments.tool_chain, targets=arguments.target,
                          user_tree=bool(os.environ.get("EDK2_DIR")))
    if arguments.list:
        for cell in chosen:
            print(cell.name)
        return 0
    if not chosen:
        print("error: no cell of the matrix has these values (--list shows the cells)", file=sys.stderr)
        return 2
    _, status = run.run_matrix(chosen, results_json=arguments.results, timeout=arguments.timeout)
    return status


def cell_command(arguments):
    arguments.release, arguments.tool_chain, arguments.target = [arguments.suite], [arguments.chain], [arguments.tgt]
    arguments.platform = [arguments.platform]
    arguments.arch = [arguments.arch]
    arguments.list = False
    return matrix_command(arguments)


def _tree_or_exit(path):
    try:
        workspace.check_tree(path)
    except workspace.WorkspaceError as error:
        print(f"error: {error}", file=sys.stderr)
        raise SystemExit(1)
    return os.path.realpath(path)


def package_command(arguments):
    tree = _tree_or_exit(arguments.edk2_dir)
    tool_chains = arguments.toolchain or ["CLANGPDB", "GCC"]
    targets = arguments.target or list(matrix.TARGETS)
    architecture = matrix.ARCHITECTURES[arguments.arch]
    needed = host.tool_chain_packages(tool_chains)
    if not arguments.no_tests:
        needed += ["cmake", *architecture.packages]
    if not host.require_packages(needed):
        return 1
    work = os.path.realpath(arguments.work_dir)
    _say(f"== EDK II tree: {tree} ({cells.checks.git_description(tree)})")
    basetools = workspace.build_basetools(tree, arguments.jobs, _say)
    steps, images = [], {}
    for tool_chain in tool_chains:
        for target in targets:
            step = results.Step(f"{tool_chain} {target}", stream=sys.stdout)
            folder = cells.package_cell(step, tree, _user_release(), architecture, tool_chain, target, work,
                                        arguments.jobs, basetools, run_tests=not arguments.no_tests)
            step.finish()
            steps.append(step)
            if folder:
                images[os.path.basename(folder)] = folder
    _say("\n== image sizes in bytes and section alignment")
    for row in cells.size_rows(images):
        _say(row)
    _say(f"   images copied to {work}/images/<TOOLCHAIN>-<TARGET>/")
    failed = [check.name for step in steps for check in step.checks if check.failed]
    if failed:
        _say(f"== FAILED: {', '.join(failed)}")
        return 1
    _say("== all builds and scenarios passed")
    return 0


def build_command(arguments):
    """One build of the package, its images copied out; no check, no boot."""
    tree = _tree_or_exit(arguments.edk2_dir)
    architecture = matrix.ARCHITECTURES[arguments.arch]
    if not host.require_packages(host.tool_chain_packages([arguments.tool_chain]) + list(architecture.build_packages)):
        return 1
    work = os.path.realpath(arguments.work_dir)
    basetools = workspace.build_basetools(tree, arguments.jobs, _say)
    space = workspace.Workspace(tree, os.path.join(work, "workspace"), basetools,
                                _user_release().clangpdb_no_error, say=_say)
    space.env.update(architecture.build_environment)
    space.overlay_missing_includes(("MdePkg", "MdeModulePkg", "ShellPkg"))
    tag = space.tool_chain_tag(arguments.tool_chain, architecture.name)
    options = [option for pcd in arguments.pcd for option in ("--pcd", pcd)]
    log = arguments.log or os.path.join(work, "logs", f"build-{tag}-{arguments.target}.log")
    _say(f"== {' '.join(build.package_command(tag, arguments.target, architecture.name, arguments.jobs, options))} "
         f"(log: {log})")
    try:
        seconds = build.build_package(space, tag, arguments.target, architecture.name, arguments.jobs, log,
                                      options=options)
    except build.BuildFailed:
        for line in build.build_errors(log):
            print("   | " + line, file=sys.stderr)
        return 1
    build.copy_images(os.path.join(build.package_build_dir(space, tag, arguments.target), architecture.name),
                      arguments.images)
    _say(f"   built in {seconds:.1f} s; images in {arguments.images}")
    return 0


def platform_command(arguments):
    tree = _tree_or_exit(arguments.edk2_dir)
    architecture = matrix.ARCHITECTURES[arguments.arch]
    if not host.require_packages(host.tool_chain_packages([arguments.tool_chain]) + list(architecture.packages)):
        return 1
    description = matrix.PLATFORMS[arguments.platform]
    work = os.path.realpath(arguments.work_dir or os.path.join(package.ROOT, "build", f"ovmf-{arguments.tool_chain}"))
    os.makedirs(work, exist_ok=True)
    basetools = workspace.build_basetools(tree, _jobs(), _say)
    step = results.Step(f"{description.name} {arguments.tool_chain}", stream=sys.stdout)
    ok = cells.platform_cell(step, tree, _user_release(), architecture, arguments.tool_chain, "DEBUG", work, _jobs(),
                             basetools, description, arguments.timeout)
    step.finish()
    return 0 if ok and step.failed == 0 else 1


_PRINTABLE = re.compile(r"[\x20-\x7e]{1,63}")
_SKU = re.compile(r"[0-9]+|0[xX][0-9a-fA-F]+")


def demo_command(arguments):
    # The settings file holds one ASCII line per value.
    if not _PRINTABLE.fullmatch(arguments.product):
        print("run-demo.sh: --product must be 1 to 63 printable ASCII characters", file=sys.stderr)
        return 2
    if not _SKU.fullmatch(arguments.sku) or int(arguments.sku, 0 if arguments.sku[:2].lower() == "0x" else 10) > 0xFFFF:
        print(f"run-demo.sh: --sku must be 0-65535 or 0x0-0xFFFF, not '{arguments.sku}'", file=sys.stderr)
        return 2
    architecture = matrix.ARCHITECTURES["X64"]
    if not host.require_packages(architecture.packages):
        return 1
    if arguments.image_dir:
        image_dir, hint = os.path.realpath(arguments.image_dir), f"put it into {arguments.image_dir}"
    else:
        image_dir, hint = os.path.join(demo.WORK, "images"), "run without --no-build"
        if not arguments.no_build:
            demo.build_images(demo.WORK, _jobs(host.cores()), _say)
    for image in demo.DEMO_IMAGES:
        if not os.path.isfile(os.path.join(image_dir, image)):
            print(f"run-demo.sh: {os.path.join(image_dir, image)} is missing: {hint}", file=sys.stderr)
            return 1
    return demo.boot_demo(image_dir, arguments.settings_file, arguments.product, arguments.sku, arguments.timeout,
                          arguments.log)


def demo_images_command(arguments):
    demo.build_images(os.path.realpath(arguments.work_dir), _jobs(host.cores()), _say)
    return 0


def obtain_command(arguments):
    suites = arguments.suites or list(matrix.RELEASES)
    if os.environ.get("EDK2_DIR"):
        suites = suites[:1]
    try:
        for name in suites:
            tree = obtain.obtain(name)
            print(f"{tree.suite} {tree.version} {tree.path}", flush=True)
    except obtain.ObtainError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    return 0


def _parser():
    parser = argparse.ArgumentParser(prog="edk2-harness.py", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)

    def add_filters(command):
        command.add_argument("--results", help="the JSON results file (default: build/edk2-ci/results.json)")
        command.add_argument("--timeout", type=float, default=180.0, help="seconds before a platform boot is killed")

    every = commands.add_parser("matrix", help="the EDK II matrix, or the part of it the options keep")
    every.add_argument("--platform", action="append", choices=list(matrix.PLATFORMS))
    every.add_argument("--release", action="append", choices=list(matrix.RELEASES))
    every.add_argument("--arch", action="append", choices=list(matrix.ARCHITECTURES))
    every.add_argument("--tool-chain", action="append")
    every.add_argument("--target", action="append", choices=list(matrix.TARGETS))
    every.add_argument("--list", action="store_true", help="name the cells, run nothing")
    add_filters(every)
    every.set_defaults(run=matrix_command)

    one = commands.add_parser("cell", help="one cell: RELEASE TOOL_CHAIN TARGET")
    one.add_argument("suite", choices=list(matrix.RELEASES))
    one.add_argument("chain", metavar="tool_chain")
    one.add_argument("tgt", metavar="target", choices=list(matrix.TARGETS))
    one.add_argument("--platform", default="package", choices=list(matrix.PLATFORMS))
    one.add_argument("--arch", default="X64", choices=list(matrix.ARCHITECTURES))
    add_filters(one)
    one.set_defaults(run=cell_command)

    built = commands.add_parser("package", help="this package built and tested with an EDK II tree")
    built.add_argument("edk2_dir")
    built.add_argument("--work-dir", default=os.path.join(package.ROOT, "build", "edk2"),
                       help="workspace, images, logs and test builds go here (default: build/edk2)")
    built.add_argument("--toolchain", action="append", help="build only with this tool chain (repeat for both)")
    built.add_argument("--target", action="append", choices=list(matrix.TARGETS),
                       help="build only this target (repeat for both)")
    built.add_argument("--arch", default="X64", choices=list(matrix.ARCHITECTURES))
    built.add_argument("--no-tests", action="store_true", help="build and print the sizes, boot nothing")
    built.add_argument("--jobs", type=int, default=_jobs(), help="parallel jobs for make, build and ctest")
    built.set_defaults(run=package_command)

    once = commands.add_parser("build", help="one build of the package with an EDK II tree, its images copied out")
    once.add_argument("edk2_dir")
    once.add_argument("--tool-chain", required=True)
    once.add_argument("--target", required=True, choices=list(matrix.TARGETS))
    once.add_argument("--arch", default="X64", choices=list(matrix.ARCHITECTURES))
    once.add_argument("--pcd", action="append", default=[], help="NAME=VALUE, passed on to build's --pcd")
    once.add_argument("--work-dir", required=True, help="the workspace and logs")
    once.add_argument("--images", required=True, help="the folder the images go to, under their module names")
    once.add_argument("--log", help="the build's log (default: WORK_DIR/logs/build-TAG-TARGET.log)")
    once.add_argument("--jobs", type=int, default=_jobs(), help="build's -n")
    once.set_defaults(run=build_command)

    firmware = commands.add_parser("platform", help="a platform's firmware built with the driver, and booted")
    firmware.add_argument("edk2_dir")
    firmware.add_argument("tool_chain", nargs="?", default="GCC", choices=["GCC", "CLANGPDB", "CLANGDWARF"])
    firmware.add_argument("--platform", default="ovmf",
                          choices=[name for name in matrix.PLATFORMS if name != "package"])
    firmware.add_argument("--arch", default="X64", choices=list(matrix.ARCHITECTURES))
    firmware.add_argument("--work-dir", help="the workspace, disks and logs (default: build/ovmf-TOOLCHAIN)")
    firmware.add_argument("--timeout", type=float, default=180.0, help="power QEMU off after this long in any case")
    firmware.set_defaults(run=platform_command)

    show = commands.add_parser("demo", help="the demo in OVMF on this terminal")
    show.add_argument("--product", default="Ondrix shelf K21 A",
                      help='product name the sample platform reports (default: "Ondrix shelf K21 A", on the '
                           "override list)")
    show.add_argument("--sku", default="2", help="SKU the sample platform reports, 0-65535 or 0x0-0xFFFF (default: 2)")
    show.add_argument("--settings-file", help="use FILE as the sample platform's settings file instead of --product "
                                              "and --sku (to see what the sample does with a malformed one)")
    show.add_argument("--no-build", action="store_true", help="boot the images of the last build (build/demo/images)")
    show.add_argument("--image-dir", help="boot the four images in DIR instead, by their file names; implies "
                                          "--no-build")
    show.add_argument("--timeout", type=float, default=180.0, help="power QEMU off after this long in any case")
    show.add_argument("--log", help="also write the console to FILE")
    show.set_defaults(run=demo_command)

    images = commands.add_parser("demo-images", help="the demo's debug images, built with EDK II")
    images.add_argument("work_dir")
    images.set_defaults(run=demo_images_command)

    trees = commands.add_parser("obtain", help="verified EDK II trees: SUITE VERSION PATH per line")
    trees.add_argument("suites", nargs="*", metavar="SUITE", help=f"{' or '.join(matrix.RELEASES)} (default: all)")
    trees.set_defaults(run=obtain_command)

    everything = commands.add_parser("test-command", help="the whole test suite (Scripts/run-tests.sh)")
    everything.set_defaults(run=lambda arguments: suite.main())
    return parser


def main(argv=None):
    arguments = _parser().parse_args(argv)
    try:
        return arguments.run(arguments)
    except (obtain.ObtainError, workspace.WorkspaceError, build.BuildFailed) as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
