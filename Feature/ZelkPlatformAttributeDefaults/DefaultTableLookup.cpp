/** @file
  The default table lookup: a linear search of the registered table for the
  first SKU table that applies to the system and holds the attribute.

  Every step leaves a verbose trace, so that a boot log shows exactly which SKU
  tables and attributes were inspected.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ZelkPlatformAttributeDefaultsDxe.h"

//
// The search decides once whether its traces print, as DebugPrint () itself
// decides it: the print switch, the fixed level (DebugPrintLevelEnabled (),
// which the DEBUG () macro asks) and the platform's run-time level
// (GetDebugPrintErrorLevel (), which DebugPrint () asks). Most platforms
// leave the fixed level at 0xFFFFFFFF and mask DEBUG_VERBOSE at run time only,
// so without the last test every lookup would call the debug library for each
// line and copy each value for a line that prints nothing. Read once at the
// start, the decision also makes a lookup trace all of its lines or none. A
// release build has no traces at all. Docs/Figures.md has the costs.
//
#if defined (MDEPKG_NDEBUG)
#define LOOKUP_TRACES_ENABLED()  FALSE
#else
#define LOOKUP_TRACES_ENABLED()                                         \
  (DebugPrintEnabled () && DebugPrintLevelEnabled (DEBUG_VERBOSE) &&    \
   ((GetDebugPrintErrorLevel () & DEBUG_VERBOSE) != 0))
#endif

#define LOOKUP_TRACE(TraceSteps, Expression)  \
  do {                                         \
    if (TraceSteps) {                          \
      DEBUG (Expression);                      \
    }                                          \
  } while (FALSE)

//
// The debug library formats a message into 256 bytes: a value trace can show
// no more characters than this.
//
#define VALUE_TRACE_CHARACTERS  255

/**
  Copy an attribute value for its trace line: its UTF-16 characters up to the
  first NUL and never more than ValueSize / 2 of them, terminated. A value
  need not end in a NUL, and a precision cannot bound it: EDK II's print
  library pads a shorter string to the precision and reads one character
  past it. The value is read byte by byte (it may be raw bytes at an odd
  address) and never beyond its ValueSize bytes; a ValueSize of 0 or 1 gives
  an empty text without a read.

  Called only where the trace prints.

  @param[in]  Value      The attribute's value.
  @param[in]  ValueSize  Its size in bytes.
  @param[out] Text       Room for VALUE_TRACE_CHARACTERS characters and a NUL.

  @return Text.
**/
STATIC
CONST CHAR16 *
ValueTraceText (
  IN  CONST VOID  *Value,
  IN  UINT16      ValueSize,
  OUT CHAR16      *Text
  )
{
  CONST UINT8  *Bytes;
  UINTN        Limit;
  UINTN        Count;

  Bytes = (CONST UINT8 *)Value;
  Limit = ValueSize / sizeof (CHAR16);
  if (Limit > VALUE_TRACE_CHARACTERS) {
    Limit = VALUE_TRACE_CHARACTERS;
  }

  for (Count = 0; Count < Limit; Count++) {
    Text[Count] = (CHAR16)(Bytes[2 * Count] | (Bytes[2 * Count + 1] << 8));
    if (Text[Count] == 0) {
      break;
    }
  }

  Text[Count] = 0;
  return Text;
}

/**
  Trace one of the value lines: its own frame holds the copy, so that the
  search pays for it only where a value trace prints.

  @param[in] Format     The line: %s for the name, then %s for the value.
  @param[in] Name       The attribute's name.
  @param[in] Value      The attribute's value.
  @param[in] ValueSize  Its size in bytes.
**/
STATIC
VOID
TraceValue (
  IN CONST CHAR8   *Format,
  IN CONST CHAR16  *Name,
  IN CONST VOID    *Value,
  IN UINT16        ValueSize
  )
{
  CHAR16        Text[VALUE_TRACE_CHARACTERS + 1];
  CONST CHAR16  *Shown;

  //
  // The copy is made outside DEBUG ()'s arguments: older MdePkg releases
  // (2022.11 among them) drop those under MDEPKG_NDEBUG, which would leave the
  // copy unused. Callers call this only where the trace prints, so a release
  // build, whose lookup traces nothing, drops the call and the copy with it.
  // A malformed table's NULL value goes to the print library as it is, which
  // prints it as it prints every NULL %s.
  //
  Shown = NULL;
  if (Value != NULL) {
    Shown = ValueTraceText (Value, ValueSize, Text);
  }

  DEBUG ((DEBUG_VERBOSE, Format, Name, Shown));
  //
  // Those releases leave Format, Name and Shown unused as well.
  //
  (VOID)Format;
  (VOID)Name;
  (VOID)Shown;
}

