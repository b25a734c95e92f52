/** @file
  A built-in table hook for the firmware tests: links a small table into the
  driver, so that the driver publishes both protocols at entry.
**/

extern "C" {
#include <Uefi.h>
#include <Library/BuiltInPlatformDefaultTableLib.h>
}

#define BUILT_IN_UTF16(Literal)  ((CONST CHAR16 *)(u"" Literal))
#define BUILT_IN_STRING_VALUE(Literal)  (CONST VOID *)(u"" Literal), (UINT16)sizeof (u"" Literal)

//
// The test application's namespace A: 1B2E3F40-5A6B-4C7D-8E9F-A0B1C2D3E4F5.
//
STATIC CONST EFI_GUID  mBuiltInNamespace = {
  0x1b2e3f40, 0x5a6b, 0x4c7d, { 0x8e, 0x9f, 0xa0, 0xb1, 0xc2, 0xd3, 0xe4, 0xf5 }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mSku7Attributes[] = {
  { BUILT_IN_UTF16 ("BootMode"), BUILT_IN_STRING_VALUE ("BuiltInSeven") }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE  mAllSkuAttributes[] = {
  { BUILT_IN_UTF16 ("BootMode"), BUILT_IN_STRING_VALUE ("BuiltIn") },
  { BUILT_IN_UTF16 ("Turbo"),    BUILT_IN_STRING_VALUE ("BuiltInAuto") }
};

STATIC CONST PLATFORM_DEFAULT_SKU_TABLE  mSkuTables[] = {
  { SKU_MATCH_ONLY, 7, &mBuiltInNamespace, (UINT16)ARRAY_SIZE (mSku7Attributes),   mSku7Attributes },
  { SKU_MATCH_ALL,  0, &mBuiltInNamespace, (UINT16)ARRAY_SIZE (mAllSkuAttributes), mAllSkuAttributes }
};

STATIC CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  mBuiltInTable = {
  PLATFORM_DEFAULT_TABLE_VERSION,
  (UINT16)ARRAY_SIZE (mSkuTables),
  mSkuTables
};

EFI_STATUS
EFIAPI
GetBuiltInPlatformDefaultTable (
  OUT CONST PLATFORM_DEFAULT_ATTRIBUTE_TABLE  **Table
  )
{
  *Table = &mBuiltInTable;
  return EFI_SUCCESS;
}
