/** @file
  The default built-in table hook: the platform links no table into the driver,
  so the driver waits for a provider and the publish event group.
**/

extern "C" {
#include <Uefi.h>
#include <Library/BuiltInPlatformDefaultTableLib.h>
}

EFI_STATUS
EFIAPI
GetBuiltInPlatformDefaultTable (
  OUT CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  **Table
  )
{
  *Table = nullptr;
  return EFI_NOT_FOUND;
}
