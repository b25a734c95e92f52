/** @file
  The platform default table: the records that a provider module hands to the
  platform attribute defaults driver, per attribute namespace and SKU.

  The layouts are a contract with separately built modules: 64-bit (X64,
  AARCH64, RISCV64), little-endian, 8-byte pointers. A provider owns the table and everything it points to, and
  keeps it valid and unchanged for as long as lookups can happen.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>
#include <ZelkPlatform64BitOnly.h>

///
/// The only table version that the driver reads; any other fails every lookup
/// with EFI_INCOMPATIBLE_VERSION.
///
#define PLATFORM_DEFAULT_TABLE_VERSION  1

///
/// A SKU table applies only when its SkuId equals the system's SKU.
///
#define SKU_MATCH_ONLY  1

///
/// A SKU table applies to every SKU. Any MatchType other than these two never
/// applies.
///
#define SKU_MATCH_ALL  2

///
/// One attribute's default value.
///
typedef struct {
  ///
  /// Attribute name, UTF-16LE, NUL-terminated, compared case-sensitively.
  ///
  CONST CHAR16    *Name;
  ///
  /// The value's bytes; in practice a NUL-terminated UTF-16 string.
  ///
  CONST VOID      *Value;
  ///
  /// Number of bytes of Value handed out (a string counts its terminator).
  ///
  UINT16          ValueSize;
} PLATFORM_DEFAULT_ATTRIBUTE;

///
/// The defaults of one namespace for one SKU, or for all SKUs.
///
typedef struct {
  ///
  /// SKU_MATCH_ONLY or SKU_MATCH_ALL.
  ///
  UINT32                              MatchType;
  ///
  /// The SKU that a SKU_MATCH_ONLY record applies to.
  ///
  UINT16                              SkuId;
  ///
  /// The attribute namespace that this record serves.
  ///
  CONST EFI_GUID                      *Namespace;
  ///
  /// Number of records in Attributes.
  ///
  UINT16                              AttributeCount;
  ///
  /// First of AttributeCount consecutive attribute records.
  ///
  CONST PLATFORM_DEFAULT_ATTRIBUTE    *Attributes;
} PLATFORM_DEFAULT_SKU_TABLE;

///
/// The root of a default table.
///
typedef struct {
  ///
  /// PLATFORM_DEFAULT_TABLE_VERSION.
  ///
  UINT16                              Version;
  ///
  /// Number of records in SkuTables.
  ///
  UINT16                              SkuTableCount;
  ///
  /// First of SkuTableCount consecutive SKU table records, searched in order.
  ///
  CONST PLATFORM_DEFAULT_SKU_TABLE    *SkuTables;
} PLATFORM_DEFAULT_ATTRIBUTE_TABLE;

STATIC_ASSERT (sizeof (PLATFORM_DEFAULT_ATTRIBUTE) == 24, "PLATFORM_DEFAULT_ATTRIBUTE is 24 bytes");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_ATTRIBUTE, Name) == 0, "Name at 0");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_ATTRIBUTE, Value) == 8, "Value at 8");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_ATTRIBUTE, ValueSize) == 16, "ValueSize at 16");

STATIC_ASSERT (sizeof (PLATFORM_DEFAULT_SKU_TABLE) == 32, "PLATFORM_DEFAULT_SKU_TABLE is 32 bytes");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_SKU_TABLE, MatchType) == 0, "MatchType at 0");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_SKU_TABLE, SkuId) == 4, "SkuId at 4");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_SKU_TABLE, Namespace) == 8, "Namespace at 8");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_SKU_TABLE, AttributeCount) == 16, "AttributeCount at 16");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_SKU_TABLE, Attributes) == 24, "Attributes at 24");

STATIC_ASSERT (sizeof (PLATFORM_DEFAULT_ATTRIBUTE_TABLE) == 16, "PLATFORM_DEFAULT_ATTRIBUTE_TABLE is 16 bytes");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_ATTRIBUTE_TABLE, Version) == 0, "Version at 0");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_ATTRIBUTE_TABLE, SkuTableCount) == 2, "SkuTableCount at 2");
STATIC_ASSERT (OFFSET_OF (PLATFORM_DEFAULT_ATTRIBUTE_TABLE, SkuTables) == 8, "SkuTables at 8");
