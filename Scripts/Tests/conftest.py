# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""What the harness's tests share: the harness on the import path, and a
stand-in EDK II tree whose BaseTools are "built" and whose `build` does what
a test asks (FAKE_BUILD: fail, warn, runtime, touch-tree, or succeed)."""

import os
import stat
import sys
import textwrap

import pytest

sys.dont_write_bytecode = True
SCRIPTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, SCRIPTS)

from edk2_harness import cells, package, workspace  # noqa: E402

ROOT = package.ROOT

# The stand-in `build`: writes what a package build leaves (each module's
# linked image, the sample's makefile, the images) or fails, as FAKE_BUILD says.
FAKE_BUILD = textwrap.dedent("""\
    #!/usr/bin/env python3
    import os, shutil, sys
    mode = os.environ.get("FAKE_BUILD", "succeed")
    arguments = sys.argv[1:]
    value = lambda flag: arguments[arguments.index(flag) + 1]
    print("Build environment: stand-in")
    if mode == "touch-tree":
        with open(os.path.join(os.environ["FAKE_TREE"], "MdePkg", "touched.txt"), "w") as touched:
            touched.write("a build that writes into the tree")
    if mode == "fail":
        print("build.py...\\n : error 7000: Failed to execute command", file=sys.stderr)
        sys.exit(1)
    if mode == "warn":
        print(os.environ["WORKSPACE"] + "/ZelkPlatformAttributeDefaultsPkg/Feature/ZelkPlatformAttributeDefaults/"
              "DefaultRequest.cpp:12:9: warning: unused variable 'Unused' [-Wunused-variable]")
    if "-p" in arguments and arguments[arguments.index("-p") + 1].endswith("ZelkPlatformAttributeDefaultsPkg.dsc"):
        arch = os.path.join(os.environ["WORKSPACE"], "Build", "ZelkPlatformAttributeDefaultsPkg",
                            value("-b") + "_" + value("-t"), value("-a"))
        for module in os.environ["FAKE_MODULES"].split():
            debug = os.path.join(arch, "ZelkPlatformAttributeDefaultsPkg", module, "DEBUG")
            os.makedirs(debug, exist_ok=True)
            dll = os.environ["FAKE_RUNTIME_DLL" if mode == "runtime" and "Sample" in module else "FAKE_PLAIN_DLL"]
            shutil.copyfile(dll, os.path.join(debug, os.path.basename(module) + ".dll"))
        makefile = os.path.join(arch, "ZelkPlatformAttributeDefaultsPkg", "Demo", "PlatformInfoSample",
                                "PlatformInfoSample", "GNUmakefile")
        with open(makefile, "w") as rules:
            rules.write("PlatformInfoSample.obj : PlatformInfoSample.cpp\\n\\t$(CXX) $(CXX_FLAGS) -c\\n")
        for image in os.environ["FAKE_IMAGES"].split():
            shutil.copyfile(os.environ["FAKE_PE"], os.path.join(arch, image))
