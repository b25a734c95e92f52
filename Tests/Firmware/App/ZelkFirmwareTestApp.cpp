/** @file
  Entry of the firmware test application: run the scenario that the host
  named in a file on the ESP, report the summary and power the machine off,
  which ends QEMU.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include "ZelkFirmwareTestApp.h"
}

typedef VOID (*TEST_SCENARIO_FUNCTION)(
  VOID
  );

typedef struct {
  CONST CHAR8               *Name;
  TEST_SCENARIO_FUNCTION    Run;
} TEST_SCENARIO;

STATIC CONST TEST_SCENARIO  mScenarios[] = {
  { "event-path",              RunEventPathScenario            },
  { "lookups",                 RunLookupScenario               },
  { "override",                RunOverrideScenario             },
  { "no-platform-info",        RunNoPlatformInfoScenario       },
  { "immediate-path",          RunImmediatePathScenario        },
  { "event-path-failures",     RunEventPathFailureScenario     },
  { "immediate-path-failures", RunImmediatePathFailureScenario },
  { "unusable-platform-info",  RunUnusablePlatformInfoScenario },
  { "sample-provider",         RunSampleProviderScenario       },
  { "immediate-path-notify",   RunImmediatePathNotifyScenario  },
  { "event-path-notify",       RunEventPathNotifyScenario      },
  { "lookup-cost",             RunLookupCostScenario           }
};

/**
  Compare two ASCII strings.

  @param[in] First   A NUL-terminated string.
  @param[in] Second  Another.

  @retval TRUE   The strings are equal.
  @retval FALSE  The strings differ.
**/
BOOLEAN
AsciiEqual (
  IN CONST CHAR8  *First,
  IN CONST CHAR8  *Second
  )
{
  while ((*First != '\0') && (*First == *Second)) {
    First++;
    Second++;
  }

  return (BOOLEAN)(*First == *Second);
}

/**
  Run the scenario named on the ESP, report, and power off.

  @param[in] ImageHandle  The application's image handle.
  @param[in] SystemTable  The UEFI system table.

  @retval EFI_SUCCESS  Only reached if the power-off returns.
**/
extern "C"
EFI_STATUS
EFIAPI
ZelkFirmwareTestAppEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  EFI_STATUS  Status;
  CHAR8       ScenarioName[TEST_SCENARIO_NAME_LENGTH];
  UINTN       Index;

  (VOID)ImageHandle;

  //
  // A scenario that hangs is ended by the host's timeout, not by the
  // firmware's watchdog rebooting into the same boot option.
  //
  gBS->SetWatchdogTimer (0, 0, 0, NULL);

  Status = ReadTextFileFromOwnVolume (TEST_SCENARIO_PATH, ScenarioName, sizeof (ScenarioName));
  if (CheckStatus ("scenario-file", Status, EFI_SUCCESS)) {
    ReportInfo ("scenario %a", ScenarioName);
    for (Index = 0; Index < ARRAY_SIZE (mScenarios); Index++) {
      if (AsciiEqual (ScenarioName, mScenarios[Index].Name)) {
        break;
      }
    }

    if (Check (Index < ARRAY_SIZE (mScenarios), "scenario-known", "no scenario \"%a\"", ScenarioName)) {
      mScenarios[Index].Run ();
    }
  }

  MarkStep ("end");
  ReportSummary ();
  SystemTable->RuntimeServices->ResetSystem (EfiResetShutdown, EFI_SUCCESS, 0, NULL);
  return EFI_SUCCESS;
}
