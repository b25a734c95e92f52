# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The driver's trace lines that each firmware test step must produce (debug
configuration), and the shapes of every line the driver can trace.

Steps are named by the test application's markers on COM1; a step's lines are
everything the driver wrote between its marker and the next one. Steps not
listed here are still checked against TRACE_PATTERNS.

The texts and the override list come from the test side's statements
(Tests/Facts); a lookup's walk of a table is built from the table, as the
test application registers it, by the documented search (walk()).
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Facts"))
import facts  # noqa: E402

GROUP = "6272382E-0E89-4CFC-8918-18425BF92537"
NS_A = "1B2E3F40-5A6B-4C7D-8E9F-A0B1C2D3E4F5"
NS_B = "7C1D2E3F-4A5B-4D6E-9F80-716253443526"
NS_UNKNOWN = "00C0FFEE-0000-4000-8000-000000000001"
NS_SAMPLE_SETUP = "3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36"
NS_SAMPLE_SERVER = "B5D14C92-2E7A-4F63-9C08-61A3E7F4D25B"

REQUEST = "ZelkGetPlatformNvramDefaultAttributeValue()"
LIST = "IsProductInDefaultOverrideList()"

# Every line the driver traces, one regular expression per message line (each
# once).
DRIVER_TRACE_PATTERNS = list({pattern.pattern: pattern for name in facts.DRIVER_TRACES
                              for pattern in facts.trace_line_patterns(name)}.values())

# Every line the sample table provider traces, for the scenarios that start it.
SAMPLE_PROVIDER_TRACE_PATTERNS = [re.compile(r"SampleTableProvider: .+")]

TRACE_PATTERNS = DRIVER_TRACE_PATTERNS + SAMPLE_PROVIDER_TRACE_PATTERNS


def line(name, *arguments):
    """The one log line of the message NAME."""
    (text,) = facts.trace_lines(name, *arguments)
    return text


LOADING = line("Loading")
EVENT_PATH_LOAD = [LOADING, *facts.trace_lines("CreatingEvent", "Success", GROUP)]
DELAYED_INSTALL = [line("DelayedInstall", "Success")]
IMMEDIATE_PATH_LOAD = [LOADING, *DELAYED_INSTALL, line("ProtocolInstall", "Success")]
ENTERED = line("LookupEntered")
SUCCESS_EXIT = line("LookupExit", "Success")
NOT_FOUND_EXIT = line("LookupExit", "Not Found")
NEXT_ATTRIBUTE = line("NextAttribute")
NEXT_SKU = line("NextSkuTable")
REQUEST_LINE = line("Request")

# The products on which CECriticalSEL is "Enabled", and names next to them.
OVERRIDE_LIST = facts.LISTED_PRODUCTS
OVERRIDE_NEAR_MISSES = facts.NEAR_MISS_PRODUCTS


def request_lines(product, listed):
    """The request and override-list lines of a CECriticalSEL request."""
    lines = [REQUEST_LINE, line("ProductName", product)]
    if listed:
        return lines + [line("InOverrideList", product), *facts.trace_lines("Overriding")]
    return lines + facts.trace_lines("NotOverriding")


def searching(name, sku, namespace):
    return facts.trace_lines("Searching", name, sku, namespace)


def sku_table(kind, sku, namespace):
    return facts.trace_lines("SkuTable" + kind, sku, namespace)


# A table is its SKU table records as the test application lays them out:
# MatchType, SkuId, namespace, and the attributes (name, value as the trace
# prints it) that AttributeCount covers.
SKU_MATCH_ONLY = 1
SKU_MATCH_ALL = 2


def walk(table, namespace, name, sku, allocation_fails=False):
    """The traces of a lookup of NAME in NAMESPACE on SKU in TABLE, by the
    documented search: each record in order, the attributes of each that
    applies, until the first attribute with the name."""
    lines = [ENTERED, *searching(name, f"{sku:X}", namespace)]
    match = None
    for match_type, record_sku, record_namespace, attributes in table:
        lines += sku_table("All" if match_type == SKU_MATCH_ALL else "Only", f"{record_sku:X}", record_namespace)
        applies = match_type == SKU_MATCH_ALL or (match_type == SKU_MATCH_ONLY and record_sku == sku)
        if applies and record_namespace == namespace:
            lines.append(line("StartChecking", f"{record_sku:X}"))
            for attribute, value in attributes:
                lines.append(line("Attribute", attribute, value))
                if attribute == name:
                    match = value
                    break
                lines.append(NEXT_ATTRIBUTE)
        if match is not None:
            break
        lines.append(NEXT_SKU)
    if match is None:
        return lines + [NOT_FOUND_EXIT]
    if allocation_fails:
        return lines + [line("LookupExit", "Out of Resources")]
    return lines + [line("Found", name, match), SUCCESS_EXIT]


