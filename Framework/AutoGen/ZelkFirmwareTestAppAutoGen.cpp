/** @file
  The firmware test application's generated part, written by hand: its name,
  its library constructor and destructor lists and its entry point.
**/

extern "C" {
#include <AutoGen.h>
#include <LibraryConstructors.h>
}

EFI_STATUS
EFIAPI
ZelkFirmwareTestAppEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

CONST CHAR8  *gEfiCallerBaseName = "ZelkFirmwareTestApp";

VOID
EFIAPI
ProcessLibraryConstructorList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  UefiBootServicesTableLibConstructor (ImageHandle, SystemTable);
}

VOID
EFIAPI
ProcessLibraryDestructorList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  (VOID)ImageHandle;
  (VOID)SystemTable;
}

EFI_STATUS
EFIAPI
ProcessModuleEntryPointList (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  return ZelkFirmwareTestAppEntryPoint (ImageHandle, SystemTable);
}
