/** @file
  The formatting half of the debug library: level and switch checks, the
  256-byte message buffer, the assertion report, and the debug-mask protocol
  that lets a tool change the level mask while the firmware runs.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <AutoGen.h>
#include <LibraryConstructors.h>
#include <Library/BaseLib.h>
#include <Library/DebugBackEndLib.h>
#include <Library/DebugLib.h>
#include <Library/PrintLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/DebugMask.h>
}

#ifndef ZELK_DEBUG_PROPERTY_MASK
#define ZELK_DEBUG_PROPERTY_MASK  (DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED | DEBUG_PROPERTY_DEBUG_PRINT_ENABLED)
#endif

#ifndef ZELK_DEBUG_PRINT_ERROR_LEVEL
#define ZELK_DEBUG_PRINT_ERROR_LEVEL  (DEBUG_ERROR | DEBUG_VERBOSE | DEBUG_INFO)
#endif

//
// Messages longer than this are cut, as on the platform's serial log.
//
#define MAX_DEBUG_MESSAGE_LENGTH  256

UINT8  gDebugLibPropertyMask    = ZELK_DEBUG_PROPERTY_MASK;
UINTN  gDebugLibPrintErrorLevel = ZELK_DEBUG_PRINT_ERROR_LEVEL;

VOID
EFIAPI
DebugPrint (
  IN UINTN        ErrorLevel,
  IN CONST CHAR8  *Format,
  ...
  )
{
  CHAR8    Buffer[MAX_DEBUG_MESSAGE_LENGTH];
  VA_LIST  Marker;

  if (!DebugPrintLevelEnabled (ErrorLevel)) {
    return;
  }

  VA_START (Marker, Format);
  AsciiVSPrint (Buffer, sizeof (Buffer), Format, Marker);
  VA_END (Marker);

  //
  // The message ends at its first NUL, as on the platform's serial log: a
  // UTF-16 argument whose character has a low byte of 0 ends it early.
  //
  DebugBackEndWrite (ErrorLevel, Buffer, AsciiStrLen (Buffer));
}

VOID
EFIAPI
DebugAssert (
  IN CONST CHAR8  *FileName,
  IN UINTN        LineNumber,
  IN CONST CHAR8  *Description
  )
{
  CHAR8  Buffer[MAX_DEBUG_MESSAGE_LENGTH];

  AsciiSPrint (
    Buffer,
    sizeof (Buffer),
    "ASSERT [%a] %a(%d): %a\n",
    gEfiCallerBaseName,
    FileName,
    (INT32)LineNumber,
    Description
    );
  DebugBackEndAssert (Buffer, AsciiStrLen (Buffer), gDebugLibPropertyMask);
}

BOOLEAN
EFIAPI
DebugPrintEnabled (
  VOID
  )
{
  return (BOOLEAN)((gDebugLibPropertyMask & DEBUG_PROPERTY_DEBUG_PRINT_ENABLED) != 0);
}

BOOLEAN
EFIAPI
DebugPrintLevelEnabled (
  IN CONST UINTN  ErrorLevel
  )
{
  return (BOOLEAN)((ErrorLevel & gDebugLibPrintErrorLevel) != 0);
}

BOOLEAN
EFIAPI
DebugAssertEnabled (
  VOID
  )
{
  return (BOOLEAN)((gDebugLibPropertyMask & DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED) != 0);
}

STATIC
EFI_STATUS
EFIAPI
GetDebugMask (
  IN EFI_DEBUG_MASK_PROTOCOL  *This,
  IN OUT UINTN                *CurrentDebugMask
  )
{
  (VOID)This;

  if (CurrentDebugMask == NULL) {
    return EFI_INVALID_PARAMETER;
  }

  *CurrentDebugMask = gDebugLibPrintErrorLevel;
  return EFI_SUCCESS;
}

STATIC
EFI_STATUS
EFIAPI
SetDebugMask (
  IN EFI_DEBUG_MASK_PROTOCOL  *This,
  IN UINTN                    NewDebugMask
  )
{
  (VOID)This;

  gDebugLibPrintErrorLevel = NewDebugMask;
  return EFI_SUCCESS;
}

STATIC EFI_DEBUG_MASK_PROTOCOL  mDebugMaskProtocol = {
  EFI_DEBUG_MASK_REVISION,
  GetDebugMask,
  SetDebugMask
};

STATIC BOOLEAN  mDebugMaskInstalled = FALSE;

EFI_STATUS
EFIAPI
DebugLibConstructor (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  EFI_HANDLE  Handle;

  (VOID)SystemTable;

  Handle              = ImageHandle;
  mDebugMaskInstalled = !EFI_ERROR (
                           gBS->InstallMultipleProtocolInterfaces (
                                  &Handle,
                                  &gEfiDebugMaskProtocolGuid,
                                  &mDebugMaskProtocol,
                                  NULL
                                  )
                           );
  return EFI_SUCCESS;
}

EFI_STATUS
EFIAPI
DebugLibDestructor (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  (VOID)SystemTable;

  if (mDebugMaskInstalled) {
    gBS->UninstallMultipleProtocolInterfaces (ImageHandle, &gEfiDebugMaskProtocolGuid, &mDebugMaskProtocol, NULL);
    mDebugMaskInstalled = FALSE;
  }

  return EFI_SUCCESS;
}