""")


def _write(path, text, executable=False, newline=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline=newline) as handle:
        handle.write(text)
    if executable:
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


@pytest.fixture(scope="session")
def built_modules(tmp_path_factory):
    """Small linked modules: a C one and a C++ one that throws and has a
    class with a virtual destructor (a vtable names its typeinfo), as GCC's
    ELF .dll and as CLANGPDB's PE .dll with lld-link's .map."""
    import subprocess
    work = tmp_path_factory.mktemp("modules")
    (work / "plain.c").write_text("int Entry (int Value) { return Value + 1; }\n")
    (work / "runtime.cpp").write_text(textwrap.dedent("""\
        struct Shape { virtual ~Shape (); };
        Shape::~Shape () {}
        extern "C" int Entry (int Value) { if (Value) { throw Value; } return 0; }
    """))
    modules = {}
    # GCC's ELF .dll for x64 and, from the cross compilers, for AArch64 and
    # RISC-V64 (CLANGDWARF leaves ELF as well).
    compilers = {"gcc": "g++", "gcc-aarch64": "aarch64-linux-gnu-g++", "gcc-riscv64": "riscv64-linux-gnu-g++"}
    for kind in (*compilers, "clangpdb"):
        for source in ("plain.c", "runtime.cpp"):
            debug = work / f"{kind}-{source.split('.')[0]}" / "DEBUG"
            debug.mkdir(parents=True)
            if kind in compilers:
                commands = [[compilers[kind], "-shared", "-fPIC", "-nostdlib",
                             "-x", "c" if source.endswith(".c") else "c++",
                             "-o", str(debug / "Module.dll"), str(work / source)]]
            else:
                obj = work / f"{kind}-{source}.obj"
                commands = [["clang", "-target", "x86_64-unknown-windows-gnu", "-c", str(work / source), "-o", str(obj)],
                            ["lld-link", "/dll", "/noentry", "/force:unresolved", f"/map:{debug / 'Module.map'}",
                             f"/out:{debug / 'Module.dll'}", str(obj)]]
            for command in commands:
                subprocess.run(command, check=True, capture_output=True)
            modules[(kind, source)] = str(debug)
    return modules


@pytest.fixture
def stand_in_tree(tmp_path, monkeypatch, built_modules):
    """A tree that `workspace` takes for EDK II, with a stand-in `build`."""
    tree = tmp_path / "edk2"
    basetools = tree / "BaseTools"
    _write(str(basetools / "BinWrappers" / "PosixLike" / "build"), FAKE_BUILD, executable=True)
    for tool in workspace.C_TOOLS:
        _write(str(basetools / "Source" / "C" / "bin" / tool), "#!/bin/sh\n", executable=True)
    _write(str(basetools / "Conf" / "tools_def.template"),
           "DEFINE CLANGPDB_WARNING_OVERRIDES = -Wno-unused\nDEFINE GCC5_RISCV64_ARCH = rv64imafdc \n"
           "*_GCC5_X64_CC_PATH = gcc\n"
           "*_CLANGPDB_X64_CC_PATH = clang\n", newline="\r\n")
    _write(str(basetools / "Conf" / "build_rule.template"),
           '[Hii-Binary-Package.UEFI_HII]\n    <Command.CLANGPDB>\n        "$(RC)" /Fo${dst} $(OUTPUT_DIR)(+)$(MODULE_NAME)hii.rc\n',
           newline="\r\n")
    _write(str(basetools / "Conf" / "target.template"), "ACTIVE_PLATFORM = \n")
    for name in ("MdePkg", "MdeModulePkg", "ShellPkg", "CryptoPkg", "SecurityPkg"):
        _write(str(tree / name / f"{name}.dec"), "[Defines]\n[Includes]\n  Include\n")
        (tree / name / "Include").mkdir()
    _write(str(tree / "OvmfPkg" / "OvmfPkgX64.dsc"), "[Defines]\n[LibraryClasses]\n  BaseCryptLib|Crypto.inf\n")
    _write(str(tree / "OvmfPkg" / "OvmfPkgX64.fdf"), "[FV.DXEFV]\nINF  MdeModulePkg/Universal/BdsDxe/BdsDxe.inf\n")
    images = package.images()
    # The stand-in build writes no AutoGen.h for zelk-defaults' --name check.
    monkeypatch.setattr(cells, "ZELK_DEFAULTS", str(tmp_path / "no-zelk-defaults"))
    monkeypatch.setenv("FAKE_TREE", str(tree))
    monkeypatch.setenv("FAKE_MODULES", " ".join(["Demo/PlatformInfoSample/PlatformInfoSample",
                                                 "Feature/ZelkPlatformAttributeDefaults/ZelkPlatformAttributeDefaultsDxe"]))
    monkeypatch.setenv("FAKE_IMAGES", " ".join(images.values()))
    monkeypatch.setenv("FAKE_PLAIN_DLL", os.path.join(built_modules[("gcc", "plain.c")], "Module.dll"))
    monkeypatch.setenv("FAKE_RUNTIME_DLL", os.path.join(built_modules[("gcc", "runtime.cpp")], "Module.dll"))
    monkeypatch.setenv("FAKE_PE", os.path.join(built_modules[("clangpdb", "plain.c")], "Module.dll"))
    return str(tree)
