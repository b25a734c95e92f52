# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""What the harness knows about this package, read from the package's own
files: its name, its .dsc, and each image a build of the .dsc gives, with
the name `build` gives it (the driver's two components carry their
FILE_GUIDs: the .inf's, and the one the .dsc gives the second component).
"""

import os
import re

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
NAME = "ZelkPlatformAttributeDefaultsPkg"
DSC = f"{NAME}/{NAME}.dsc"
DRIVER_INF = "Feature/ZelkPlatformAttributeDefaults/ZelkPlatformAttributeDefaultsDxe.inf"
PRODUCER_INF = "Demo/PlatformInfoSample/PlatformInfoSample.inf"
PROVIDER_INF = "Demo/SampleTableProvider/SampleTableProvider.inf"
QUERY_INF = "Demo/ZelkDefaultsQuery/ZelkDefaultsQuery.inf"
DEPENDENCY_LIB_INF = "Library/PlatformInfoDepLib/PlatformInfoDepLib.inf"
HOOK_NULL_INF = "Library/BuiltInPlatformDefaultTableLibNull/BuiltInPlatformDefaultTableLibNull.inf"

_DEFINE = re.compile(r"^\s*([A-Z_]+)\s*=\s*(\S+)\s*$")


def inf_defines(inf, root=ROOT):
    """The [Defines] of an .inf (path relative to the package) as a dict."""
    defines = {}
    in_defines = False
    with open(os.path.join(root, inf), encoding="utf-8") as handle:
        for line in handle:
            line = line.split("#", 1)[0].strip()
            if line.startswith("["):
                in_defines = line.lower() == "[defines]"
            elif in_defines and (define := _DEFINE.match(line)):
                defines[define.group(1)] = define.group(2)
    return defines


def file_guid(inf, root=ROOT):
    """A module's FILE_GUID, upper case, as the firmware prints it."""
    return inf_defines(inf, root)["FILE_GUID"].upper()


def _built_in_table_file_guid(root):
    """The FILE_GUID the .dsc gives the driver's second component."""
    with open(os.path.join(root, f"{NAME}.dsc"), encoding="utf-8") as handle:
        text = handle.read()
    component = re.search(re.escape(DRIVER_INF) + r"\s*\{(.*?)\n\s*\}", text, re.DOTALL)
    guid = re.search(r"FILE_GUID\s*=\s*(\S+)", component.group(1)) if component else None
    if guid is None:
        raise ValueError(f"{NAME}.dsc gives the driver no second component with a FILE_GUID")
    return guid.group(1)


def images(root=ROOT):
    """{the image's name out of the build folder: the name `build` gives it}."""
    driver = inf_defines(DRIVER_INF, root)
    base = driver["BASE_NAME"]
    return {
        f"{base}.efi": f"{base}_{driver['FILE_GUID']}.efi",
        f"{base}BuiltInTable.efi": f"{base}_{_built_in_table_file_guid(root)}.efi",
        "PlatformInfoSample.efi": "PlatformInfoSample.efi",
        "SampleTableProvider.efi": "SampleTableProvider.efi",
        "ZelkDefaultsQuery.efi": "ZelkDefaultsQuery.efi",
        "ZelkFirmwareTestApp.efi": "ZelkFirmwareTestApp.efi",
    }