# Tests/Firmware/App/TestTables.cpp. MatchType 3 is traced as "Only" and never
# applies; Blob's bytes print as the low bytes of two UTF-16 characters.
LOOKUP_TABLE = [
    (SKU_MATCH_ONLY, 5, NS_A, [("BootMode", "Fast"), ("PxeBoot", "Disabled")]),
    (SKU_MATCH_ONLY, 6, NS_A, [("BootMode", "Slow"), ("Turbo", "Off")]),
    (SKU_MATCH_ALL, 0, NS_A, [("BootMode", "Normal"), ("Turbo", "Auto"), ("CECriticalSEL", "Disabled"),
                              ("EmptyValue", "")]),
    (SKU_MATCH_ALL, 0, NS_B, [("Turbo", "On"), ("Blob", "\x01\x03")]),
    (3, 5, NS_A, [("Hidden", "Yes")]),
]
REPLACEMENT_TABLE = [(SKU_MATCH_ALL, 0, NS_A, [("BootMode", "Replaced")])]
OVERRIDE_TABLE = [(SKU_MATCH_ALL, 0, NS_A, [("CECriticalSEL", "Disabled"), ("BootMode", "Normal")])]
UNREPORTED_SKU_TABLE = [
    (SKU_MATCH_ONLY, 1, NS_A, [("BootMode", "SkuOne")]),
    (SKU_MATCH_ONLY, 0xFFFF, NS_A, [("BootMode", "Unreported")]),
    (SKU_MATCH_ALL, 0, NS_A, [("BootMode", "Any"), ("Turbo", "Auto")]),
]
# Scenarios/EventPathFailureScenario.cpp: the records past both counts are no
# part of it.
GUARDED_TABLE = [(SKU_MATCH_ALL, 0, NS_A, [("Turbo", "Guarded"), ("LastOne", "Last")])]
# BuiltInPlatformDefaultTableLibFirmwareTest/FirmwareTestTable.yaml.
BUILT_IN_TABLE = [
    (SKU_MATCH_ONLY, 7, NS_A, [("BootMode", "BuiltInSeven")]),
    (SKU_MATCH_ALL, 0, NS_A, [("BootMode", "BuiltIn"), ("Turbo", "BuiltInAuto")]),
]
# Demo/SampleTableProvider/SampleTableProvider.cpp.
SAMPLE_PROVIDER_TABLE = [
    (SKU_MATCH_ONLY, 2, NS_SAMPLE_SETUP, [("Turbo", "Disabled")]),
    (SKU_MATCH_ALL, 0, NS_SAMPLE_SETUP, [("Turbo", "Enabled"), ("PcieAspm", "Auto"),
                                         ("SerialRedirection", "Disabled"), ("CECriticalSEL", "Disabled")]),
    (SKU_MATCH_ALL, 0, NS_SAMPLE_SERVER, [("WatchdogTimer", "Enabled"), ("SelLogging", "Auto")]),
]

# BootMode of gUnreportedSkuTable on SKU FFFF: past the SKU 1 table to its own.
UNREPORTED_SKU_BOOT_MODE = walk(UNREPORTED_SKU_TABLE, NS_A, "BootMode", 0xFFFF)

