/** @file
  The generated part of the defaults query command, written by hand: its name
  for trace reports, its library constructor and destructor lists and its
  entry point.
**/

extern "C" {
#include <AutoGen.h>
#include <LibraryConstructors.h>
}

EFI_STATUS
EFIAPI
ZelkDefaultsQueryEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

CONST CHAR8  *gEfiCallerBaseName = "ZelkDefaultsQuery";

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
  return ZelkDefaultsQueryEntryPoint (ImageHandle, SystemTable);
}
