/** @file
  Every message the driver traces, as its documentation gives it: the test
  side's one statement of the trace texts, written from the documentation and
  not from the driver's sources. Each is a debug level and a format in which
  %s stands for a string, %x for a number in upper-case hexadecimal, %g for a
  GUID in 8-4-4-4-12 form and %r for a status text, as the print library
  prints them; the routine names that the driver passes to %a are written
  out.

  A list, not a header: each line is one use of
  TEST_DRIVER_TRACE (Name, Level, Format), which whoever includes the file
  defines first and undefines after (TraceText.h does, for the host tests
  and the fuzzer). The Python checkers read the same lines (facts.py).

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

//
// The entry and the publication.
//
TEST_DRIVER_TRACE (Loading,              DEBUG_VERBOSE, "Platform Attribute Defaults Loading ....\n")
TEST_DRIVER_TRACE (CreatingEvent,        DEBUG_VERBOSE, "Creating event in group %r.\n    %g\n")
TEST_DRIVER_TRACE (DelayedInstall,       DEBUG_VERBOSE, "Platform Attribute Defaults delayed protocol install %r.\n")
TEST_DRIVER_TRACE (ProtocolInstall,      DEBUG_VERBOSE, "Platform Attribute Defaults protocol install %r.\n")
TEST_DRIVER_TRACE (BuiltInTableReplaced, DEBUG_ERROR,   "Platform Attribute Defaults built-in table replaced by a registration.\n")

//
// The request and the product override.
//
TEST_DRIVER_TRACE (Request,        DEBUG_VERBOSE, "ZelkGetPlatformNvramDefaultAttributeValue(): Request for \"CECriticalSEL\" Default Value\n")
TEST_DRIVER_TRACE (ProductName,    DEBUG_VERBOSE, "IsProductInDefaultOverrideList():  ProductName is \"%s\".\n")
TEST_DRIVER_TRACE (InOverrideList, DEBUG_ERROR,   "IsProductInDefaultOverrideList():  %s in Default Override List\n")
TEST_DRIVER_TRACE (Overriding,     DEBUG_ERROR,   "\nZelkGetPlatformNvramDefaultAttributeValue(): Overriding Default set to Enabled\n\n")
TEST_DRIVER_TRACE (NotOverriding,  DEBUG_VERBOSE, "\nZelkGetPlatformNvramDefaultAttributeValue(): NOT Overriding Default\n\n")

//
// The table walk. A SKU table record is traced as "All" when its MatchType
// is SKU_MATCH_ALL and as "Only" for every other value.
//
TEST_DRIVER_TRACE (LookupEntered,       DEBUG_VERBOSE, "Platform Attribute Default Lookup Entered.\n")
TEST_DRIVER_TRACE (InvalidParameter,    DEBUG_VERBOSE, "Platform Attribute Default Invalid Parameter.\n")
TEST_DRIVER_TRACE (IncompatibleVersion, DEBUG_VERBOSE, "Platform Attribute Default Incompatible Version.\n")
TEST_DRIVER_TRACE (Searching,           DEBUG_VERBOSE, "Searching for Attribute %s, SKU %x.\n    namespace %g.\n")
TEST_DRIVER_TRACE (SkuTableAll,         DEBUG_VERBOSE, "SKU Table for Match All %x.\n    namespace %g.\n")
TEST_DRIVER_TRACE (SkuTableOnly,        DEBUG_VERBOSE, "SKU Table for Match Only %x.\n    namespace %g.\n")
TEST_DRIVER_TRACE (StartChecking,       DEBUG_VERBOSE, "Start checking attributes for SKU %x.\n")
TEST_DRIVER_TRACE (Attribute,           DEBUG_VERBOSE, "Attribute: %s, with Default %s.\n")
TEST_DRIVER_TRACE (NextAttribute,       DEBUG_VERBOSE, "Checking next attribute.\n")
TEST_DRIVER_TRACE (NextSkuTable,        DEBUG_VERBOSE, "Checking Next SKU Table\n")
TEST_DRIVER_TRACE (Found,               DEBUG_VERBOSE, "Found %s default value %s.\n")
TEST_DRIVER_TRACE (LookupExit,          DEBUG_VERBOSE, "Platform Attribute Default Exit, %r.\n")
