/** @file
  The default tables that the test application registers, laid out as a
  provider module lays them out: plain constant arrays with pointers between
  them (relocated by the firmware when it loads the application).

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include "ZelkFirmwareTestApp.h"
}

//
// 1B2E3F40-5A6B-4C7D-8E9F-A0B1C2D3E4F5
//
CONST EFI_GUID  gTestNamespaceA = {
  0x1b2e3f40, 0x5a6b, 0x4c7d, { 0x8e, 0x9f, 0xa0, 0xb1, 0xc2, 0xd3, 0xe4, 0xf5 }
};

//
// 7C1D2E3F-4A5B-4D6E-9F80-716253443526
//
CONST EFI_GUID  gTestNamespaceB = {
  0x7c1d2e3f, 0x4a5b, 0x4d6e, { 0x9f, 0x80, 0x71, 0x62, 0x53, 0x44, 0x35, 0x26 }
};

//
// 00C0FFEE-0000-4000-8000-000000000001: served by no table.
//
CONST EFI_GUID  gTestNamespaceUnknown = {
  0x00c0ffee, 0x0000, 0x4000, { 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01 }
};

//
// A value that is no string: traces print it as UTF-16 all the same.
//
STATIC CONST UINT8  mBlobValue[] = { 0x01, 0x02, 0x03, 0x04 };

// TEST_STRING_VALUE expands to two initializers, the value pointer and its byte count with the
// terminator. "Fast" therefore gets a size of 10: four characters and a NUL, at two bytes each.
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mSku5AttributesA[] = {
  { TEST_UTF16 ("BootMode"), TEST_STRING_VALUE ("Fast") },
  { TEST_UTF16 ("PxeBoot"),  TEST_STRING_VALUE ("Disabled") }
};

// BootMode and Turbo have values here that no other record of gLookupTable gives them, so an
// answer of "Slow" or "Off" would show that the SKU 6 record was applied.
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mSku6AttributesA[] = {
  { TEST_UTF16 ("BootMode"), TEST_STRING_VALUE ("Slow") },
  { TEST_UTF16 ("Turbo"),    TEST_STRING_VALUE ("Off") }
};

// EmptyValue spells out its fields because TEST_STRING_VALUE ("") would count the terminator and
// give a size of 2. Here the pointer is not NULL while the size is 0.
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mAllSkuAttributesA[] = {
  { TEST_UTF16 ("BootMode"),      TEST_STRING_VALUE ("Normal") },
  { TEST_UTF16 ("Turbo"),         TEST_STRING_VALUE ("Auto") },
  { TEST_UTF16 ("CECriticalSEL"), TEST_STRING_VALUE ("Disabled") },
  { TEST_UTF16 ("EmptyValue"),    TEST_UTF16 (""), 0 }
};

// Turbo also exists in namespace A, as "Auto" and "Off", so "On" identifies an answer from
// namespace B. Blob has no terminator, and its size of 4 comes from the array itself.
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mAllSkuAttributesB[] = {
  { TEST_UTF16 ("Turbo"), TEST_STRING_VALUE ("On") },
  { TEST_UTF16 ("Blob"),  mBlobValue, (UINT16)sizeof (mBlobValue) }
};

// No other table defines "Hidden", so a lookup that finds it can only have used the record with
// MatchType 3.
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mNeverAppliesAttributes[] = {
  { TEST_UTF16 ("Hidden"), TEST_STRING_VALUE ("Yes") }
};

//
// SKU 5 first, so that its BootMode shadows the all-SKU one; SKU 6 is not the
// system's; MatchType 3 is no match kind at all.
//
STATIC CONST PLATFORM_DEFAULT_SKU_TABLE  mLookupSkuTables[] = {
  { SKU_MATCH_ONLY, 5, &gTestNamespaceA, (UINT16)ARRAY_SIZE (mSku5AttributesA),        mSku5AttributesA },
  { SKU_MATCH_ONLY, 6, &gTestNamespaceA, (UINT16)ARRAY_SIZE (mSku6AttributesA),        mSku6AttributesA },
  { SKU_MATCH_ALL,  0, &gTestNamespaceA, (UINT16)ARRAY_SIZE (mAllSkuAttributesA),      mAllSkuAttributesA },
  { SKU_MATCH_ALL,  0, &gTestNamespaceB, (UINT16)ARRAY_SIZE (mAllSkuAttributesB),      mAllSkuAttributesB },
  { 3,              5, &gTestNamespaceA, (UINT16)ARRAY_SIZE (mNeverAppliesAttributes), mNeverAppliesAttributes }
};

// The count follows the array, now five records, so adding a record needs no second edit. The cast
// narrows it to 16 bits.
CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gLookupTable = {
  PLATFORM_DEFAULT_TABLE_VERSION,
  (UINT16)ARRAY_SIZE (mLookupSkuTables),
  mLookupSkuTables
};

// The version is a literal, so it stays 2 whatever PLATFORM_DEFAULT_TABLE_VERSION becomes. The
// records are shared with gLookupTable, and an edit to them changes both tables.
CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gLookupTableVersion2 = {
  2,
  (UINT16)ARRAY_SIZE (mLookupSkuTables),
  mLookupSkuTables
};

// Only BootMode is present, so names such as Turbo, which gLookupTable serves, have no entry once
// this table stands alone.
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mReplacementAttributes[] = {
  { TEST_UTF16 ("BootMode"), TEST_STRING_VALUE ("Replaced") }
};

STATIC CONST PLATFORM_DEFAULT_SKU_TABLE  mReplacementSkuTables[] = {
  { SKU_MATCH_ALL, 0, &gTestNamespaceA, (UINT16)ARRAY_SIZE (mReplacementAttributes), mReplacementAttributes }
};

CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gReplacementTable = {
  PLATFORM_DEFAULT_TABLE_VERSION,
  (UINT16)ARRAY_SIZE (mReplacementSkuTables),
  mReplacementSkuTables
};

// Both values equal the all-SKU ones of gLookupTable, so an answer from here cannot be told from
// that table's by its bytes.
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mOverrideAttributes[] = {
  { TEST_UTF16 ("CECriticalSEL"), TEST_STRING_VALUE ("Disabled") },
  { TEST_UTF16 ("BootMode"),      TEST_STRING_VALUE ("Normal") }
};

STATIC CONST PLATFORM_DEFAULT_SKU_TABLE  mOverrideSkuTables[] = {
  { SKU_MATCH_ALL, 0, &gTestNamespaceA, (UINT16)ARRAY_SIZE (mOverrideAttributes), mOverrideAttributes }
};

CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gOverrideTable = {
  PLATFORM_DEFAULT_TABLE_VERSION,
  (UINT16)ARRAY_SIZE (mOverrideSkuTables),
  mOverrideSkuTables
};

// The three BootMode values "SkuOne", "Unreported" and "Any" differ so that the answer names the
// record that supplied it.
STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mSku1Attributes[] = {
  { TEST_UTF16 ("BootMode"), TEST_STRING_VALUE ("SkuOne") }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mUnreportedSkuAttributes[] = {
  { TEST_UTF16 ("BootMode"), TEST_STRING_VALUE ("Unreported") }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mAnySkuAttributes[] = {
  { TEST_UTF16 ("BootMode"), TEST_STRING_VALUE ("Any") },
  { TEST_UTF16 ("Turbo"),    TEST_STRING_VALUE ("Auto") }
};

// Order matters: with SKU 0xFFFF the first record does not match, the second answers BootMode with
// "Unreported", and the all-SKU record would answer "Any" if it stood before it. None of the three
// holds CECriticalSEL, so the scenario that registers this table expects EFI_NOT_FOUND for that
// name.
STATIC CONST PLATFORM_DEFAULT_SKU_TABLE  mUnreportedSkuTables[] = {
  { SKU_MATCH_ONLY, 1,      &gTestNamespaceA, (UINT16)ARRAY_SIZE (mSku1Attributes),          mSku1Attributes },
  { SKU_MATCH_ONLY, 0xFFFF, &gTestNamespaceA, (UINT16)ARRAY_SIZE (mUnreportedSkuAttributes), mUnreportedSkuAttributes },
  { SKU_MATCH_ALL,  0,      &gTestNamespaceA, (UINT16)ARRAY_SIZE (mAnySkuAttributes),        mAnySkuAttributes }
};

CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  gUnreportedSkuTable = {
  PLATFORM_DEFAULT_TABLE_VERSION,
  (UINT16)ARRAY_SIZE (mUnreportedSkuTables),
  mUnreportedSkuTables
};
