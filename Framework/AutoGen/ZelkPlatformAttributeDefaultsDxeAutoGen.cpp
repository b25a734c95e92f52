/** @file
  The driver module's generated part, written by hand: its name for trace
  reports, its library constructor and destructor lists and its entry point.
**/

extern "C" {
#include <AutoGen.h>
#include <LibraryConstructors.h>
#include "../../Feature/ZelkPlatformAttributeDefaults/ZelkPlatformAttributeDefaultsDxe.h"
}

CONST CHAR8  *gEfiCallerBaseName = "ZelkPlatformAttributeDefaultsDxe";

VOID
EFIAPI
ProcessLibraryConstructorList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  UefiBootServicesTableLibConstructor (ImageHandle, SystemTable);
  DebugLibConstructor (ImageHandle, SystemTable);
}

VOID
EFIAPI
ProcessLibraryDestructorList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  DebugLibDestructor (ImageHandle, SystemTable);
}

EFI_STATUS
EFIAPI
ProcessModuleEntryPointList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  return ZelkPlatformAttributeDefaultsEntryPoint (ImageHandle, SystemTable);
}