//
// The 8 bytes at Bytes, as a little-endian UINT64, at any address: GCC and
// clang make it one load. BaseLib's ReadUnaligned64, which CompareGuid reads
// through, is a call that asserts in DEBUG, and costs a DEBUG image more per
// SKU table than the rest of the walk (Docs/Figures.md).
//
#define LOOKUP_BYTES_AS_UINT64(Bytes)                                       \
  ((UINT64)(Bytes)[0] | ((UINT64)(Bytes)[1] << 8) |                         \
   ((UINT64)(Bytes)[2] << 16) | ((UINT64)(Bytes)[3] << 24) |                \
   ((UINT64)(Bytes)[4] << 32) | ((UINT64)(Bytes)[5] << 40) |                \
   ((UINT64)(Bytes)[6] << 48) | ((UINT64)(Bytes)[7] << 56))

/**
  Tell whether two namespace GUIDs are equal in all 16 bytes: CompareGuid ()
  without its calls.

  @param[in] Left   A GUID.
  @param[in] Right  Another.

  @retval TRUE   The GUIDs are equal.
  @retval FALSE  The GUIDs differ.
**/
STATIC
BOOLEAN
NamespacesEqual (
  IN CONST EFI_GUID  *Left,
  IN CONST EFI_GUID  *Right
  )
{
  CONST UINT8  *LeftBytes;
  CONST UINT8  *RightBytes;

  LeftBytes  = (CONST UINT8 *)Left;
  RightBytes = (CONST UINT8 *)Right;
  return (BOOLEAN)((LOOKUP_BYTES_AS_UINT64 (LeftBytes) == LOOKUP_BYTES_AS_UINT64 (RightBytes)) &&
                   (LOOKUP_BYTES_AS_UINT64 (LeftBytes + 8) == LOOKUP_BYTES_AS_UINT64 (RightBytes + 8)));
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
  return SkuMatches && NamespacesEqual (SkuTable->Namespace, NamespaceGuid);
}

/**
  Tell whether two UTF-16 names are equal, case-sensitively: StrCmp () == 0
  without a library call per attribute record (BaseLib's StrCmp costs more per
  record than the rest of the scan; Docs/Figures.md has the figures). Unlike
  StrCmp, it asserts nothing in DEBUG, so a table name at an odd address is
  compared like any other.

  @param[in] Name           A record's name.
  @param[in] AttributeName  The requested name.

  @retval TRUE   The names are equal.
  @retval FALSE  The names differ.
**/
STATIC
BOOLEAN
AttributeNamesEqual (
  IN CONST CHAR16  *Name,
  IN CONST CHAR16  *AttributeName
  )
{
  while ((*Name != 0) && (*Name == *AttributeName)) {
    Name++;
    AttributeName++;
  }

  return (BOOLEAN)(*Name == *AttributeName);
}

/**
  Walk the attribute records of one SKU table for AttributeName.

  @param[in] SkuTable       An applicable SKU table record.
  @param[in] AttributeName  The requested name.
  @param[in] TraceSteps     Whether the search's traces can print.

  @return The first attribute record with the name, or NULL.
**/
STATIC
CONST PLATFORM_DEFAULT_ATTRIBUTE *
FindAttributeInSkuTable (
  IN CONST PLATFORM_DEFAULT_SKU_TABLE  *SkuTable,
  IN CONST CHAR16                      *AttributeName,
  IN BOOLEAN                           TraceSteps
  )
{
  UINT16                            Index;
  CONST PLATFORM_DEFAULT_ATTRIBUTE  *Attribute;

  for (Index = 0; Index < SkuTable->AttributeCount; Index++) {
    Attribute = &SkuTable->Attributes[Index];
    if (TraceSteps) {
      TraceValue ("Attribute: %s, with Default %s.\n", Attribute->Name, Attribute->Value, Attribute->ValueSize);
    }

    if (AttributeNamesEqual (Attribute->Name, AttributeName)) {
      return Attribute;
    }

    LOOKUP_TRACE (TraceSteps, (DEBUG_VERBOSE, "Checking next attribute.\n"));
  }

  return NULL;
}

