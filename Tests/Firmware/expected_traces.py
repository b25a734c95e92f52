# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The driver's trace lines that each firmware test step must produce (debug
configuration), and the shapes of every line the driver can trace.

Steps are named by the test application's markers on COM1; a step's lines are
everything the driver wrote between its marker and the next one. Steps not
listed here are still checked against TRACE_PATTERNS.
"""

import re

GROUP = "6272382E-0E89-4CFC-8918-18425BF92537"
NS_A = "1B2E3F40-5A6B-4C7D-8E9F-A0B1C2D3E4F5"
NS_B = "7C1D2E3F-4A5B-4D6E-9F80-716253443526"
NS_UNKNOWN = "00C0FFEE-0000-4000-8000-000000000001"
NS_SAMPLE_SETUP = "3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36"

REQUEST = "ZelkGetPlatformNvramDefaultAttributeValue()"
LIST = "IsProductInDefaultOverrideList()"

# Every line the driver traces, one regular expression per message line.
DRIVER_TRACE_PATTERNS = [re.compile(pattern) for pattern in (
    r"",
    r"Platform Attribute Defaults Loading \.\.\.\.",
    r"Creating event in group .+\.",
    r"    [0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}",
    r"Platform Attribute Defaults delayed protocol install .+\.",
    r"Platform Attribute Defaults protocol install .+\.",
    r"Platform Attribute Defaults built-in table replaced by a registration\.",
    r"Platform Attribute Default Lookup Entered\.",
    r"Platform Attribute Default Invalid Parameter\.",
    r"Platform Attribute Default Incompatible Version\.",
    r"Searching for Attribute .*, SKU [0-9A-F]+\.",
    r"    namespace [0-9A-F-]{36}\.",
    r"SKU Table for Match (All|Only) [0-9A-F]+\.",
    r"Start checking attributes for SKU [0-9A-F]+\.",
    r"Attribute: .*, with Default .*\.",
    r"Checking next attribute\.",
    r"Checking Next SKU Table",
    r"Found .* default value .*\.",
    r"Platform Attribute Default Exit, .+\.",
    re.escape(REQUEST) + r": Request for \"CECriticalSEL\" Default Value",
    re.escape(LIST) + r":  ProductName is \".*\"\.",
    re.escape(LIST) + r":  .* in Default Override List",
    re.escape(REQUEST) + r": Overriding Default set to Enabled",
    re.escape(REQUEST) + r": NOT Overriding Default",
)]

# Every line the sample table provider traces, for the scenarios that start it.
SAMPLE_PROVIDER_TRACE_PATTERNS = [re.compile(r"SampleTableProvider: .+")]

TRACE_PATTERNS = DRIVER_TRACE_PATTERNS + SAMPLE_PROVIDER_TRACE_PATTERNS

EVENT_PATH_LOAD = [
    "Platform Attribute Defaults Loading ....",
    "Creating event in group Success.",
    "    " + GROUP,
]
DELAYED_INSTALL = ["Platform Attribute Defaults delayed protocol install Success."]
ENTERED = "Platform Attribute Default Lookup Entered."
SUCCESS_EXIT = "Platform Attribute Default Exit, Success."
NOT_FOUND_EXIT = "Platform Attribute Default Exit, Not Found."
NEXT_ATTRIBUTE = "Checking next attribute."
NEXT_SKU = "Checking Next SKU Table"


# The products on which CECriticalSEL is "Enabled", and names next to them.
OVERRIDE_LIST = [
    "Ondrix cabinet K21 A", "Ondrix cabinet K21 B", "Ondrix cabinet K21 D", "Ondrix cabinet K21 E",
    "Ondrix cabinet K21 F", "Ondrix cabinet K34 A", "Ondrix cabinet K34 B", "Ondrix cabinet K34 F",
    "Ondrix shelf K21 A", "Ondrix shelf K21 B", "Ondrix shelf K21 D", "Ondrix shelf K21 F",
    "Ondrix shelf K21 FXN", "Ondrix shelf K34 A", "Ondrix shelf K34 B", "Ondrix shelf K34 F",
    "Ondrix field unit K21 F", "Ondrix field unit K34 A", "Ondrix field unit K34 F",
]
OVERRIDE_NEAR_MISSES = [
    "Ondrix cabinet K21 C", "Ondrix cabinet K34 D", "Ondrix shelf K21 E", "Ondrix shelf K21 FX",
    "Ondrix shelf K34", "Ondrix field unit K21 A", "Ondrix field unit K34 B", "Ondrix shelf K21 A ",
]


def request_lines(product, listed):
    """The request and override-list lines of a CECriticalSEL request."""
    lines = [
        REQUEST + ': Request for "CECriticalSEL" Default Value',
        LIST + ':  ProductName is "' + product + '".',
    ]
    if listed:
        return lines + [LIST + ":  " + product + " in Default Override List",
                        "", REQUEST + ": Overriding Default set to Enabled", ""]
    return lines + ["", REQUEST + ": NOT Overriding Default", ""]


def searching(name, sku, namespace):
    return ["Searching for Attribute " + name + ", SKU " + sku + ".", "    namespace " + namespace + "."]


def sku_table(kind, sku, namespace):
    return ["SKU Table for Match " + kind + " " + sku + ".", "    namespace " + namespace + "."]


# BootMode of gUnreportedSkuTable on SKU FFFF: past the SKU 1 table to its own.
UNREPORTED_SKU_BOOT_MODE = [ENTERED, *searching("BootMode", "FFFF", NS_A),
                            *sku_table("Only", "1", NS_A), NEXT_SKU,
                            *sku_table("Only", "FFFF", NS_A),
                            "Start checking attributes for SKU FFFF.",
                            "Attribute: BootMode, with Default Unreported.",
                            "Found BootMode default value Unreported.",
                            SUCCESS_EXIT]

EXPECTED_STEPS = {
    "event-path": {
        "load": EVENT_PATH_LOAD,
        "loaded": [],
        "signal-1": DELAYED_INSTALL,
        "signal-2": [],
        "lookup:before-table:A/BootMode": [],
        "register-replacement-table": [],
        "lookup:with-table:A/BootMode": [ENTERED, *searching("BootMode", "3", NS_A),
                                         *sku_table("All", "0", NS_A),
                                         "Start checking attributes for SKU 0.",
                                         "Attribute: BootMode, with Default Replaced.",
                                         "Found BootMode default value Replaced.",
                                         SUCCESS_EXIT],
    },
    "lookups": {
        "load": EVENT_PATH_LOAD,
        "signal": DELAYED_INSTALL,
        "lookup:no-table:A/BootMode": [],
        "lookup:A/BootMode": [ENTERED, *searching("BootMode", "5", NS_A),
                              *sku_table("Only", "5", NS_A),
                              "Start checking attributes for SKU 5.",
                              "Attribute: BootMode, with Default Fast.",
                              "Found BootMode default value Fast.",
                              SUCCESS_EXIT],
        "lookup:A/Turbo": [ENTERED, *searching("Turbo", "5", NS_A),
                           *sku_table("Only", "5", NS_A),
                           "Start checking attributes for SKU 5.",
                           "Attribute: BootMode, with Default Fast.", NEXT_ATTRIBUTE,
                           "Attribute: PxeBoot, with Default Disabled.", NEXT_ATTRIBUTE,
                           NEXT_SKU,
                           *sku_table("Only", "6", NS_A), NEXT_SKU,
                           *sku_table("All", "0", NS_A),
                           "Start checking attributes for SKU 0.",
                           "Attribute: BootMode, with Default Normal.", NEXT_ATTRIBUTE,
                           "Attribute: Turbo, with Default Auto.",
                           "Found Turbo default value Auto.",
                           SUCCESS_EXIT],
        "lookup:B/Turbo": [ENTERED, *searching("Turbo", "5", NS_B),
                           *sku_table("Only", "5", NS_A), NEXT_SKU,
                           *sku_table("Only", "6", NS_A), NEXT_SKU,
                           *sku_table("All", "0", NS_A), NEXT_SKU,
                           *sku_table("All", "0", NS_B),
                           "Start checking attributes for SKU 0.",
                           "Attribute: Turbo, with Default On.",
                           "Found Turbo default value On.",
                           SUCCESS_EXIT],
        "lookup:A/EmptyValue": [ENTERED, *searching("EmptyValue", "5", NS_A),
                                *sku_table("Only", "5", NS_A),
                                "Start checking attributes for SKU 5.",
                                "Attribute: BootMode, with Default Fast.", NEXT_ATTRIBUTE,
                                "Attribute: PxeBoot, with Default Disabled.", NEXT_ATTRIBUTE,
                                NEXT_SKU,
                                *sku_table("Only", "6", NS_A), NEXT_SKU,
                                *sku_table("All", "0", NS_A),
                                "Start checking attributes for SKU 0.",
                                "Attribute: BootMode, with Default Normal.", NEXT_ATTRIBUTE,
                                "Attribute: Turbo, with Default Auto.", NEXT_ATTRIBUTE,
                                "Attribute: CECriticalSEL, with Default Disabled.", NEXT_ATTRIBUTE,
                                "Attribute: EmptyValue, with Default .",
                                "Found EmptyValue default value .",
                                SUCCESS_EXIT],
        "lookup:A/CECriticalSEL": [*request_lines("Ondrix test bench", listed=False),
                                   ENTERED, *searching("CECriticalSEL", "5", NS_A),
                                   *sku_table("Only", "5", NS_A),
                                   "Start checking attributes for SKU 5.",
                                   "Attribute: BootMode, with Default Fast.", NEXT_ATTRIBUTE,
                                   "Attribute: PxeBoot, with Default Disabled.", NEXT_ATTRIBUTE,
                                   NEXT_SKU,
                                   *sku_table("Only", "6", NS_A), NEXT_SKU,
                                   *sku_table("All", "0", NS_A),
                                   "Start checking attributes for SKU 0.",
                                   "Attribute: BootMode, with Default Normal.", NEXT_ATTRIBUTE,
                                   "Attribute: Turbo, with Default Auto.", NEXT_ATTRIBUTE,
                                   "Attribute: CECriticalSEL, with Default Disabled.",
                                   "Found CECriticalSEL default value Disabled.",
                                   SUCCESS_EXIT],
        # MatchType 3 is traced as "Only" and never applies.
        "lookup:Unknown/BootMode": [ENTERED, *searching("BootMode", "5", NS_UNKNOWN),
                                    *sku_table("Only", "5", NS_A), NEXT_SKU,
                                    *sku_table("Only", "6", NS_A), NEXT_SKU,
                                    *sku_table("All", "0", NS_A), NEXT_SKU,
                                    *sku_table("All", "0", NS_B), NEXT_SKU,
                                    *sku_table("Only", "5", NS_A), NEXT_SKU,
                                    NOT_FOUND_EXIT],
        "null:namespace": [ENTERED, "Platform Attribute Default Invalid Parameter."],
        "null:name": [],
        "null:size": [],
        "null:value": [],
        "lookup:version-2:A/BootMode": [ENTERED, "Platform Attribute Default Incompatible Version."],
        "lookup:replaced:A/Turbo": [ENTERED, *searching("Turbo", "5", NS_A),
                                    *sku_table("All", "0", NS_A),
                                    "Start checking attributes for SKU 0.",
                                    "Attribute: BootMode, with Default Replaced.", NEXT_ATTRIBUTE,
                                    NEXT_SKU,
                                    NOT_FOUND_EXIT],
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
        "lookup:listed:A/cecriticalsel": [ENTERED, *searching("cecriticalsel", "2", NS_A),
                                          *sku_table("All", "0", NS_A),
                                          "Start checking attributes for SKU 0.",
                                          "Attribute: CECriticalSEL, with Default Disabled.", NEXT_ATTRIBUTE,
                                          "Attribute: BootMode, with Default Normal.", NEXT_ATTRIBUTE,
                                          NEXT_SKU,
                                          NOT_FOUND_EXIT],
        "lookup:unlisted:A/CECriticalSEL": [*request_lines("Ondrix shelf K21 AX", listed=False),
                                            ENTERED, *searching("CECriticalSEL", "2", NS_A),
                                            *sku_table("All", "0", NS_A),
                                            "Start checking attributes for SKU 0.",
                                            "Attribute: CECriticalSEL, with Default Disabled.",
                                            "Found CECriticalSEL default value Disabled.",
                                            SUCCESS_EXIT],
    },
    "no-platform-info": {
        "load": EVENT_PATH_LOAD,
        "signal": DELAYED_INSTALL,
        # Without the protocol the request stops before the product check.
        "lookup:no-info:no-table:A/CECriticalSEL": [REQUEST + ': Request for "CECriticalSEL" Default Value'],
        "lookup:no-info:A/BootMode": UNREPORTED_SKU_BOOT_MODE,
        "install-platform-info": [],
        "lookup:late-info:A/CECriticalSEL": request_lines("Ondrix shelf K21 A", listed=True),
    },
    # A protocol without a usable record counts as no protocol: SKU FFFF, and
    # the request stops before the product check.
    "unusable-platform-info": {
        "load": EVENT_PATH_LOAD,
        "signal": DELAYED_INSTALL,
        "lookup:no-interface:no-table:A/CECriticalSEL": [REQUEST + ': Request for "CECriticalSEL" Default Value'],
        "lookup:no-interface:A/BootMode": UNREPORTED_SKU_BOOT_MODE,
    },
    "immediate-path": {
        "load": ["Platform Attribute Defaults Loading ....",
                 "Platform Attribute Defaults delayed protocol install Success.",
                 "Platform Attribute Defaults protocol install Success."],
        "lookup:built-in:A/BootMode": [ENTERED, *searching("BootMode", "7", NS_A),
                                       *sku_table("Only", "7", NS_A),
                                       "Start checking attributes for SKU 7.",
                                       "Attribute: BootMode, with Default BuiltInSeven.",
                                       "Found BootMode default value BuiltInSeven.",
                                       SUCCESS_EXIT],
        "signal": [],
        "register-replacement-table": ["Platform Attribute Defaults built-in table replaced by a registration."],
    },
    "event-path-failures": {
        "create-event-fails": ["Platform Attribute Defaults Loading ....",
                               "Creating event in group Out of Resources.",
                               "    " + GROUP],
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
        "allocation-fails:table": [ENTERED, *searching("BootMode", "4", NS_A),
                                   *sku_table("All", "0", NS_A),
                                   "Start checking attributes for SKU 0.",
                                   "Attribute: BootMode, with Default Replaced.",
                                   "Platform Attribute Default Exit, Out of Resources."],
        "lookup:guarded:A/LastOne": [ENTERED, *searching("LastOne", "4", NS_A),
                                     *sku_table("All", "0", NS_A),
                                     "Start checking attributes for SKU 0.",
                                     "Attribute: Turbo, with Default Guarded.", NEXT_ATTRIBUTE,
                                     "Attribute: LastOne, with Default Last.",
                                     "Found LastOne default value Last.",
                                     SUCCESS_EXIT],
        # The records past both counts are never looked at.
        "lookup:guarded:A/PastTheEnd": [ENTERED, *searching("PastTheEnd", "4", NS_A),
                                        *sku_table("All", "0", NS_A),
                                        "Start checking attributes for SKU 0.",
                                        "Attribute: Turbo, with Default Guarded.", NEXT_ATTRIBUTE,
                                        "Attribute: LastOne, with Default Last.", NEXT_ATTRIBUTE,
                                        NEXT_SKU,
                                        NOT_FOUND_EXIT],
    },
    # The provider's signal fails: it stays, and the group's next signal
    # publishes the lookup protocol with its table.
    "sample-provider": {
        "load": EVENT_PATH_LOAD,
        "provider-signal-fails": ["SampleTableProvider: registered 3 SKU tables: Success",
                                  "SampleTableProvider: signalled the publish group: Out of Resources"],
        "signal": DELAYED_INSTALL,
        "lookup:sample:Setup/Turbo": [ENTERED, *searching("Turbo", "2", NS_SAMPLE_SETUP),
                                      *sku_table("Only", "2", NS_SAMPLE_SETUP),
                                      "Start checking attributes for SKU 2.",
                                      "Attribute: Turbo, with Default Disabled.",
                                      "Found Turbo default value Disabled.",
                                      SUCCESS_EXIT],
    },
    # A consumer registered for the lookup protocol asks from its notification:
    # on the immediate path inside the lookup protocol's install, before the
    # install's own trace; on the event path after the publish notification.
    "immediate-path-notify": {
        "load": ["Platform Attribute Defaults Loading ....",
                 ENTERED, *searching("BootMode", "7", NS_A),
                 *sku_table("Only", "7", NS_A),
                 "Start checking attributes for SKU 7.",
                 "Attribute: BootMode, with Default BuiltInSeven.",
                 "Found BootMode default value BuiltInSeven.",
                 SUCCESS_EXIT,
                 "Platform Attribute Defaults delayed protocol install Success.",
                 "Platform Attribute Defaults protocol install Success."],
    },
    "event-path-notify": {
        "load": EVENT_PATH_LOAD,
        "signal": [*DELAYED_INSTALL,
                   ENTERED, *searching("BootMode", "4", NS_A),
                   *sku_table("All", "0", NS_A),
                   "Start checking attributes for SKU 0.",
                   "Attribute: BootMode, with Default Replaced.",
                   "Found BootMode default value Replaced.",
                   SUCCESS_EXIT],
        "second-signal": [],
    },
    "immediate-path-failures": {
        "registration-install-fails": ["Platform Attribute Defaults Loading ....",
                                       "Platform Attribute Defaults delayed protocol install Success.",
                                       "Platform Attribute Defaults protocol install Out of Resources."],
        "load-after-failure": ["Platform Attribute Defaults Loading ....",
                               "Platform Attribute Defaults delayed protocol install Success.",
                               "Platform Attribute Defaults protocol install Success."],
    },
}
