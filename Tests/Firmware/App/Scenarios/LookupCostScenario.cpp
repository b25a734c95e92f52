/** @file
  The lookup's cost in firmware, in instructions: a measurement, not a test.
  Benchmarks/firmware-lookup-cost.py boots it under QEMU with -icount shift=0,
  where the time-stamp counter advances by exactly one per instruction
  executed, so that AsmReadTsc () around a request counts its instructions.

  Each table is built in pool at run time, in two sizes; a request for a name
  that no record holds walks every record, and the difference of the two
  sizes' counts over the difference of their records is the cost of one
  record, whatever the request costs besides. The smallest count of a few
  rounds stands, so that a timer interrupt during one round does not count.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/MemoryAllocationLib.h>
#include <Library/PrintLib.h>
#include "../ZelkFirmwareTestApp.h"
}

#define COST_ROUNDS  5

/**
  Read the instruction counter: the time-stamp counter, which QEMU's -icount
  shift=0 advances by one per instruction. Only x64 has the measurement;
  elsewhere there is no counter and the scenario says so.

  @return The counter, or 0 where there is none.
**/
STATIC
UINT64
ReadInstructionCounter (
  VOID
  )
{
 #if defined (MDE_CPU_X64)
  return AsmReadTsc ();
 #else
  return 0;
 #endif
}

///
/// The two sizes of each table, in records.
///
STATIC CONST UINT16  mCostSizes[] = { 64, 192 };

///
/// Every record's name, five characters and a NUL: differs from the requested
/// name in its first character, as most names of a table do.
///
#define COST_NAME_LENGTH  6

/**
  Build a table of SkuTableCount SKU tables (SKU_MATCH_ALL, namespace A)
  holding AttributesPerSkuTable attributes each, every one named "Nxxxx" with
  the value "v".

  @param[in] SkuTableCount          Number of SKU tables.
  @param[in] AttributesPerSkuTable  Number of attributes in each.

  @return The table in pool, or NULL when the pool is short.
**/
STATIC
PLATFORM_DEFAULT_ATTRIBUTE_TABLE *
BuildCostTable (
  IN UINT16  SkuTableCount,
  IN UINT16  AttributesPerSkuTable
  )
{
  STATIC CONST CHAR16               Value[] = { (CHAR16)'v', 0 };
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *Table;
  PLATFORM_DEFAULT_SKU_TABLE        *SkuTables;
  PLATFORM_DEFAULT_ATTRIBUTE        *Attributes;
  CHAR16                            *Names;
  UINTN                             AttributeCount;
  UINTN                             Index;

  AttributeCount = (UINTN)SkuTableCount * AttributesPerSkuTable;
  Table          = (PLATFORM_DEFAULT_ATTRIBUTE_TABLE *)AllocateZeroPool (sizeof (*Table));
  SkuTables      = (PLATFORM_DEFAULT_SKU_TABLE *)AllocateZeroPool (SkuTableCount * sizeof (*SkuTables));
  Attributes     = (PLATFORM_DEFAULT_ATTRIBUTE *)AllocateZeroPool (AttributeCount * sizeof (*Attributes));
  Names          = (CHAR16 *)AllocateZeroPool (AttributeCount * COST_NAME_LENGTH * sizeof (CHAR16));
  if ((Table == NULL) || (SkuTables == NULL) || (Attributes == NULL) || (Names == NULL)) {
    return NULL;
  }

  for (Index = 0; Index < AttributeCount; Index++) {
    UnicodeSPrint (&Names[Index * COST_NAME_LENGTH], COST_NAME_LENGTH * sizeof (CHAR16), TEST_UTF16 ("N%04d"), (UINT32)Index);
    Attributes[Index].Name      = &Names[Index * COST_NAME_LENGTH];
    Attributes[Index].Value     = Value;
    Attributes[Index].ValueSize = sizeof (Value);
  }

  for (Index = 0; Index < SkuTableCount; Index++) {
    SkuTables[Index].MatchType      = SKU_MATCH_ALL;
    SkuTables[Index].Namespace      = &gTestNamespaceA;
    SkuTables[Index].AttributeCount = AttributesPerSkuTable;
    SkuTables[Index].Attributes     = &Attributes[Index * AttributesPerSkuTable];
  }

  Table->Version       = PLATFORM_DEFAULT_TABLE_VERSION;
  Table->SkuTableCount = SkuTableCount;
  Table->SkuTables     = SkuTables;
  return Table;
}

