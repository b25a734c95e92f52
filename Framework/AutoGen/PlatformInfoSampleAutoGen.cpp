/** @file
  The generated part of the sample platform information provider, written by hand: its name
  for trace reports, its library constructor and destructor lists and its
  entry point.
**/

extern "C" {
#include <AutoGen.h>
#include <LibraryConstructors.h>
}

EFI_STATUS
EFIAPI
PlatformInfoSampleEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  );

CONST CHAR8  *gEfiCallerBaseName = "PlatformInfoSample";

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
  return PlatformInfoSampleEntryPoint (ImageHandle, SystemTable);
}