EXPECTED_STEPS = {
    "event-path": {
        "load": EVENT_PATH_LOAD,
        "loaded": [],
        "signal-1": DELAYED_INSTALL,
        "signal-2": [],
        "lookup:before-table:A/BootMode": [],
        "register-replacement-table": [],
        "lookup:with-table:A/BootMode": walk(REPLACEMENT_TABLE, NS_A, "BootMode", 3),
    },
    "lookups": {
        "load": EVENT_PATH_LOAD,
        "signal": DELAYED_INSTALL,
        "lookup:no-table:A/BootMode": [],
        "lookup:A/BootMode": walk(LOOKUP_TABLE, NS_A, "BootMode", 5),
        "lookup:A/Turbo": walk(LOOKUP_TABLE, NS_A, "Turbo", 5),
        "lookup:B/Turbo": walk(LOOKUP_TABLE, NS_B, "Turbo", 5),
        "lookup:A/EmptyValue": walk(LOOKUP_TABLE, NS_A, "EmptyValue", 5),
        "lookup:A/CECriticalSEL": [*request_lines("Ondrix test bench", listed=False),
                                   *walk(LOOKUP_TABLE, NS_A, "CECriticalSEL", 5)],
        "lookup:Unknown/BootMode": walk(LOOKUP_TABLE, NS_UNKNOWN, "BootMode", 5),
        "null:namespace": [ENTERED, line("InvalidParameter")],
        "null:name": [],
        "null:size": [],
        "null:value": [],
        "lookup:version-2:A/BootMode": [ENTERED, line("IncompatibleVersion")],
        "lookup:replaced:A/Turbo": walk(REPLACEMENT_TABLE, NS_A, "Turbo", 5),
        "withdraw-table": [],
        "lookup:withdrawn:A/BootMode": [],
    },
    "override": {
        "load": EVENT_PATH_LOAD,
        "signal": DELAYED_INSTALL,
        "lookup:listed:no-table:A/CECriticalSEL": request_lines("Ondrix shelf K21 A", listed=True),
        "lookup:listed:no-table:A/BootMode": [],
        "lookup:listed:A/CECriticalSEL": request_lines("Ondrix shelf K21 A", listed=True),
        "lookup:listed:Unknown/CECriticalSEL": request_lines("Ondrix shelf K21 A", listed=True),
        "lookup:listed:A/cecriticalsel": walk(OVERRIDE_TABLE, NS_A, "cecriticalsel", 2),
        "lookup:unlisted:A/CECriticalSEL": [*request_lines("Ondrix shelf K21 AX", listed=False),
                                            *walk(OVERRIDE_TABLE, NS_A, "CECriticalSEL", 2)],
    },
    "no-platform-info": {
        "load": EVENT_PATH_LOAD,
        "signal": DELAYED_INSTALL,
        # Without the protocol the request stops before the product check.
        "lookup:no-info:no-table:A/CECriticalSEL": [REQUEST_LINE],
        "lookup:no-info:A/BootMode": UNREPORTED_SKU_BOOT_MODE,
        "install-platform-info": [],
        "lookup:late-info:A/CECriticalSEL": request_lines("Ondrix shelf K21 A", listed=True),
    },
    # A protocol without a usable record counts as no protocol: SKU FFFF, and
    # the request stops before the product check.
    "unusable-platform-info": {
        "load": EVENT_PATH_LOAD,
        "signal": DELAYED_INSTALL,
        "lookup:no-interface:no-table:A/CECriticalSEL": [REQUEST_LINE],
        "lookup:no-interface:A/BootMode": UNREPORTED_SKU_BOOT_MODE,
    },
    "immediate-path": {
        "load": IMMEDIATE_PATH_LOAD,
        "lookup:built-in:A/BootMode": walk(BUILT_IN_TABLE, NS_A, "BootMode", 7),
        "signal": [],
        "register-replacement-table": [line("BuiltInTableReplaced")],
    },
    "event-path-failures": {
        "create-event-fails": [LOADING, *facts.trace_lines("CreatingEvent", "Out of Resources", GROUP)],
        "registration-install-fails": EVENT_PATH_LOAD,
        "signal-after-failed-entries": [],
        "load-after-failures": EVENT_PATH_LOAD,
        "signal": DELAYED_INSTALL,
        **{f"lookup:override-list:{number}": request_lines(product, listed=True)
           for number, product in enumerate(OVERRIDE_LIST, start=1)},
        **{f"lookup:near-miss:{number}": request_lines(product, listed=False)
           for number, product in enumerate(OVERRIDE_NEAR_MISSES, start=1)},
        # The allocation fails after the list hit: no "Overriding" line.
        "allocation-fails:override": request_lines("Ondrix shelf K21 A", listed=True)[:3],
        "allocation-fails:table": walk(REPLACEMENT_TABLE, NS_A, "BootMode", 4, allocation_fails=True),
        "lookup:guarded:A/LastOne": walk(GUARDED_TABLE, NS_A, "LastOne", 4),
        "lookup:guarded:A/PastTheEnd": walk(GUARDED_TABLE, NS_A, "PastTheEnd", 4),
    },
    # The provider's signal fails: it stays, and the group's next signal
    # publishes the lookup protocol with its table.
    "sample-provider": {
        "load": EVENT_PATH_LOAD,
        "provider-signal-fails": ["SampleTableProvider: registered 3 SKU tables: Success",
                                  "SampleTableProvider: signalled the publish group: Out of Resources"],
        "signal": DELAYED_INSTALL,
        "lookup:sample:Setup/Turbo": walk(SAMPLE_PROVIDER_TABLE, NS_SAMPLE_SETUP, "Turbo", 2),
    },
    # A consumer registered for the lookup protocol asks from its notification:
    # on the immediate path inside the lookup protocol's install, before the
    # install's own trace; on the event path after the publish notification.
    "immediate-path-notify": {
        "load": [LOADING, *walk(BUILT_IN_TABLE, NS_A, "BootMode", 7), *DELAYED_INSTALL,
                 line("ProtocolInstall", "Success")],
    },
    "event-path-notify": {
        "load": EVENT_PATH_LOAD,
        "signal": [*DELAYED_INSTALL, *walk(REPLACEMENT_TABLE, NS_A, "BootMode", 4)],
        "second-signal": [],
    },
    "immediate-path-failures": {
        "registration-install-fails": [LOADING, *DELAYED_INSTALL, line("ProtocolInstall", "Out of Resources")],
        "load-after-failure": IMMEDIATE_PATH_LOAD,
    },
}