/**
  Count the instructions of the cheapest of COST_ROUNDS requests for a name
  that Table does not hold.

  @param[in] Lookup  The lookup protocol.
  @param[in] Table   The table, which this registers.

  @return The smallest count, or 0 when a request did not answer Not Found
          or there is no counter.
**/
STATIC
UINT64
CountMissRequest (
  IN PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL     *Lookup,
  IN CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *Table
  )
{
  PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL  *Registration;
  UINT64                                        Least;
  UINT64                                        Start;
  UINT64                                        Count;
  UINTN                                         Round;
  EFI_STATUS                                    Status;
  UINT16                                        Size;
  VOID                                          *Value;

  Registration = LocateRegistrationProtocol ();
  Registration->RegisterTable (Registration, Table);
  Least = MAX_UINT64;
  for (Round = 0; Round < COST_ROUNDS; Round++) {
    Start  = ReadInstructionCounter ();
    Status = Lookup->GetDefaultValue (Lookup, &gTestNamespaceA, TEST_UTF16 ("Missing"), &Size, &Value);
    Count  = ReadInstructionCounter () - Start;
    if (Status != EFI_NOT_FOUND) {
      return 0;
    }

    Least = MIN (Least, Count);
  }

  return Least;
}

/**
  Measure one shape in both sizes and report "COST kind records=N count=C"
  per size; the host works out the cost per record.

  @param[in] Lookup  The lookup protocol.
  @param[in] Kind    "attribute" (one SKU table of N attributes) or
                     "sku-table" (N SKU tables of one attribute each).
**/
STATIC
VOID
MeasureShape (
  IN PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup,
  IN CONST CHAR8                          *Kind
  )
{
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE  *Table;
  UINTN                             Index;
  UINT16                            Records;
  UINT64                            Count;
  CHAR8                             Name[CHECK_NAME_LENGTH];

  for (Index = 0; Index < ARRAY_SIZE (mCostSizes); Index++) {
    Records = mCostSizes[Index];
    Table   = AsciiStrCmp (Kind, "attribute") == 0 ? BuildCostTable (1, Records) : BuildCostTable (Records, 1);
    AsciiSPrint (Name, sizeof (Name), "cost:%a:%d", Kind, (INT32)Records);
    if (!Check (Table != NULL, Name, "the pool is short")) {
      return;
    }

    MarkStep (Name);
    Count = CountMissRequest (Lookup, Table);
    if (Check (Count != 0, Name, "a request answered other than Not Found, or no instruction counter")) {
      ReportInfo ("COST %a records=%d count=%ld", Kind, (INT32)Records, Count);
    }
  }
}

/**
  Load the driver with the default hook, publish it, and measure both shapes.
**/
VOID
RunLookupCostScenario (
  VOID
  )
{
  EFI_HANDLE                           DriverImage;
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup;

  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix test bench"), 4), EFI_SUCCESS);
  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  MarkStep ("signal");
  CheckStatus ("signal", SignalPublishGroup (), EFI_SUCCESS);
  Lookup = LocateLookupProtocol ();
  if (!Check ((Lookup != NULL) && (LocateRegistrationProtocol () != NULL), "protocols-located", "not published")) {
    return;
  }

  MeasureShape (Lookup, "attribute");
  MeasureShape (Lookup, "sku-table");
}
