/** @file
  The default table lookup: a linear search of the registered table for the
  first SKU table that applies to the system and holds the attribute.

  Every step leaves a verbose trace, so that a boot log shows exactly which SKU
  tables and attributes were inspected.
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/BaseMemoryLib.h>
#include <Library/DebugLib.h>
#include <Library/MemoryAllocationLib.h>
#include "ZelkPlatformAttributeDefaultsDxe.h"
}

/**
  Tell whether a SKU table record serves the system's SKU and the namespace.

  @param[in] SkuTable       The record.
  @param[in] NamespaceGuid  The requested namespace.
  @param[in] SkuId          The system's SKU.

  @retval TRUE   The record applies.
  @retval FALSE  The record does not apply.
**/
STATIC
BOOLEAN
SkuTableApplies (
  IN CONST PLATFORM_DEFAULT_SKU_TABLE  *SkuTable,
  IN CONST EFI_GUID                    *NamespaceGuid,
  IN UINT16                            SkuId
  )
{
  BOOLEAN  SkuMatches;

  SkuMatches = (SkuTable->MatchType == SKU_MATCH_ALL) ||
               ((SkuTable->MatchType == SKU_MATCH_ONLY) && (SkuTable->SkuId == SkuId));
  //
  // The kind and SKU decide first; only records that pass them cost a GUID compare.
  //
  return SkuMatches && CompareGuid (SkuTable->Namespace, NamespaceGuid);
}

/**
  Walk the attribute records of one SKU table for AttributeName.

  @param[in] SkuTable       An applicable SKU table record.
  @param[in] AttributeName  The requested name.

  @return The first attribute record with the name, or NULL.
**/
STATIC
CONST PLATFORM_DEFAULT_ATTRIBUTE *
FindAttributeInSkuTable (
  IN CONST PLATFORM_DEFAULT_SKU_TABLE  *SkuTable,
  IN CONST CHAR16                      *AttributeName
  )
{
  UINT16                            Index;
  CONST PLATFORM_DEFAULT_ATTRIBUTE  *Attribute;

  for (Index = 0; Index < SkuTable->AttributeCount; Index++) {
    Attribute = &SkuTable->Attributes[Index];
    //
    // A value need not end in a NUL: print no more than its ValueSize bytes.
    //
    DEBUG ((
      DEBUG_VERBOSE,
      "Attribute: %s, with Default %.*s.\n",
      Attribute->Name,
      (UINTN)(Attribute->ValueSize / sizeof (CHAR16)),
      Attribute->Value
      ));
    if (StrCmp (Attribute->Name, AttributeName) == 0) {
      return Attribute;
    }

    DEBUG ((DEBUG_VERBOSE, "Checking next attribute.\n"));
  }

  return nullptr;
}

EFI_STATUS
PlatformAttributeDefaultLookup (
  IN  CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *Table,
  IN  CONST EFI_GUID                          *NamespaceGuid,
  IN  UINT16                                  SkuId,
  IN  CONST CHAR16                            *AttributeName,
  OUT UINT16                                  *Size,
  OUT VOID                                    **Value
  )
{
  EFI_STATUS                        Status;
  UINT16                            SkuIndex;
  CONST PLATFORM_DEFAULT_SKU_TABLE  *SkuTable;
  CONST PLATFORM_DEFAULT_ATTRIBUTE  *Match;
  VOID                              *Buffer;

  DEBUG ((DEBUG_VERBOSE, "Platform Attribute Default Lookup Entered.\n"));

  if ((NamespaceGuid == NULL) || (AttributeName == NULL) || (Size == NULL) || (Value == NULL) || (Table == NULL)) {
    DEBUG ((DEBUG_VERBOSE, "Platform Attribute Default Invalid Parameter.\n"));
    return EFI_INVALID_PARAMETER;
  }

  if (Table->Version != PLATFORM_DEFAULT_TABLE_VERSION) {
    DEBUG ((DEBUG_VERBOSE, "Platform Attribute Default Incompatible Version.\n"));
    return EFI_INCOMPATIBLE_VERSION;
  }

  DEBUG ((DEBUG_VERBOSE, "Searching for Attribute %s, SKU %x.\n    namespace %g.\n", AttributeName, SkuId, NamespaceGuid));

  Match = nullptr;
  for (SkuIndex = 0; (SkuIndex < Table->SkuTableCount) && (Match == NULL); SkuIndex++) {
    SkuTable = &Table->SkuTables[SkuIndex];
    DEBUG ((
      DEBUG_VERBOSE,
      "SKU Table for Match %s %x.\n    namespace %g.\n",
      (SkuTable->MatchType == SKU_MATCH_ALL) ? ZELK_UTF16 ("All") : ZELK_UTF16 ("Only"),
      SkuTable->SkuId,
      SkuTable->Namespace
      ));
    if (SkuTableApplies (SkuTable, NamespaceGuid, SkuId)) {
      DEBUG ((DEBUG_VERBOSE, "Start checking attributes for SKU %x.\n", SkuTable->SkuId));
      Match = FindAttributeInSkuTable (SkuTable, AttributeName);
    }

    if (Match == NULL) {
      DEBUG ((DEBUG_VERBOSE, "Checking Next SKU Table\n"));
    }
  }

  Status = EFI_NOT_FOUND;
  if (Match != NULL) {
    Buffer = AllocatePool (Match->ValueSize);
    if (Buffer == NULL) {
      Status = EFI_OUT_OF_RESOURCES;
    } else {
      CopyMem (Buffer, Match->Value, Match->ValueSize);
      *Size  = Match->ValueSize;
      *Value = Buffer;
      Status = EFI_SUCCESS;
      DEBUG ((
        DEBUG_VERBOSE,
        "Found %s default value %.*s.\n",
        Match->Name,
        (UINTN)(Match->ValueSize / sizeof (CHAR16)),
        Buffer
        ));
    }
  }

  DEBUG ((DEBUG_VERBOSE, "Platform Attribute Default Exit, %r.\n", Status));
  return Status;
}