/**
  Find an attribute's default in Table and return a pool copy of its value.

  The SKU tables are searched in order; the first that applies to SkuId and
  NamespaceGuid and holds AttributeName answers. Size and Value are written only
  on success.

  @param[in]  Table          The table to search.
  @param[in]  NamespaceGuid  Namespace of the attribute.
  @param[in]  SkuId          The system's SKU.
  @param[in]  AttributeName  Attribute name.
  @param[out] Size           Byte count of the value.
  @param[out] Value          A new pool buffer holding the value.

  @retval EFI_SUCCESS               The value was found and copied.
  @retval EFI_INVALID_PARAMETER     A pointer argument is NULL.
  @retval EFI_INCOMPATIBLE_VERSION  Table->Version is not PLATFORM_DEFAULT_TABLE_VERSION.
  @retval EFI_NOT_FOUND             No applicable SKU table holds the name.
  @retval EFI_OUT_OF_RESOURCES      The pool could not supply the copy.
**/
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
  BOOLEAN                           TraceSteps;

  TraceSteps = LOOKUP_TRACES_ENABLED ();
  LOOKUP_TRACE (TraceSteps, (DEBUG_VERBOSE, "Platform Attribute Default Lookup Entered.\n"));

  if ((NamespaceGuid == NULL) || (AttributeName == NULL) || (Size == NULL) || (Value == NULL) || (Table == NULL)) {
    LOOKUP_TRACE (TraceSteps, (DEBUG_VERBOSE, "Platform Attribute Default Invalid Parameter.\n"));
    return EFI_INVALID_PARAMETER;
  }

  if (Table->Version != PLATFORM_DEFAULT_TABLE_VERSION) {
    LOOKUP_TRACE (TraceSteps, (DEBUG_VERBOSE, "Platform Attribute Default Incompatible Version.\n"));
    return EFI_INCOMPATIBLE_VERSION;
  }

  LOOKUP_TRACE (TraceSteps, (DEBUG_VERBOSE, "Searching for Attribute %s, SKU %x.\n    namespace %g.\n", AttributeName, SkuId, NamespaceGuid));

  Match = NULL;
  for (SkuIndex = 0; (SkuIndex < Table->SkuTableCount) && (Match == NULL); SkuIndex++) {
    SkuTable = &Table->SkuTables[SkuIndex];
    LOOKUP_TRACE (TraceSteps, (
      DEBUG_VERBOSE,
      "SKU Table for Match %s %x.\n    namespace %g.\n",
      (SkuTable->MatchType == SKU_MATCH_ALL) ? ZELK_UTF16 ("All") : ZELK_UTF16 ("Only"),
      SkuTable->SkuId,
      SkuTable->Namespace
      ));
    if (SkuTableApplies (SkuTable, NamespaceGuid, SkuId)) {
      LOOKUP_TRACE (TraceSteps, (DEBUG_VERBOSE, "Start checking attributes for SKU %x.\n", SkuTable->SkuId));
      Match = FindAttributeInSkuTable (SkuTable, AttributeName, TraceSteps);
    }

    if (Match == NULL) {
      LOOKUP_TRACE (TraceSteps, (DEBUG_VERBOSE, "Checking Next SKU Table\n"));
    }
  }

  Status = EFI_NOT_FOUND;
  if (Match != NULL) {
    //
    // Not AllocateCopyPool: it asserts on a NULL source, and a table may give
    // an empty value no bytes at all.
    //
    Buffer = AllocatePool (Match->ValueSize);
    if (Buffer == NULL) {
      Status = EFI_OUT_OF_RESOURCES;
    } else {
      CopyMem (Buffer, Match->Value, Match->ValueSize);
      *Size  = Match->ValueSize;
      *Value = Buffer;
      Status = EFI_SUCCESS;
      if (TraceSteps) {
        TraceValue ("Found %s default value %s.\n", Match->Name, Buffer, Match->ValueSize);
      }
    }
  }

  LOOKUP_TRACE (TraceSteps, (DEBUG_VERBOSE, "Platform Attribute Default Exit, %r.\n", Status));
  return Status;
}
