/** @file
  A sample platform information provider: installs PLATFORM_INFO_PROTOCOL
  with a product name and SKU, as a platform's board module would.

  A real board module reads both from its hardware or its manufacturing data.
  This sample reads them from a settings file, \PlatformInfoSample.txt, on the
  volume it was loaded from:

    ProductName=Ondrix shelf K21 A
    SkuId=2

  and uses built-in defaults when there is none. As a boot-service driver it
  stays resident after its entry returns, and so does the protocol.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/DebugLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/LoadedImage.h>
#include <Protocol/SimpleFileSystem.h>
#include <Protocol/ZelkPlatformInfo.h>
}

//
// u"" literals are char16_t in C++, while CHAR16 is a 16-bit integer type.
//
#define SAMPLE_UTF16(Literal)  ((CONST CHAR16 *)(u"" Literal))

#define SAMPLE_DEFAULT_PRODUCT_NAME  "Ondrix shelf K21 A"
#define SAMPLE_DEFAULT_SKU_ID        2

#define PLATFORM_INFO_SAMPLE_REVISION  0x100

//
// Characters of the product name, terminator included.
//
#define PRODUCT_NAME_LENGTH  64

//
// The board's identity, in the root of the volume this driver was loaded from.
//
#define SETTINGS_FILE_NAME    SAMPLE_UTF16 ("\\PlatformInfoSample.txt")
#define SETTINGS_FILE_LENGTH  256

STATIC CHAR16         mProductName[PRODUCT_NAME_LENGTH];
STATIC PLATFORM_INFO  mPlatformInfo;

/**
  GetPlatformInfo: hand out the platform's one information record.

  @param[out] PlatformInfo  Receives the record, owned by this driver.

  @retval EFI_SUCCESS  Always.
**/
STATIC
EFI_STATUS
EFIAPI
SampleGetPlatformInfo (
  OUT PLATFORM_INFO  **PlatformInfo
  )
{
  *PlatformInfo = &mPlatformInfo;
  return EFI_SUCCESS;
}

STATIC PLATFORM_INFO_PROTOCOL  mPlatformInfoProtocol = {
  PLATFORM_INFO_SAMPLE_REVISION,
  SampleGetPlatformInfo
};

/**
  Copy an ASCII value into the product name, widening it to UTF-16.

  @param[in] Text    The value.
  @param[in] Length  Its length in characters.
**/
STATIC
VOID
SetProductName (
  IN CONST CHAR8  *Text,
  IN UINTN        Length
  )
{
  UINTN  Index;

  for (Index = 0; (Index < Length) && (Index < PRODUCT_NAME_LENGTH - 1); Index++) {
    mProductName[Index] = (CHAR16)(UINT8)Text[Index];
  }

  mProductName[Index] = 0;
}

/**
  Read a SKU number, decimal or hexadecimal after "0x", from an ASCII value.

  @param[in]  Text    The value.
  @param[in]  Length  Its length in characters.
  @param[out] SkuId   Receives the number.

  @retval TRUE   The value is a number from 0 to 0xFFFF.
  @retval FALSE  It is not.
**/
STATIC
BOOLEAN
ParseSkuId (
  IN  CONST CHAR8  *Text,
  IN  UINTN        Length,
  OUT UINT16       *SkuId
  )
{
  UINTN  Base;
  UINTN  Value;
  UINTN  Digit;
  CHAR8  Character;

  Base = 10;
  if ((Length > 2) && (Text[0] == '0') && ((Text[1] == 'x') || (Text[1] == 'X'))) {
    Base    = 16;
    Text   += 2;
    Length -= 2;
  }

  if (Length == 0) {
    return FALSE;
  }

  for (Value = 0; Length > 0; Text++, Length--) {
    Character = *Text;
    if ((Character >= '0') && (Character <= '9')) {
      Digit = (UINTN)(Character - '0');
    } else if ((Base == 16) && (Character >= 'a') && (Character <= 'f')) {
      Digit = (UINTN)(Character - 'a' + 10);
    } else if ((Base == 16) && (Character >= 'A') && (Character <= 'F')) {
      Digit = (UINTN)(Character - 'A' + 10);
    } else {
      return FALSE;
    }

    Value = Value * Base + Digit;
    if (Value > 0xFFFF) {
      return FALSE;
    }
  }

  *SkuId = (UINT16)Value;
  return TRUE;
}

/**
  Tell whether a line starts with a key, and find the value after it.

  @param[in]  Line   The line.
  @param[in]  Key    The key, with its '='.
  @param[out] Value  Receives the start of the value.

  @retval TRUE   The line is Key=Value.
  @retval FALSE  It is not.
**/
STATIC
BOOLEAN
MatchKey (
  IN  CONST CHAR8  *Line,
  IN  CONST CHAR8  *Key,
  OUT CONST CHAR8  **Value
  )
{
  for ( ; *Key != '\0'; Key++, Line++) {
    if (*Line != *Key) {
      return FALSE;
    }
  }

  *Value = Line;
  return TRUE;
}

/**
  Read the board's identity from the settings file on the volume this driver
  was loaded from: "ProductName=..." and "SkuId=..." lines, ASCII.

  @param[in] ImageHandle  This driver's image handle.

  @retval EFI_SUCCESS            mPlatformInfo holds what the file says.
  @retval EFI_NOT_FOUND          There is no settings file; nothing changed.
  @retval EFI_INVALID_PARAMETER  A line of the file is malformed.
**/
STATIC
EFI_STATUS
ReadSettingsFile (
  IN EFI_HANDLE  ImageHandle
  )
{
  EFI_STATUS                       Status;
  EFI_LOADED_IMAGE_PROTOCOL        *LoadedImage;
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL  *FileSystem;
  EFI_FILE_PROTOCOL                *Root;
  EFI_FILE_PROTOCOL                *File;
  CHAR8                            Text[SETTINGS_FILE_LENGTH];
  UINTN                            Size;
  UINTN                            Start;
  UINTN                            End;
  CONST CHAR8                      *Value;
  UINT16                           SkuId;

  Status = gBS->HandleProtocol (ImageHandle, &gEfiLoadedImageProtocolGuid, (VOID **)&LoadedImage);
  if (EFI_ERROR (Status)) {
    return EFI_NOT_FOUND;
  }

  Status = gBS->HandleProtocol (LoadedImage->DeviceHandle, &gEfiSimpleFileSystemProtocolGuid, (VOID **)&FileSystem);
  if (EFI_ERROR (Status) || EFI_ERROR (FileSystem->OpenVolume (FileSystem, &Root))) {
    return EFI_NOT_FOUND;
  }

  Status = Root->Open (Root, &File, (CHAR16 *)SETTINGS_FILE_NAME, EFI_FILE_MODE_READ, 0);
  Root->Close (Root);
  if (EFI_ERROR (Status)) {
    return EFI_NOT_FOUND;
  }

  Size   = sizeof (Text) - 1;
  Status = File->Read (File, &Size, Text);
  File->Close (File);
  if (EFI_ERROR (Status)) {
    return EFI_NOT_FOUND;
  }

  Text[Size] = '\0';
  for (Start = 0; Start < Size; Start = End + 1) {
    for (End = Start; (End < Size) && (Text[End] != '\n'); End++) {
    }

    //
    // A line may end in "\r\n"; blank lines are allowed.
    //
    Text[End] = '\0';
    if ((End > Start) && (Text[End - 1] == '\r')) {
      Text[End - 1] = '\0';
    }

    if (Text[Start] == '\0') {
      continue;
    }

    if (MatchKey (&Text[Start], "ProductName=", &Value)) {
      SetProductName (Value, AsciiStrLen (Value));
    } else if (MatchKey (&Text[Start], "SkuId=", &Value) && ParseSkuId (Value, AsciiStrLen (Value), &SkuId)) {
      mPlatformInfo.SkuId = SkuId;
    } else {
      DEBUG ((DEBUG_ERROR, "PlatformInfoSample: %s: cannot read \"%a\"\n", SETTINGS_FILE_NAME, &Text[Start]));
      return EFI_INVALID_PARAMETER;
    }
  }

  return EFI_SUCCESS;
}

/**
  Install the platform information protocol with the product name and SKU.

  @param[in] ImageHandle  This driver's image handle.
  @param[in] SystemTable  The UEFI system table.

  @retval EFI_SUCCESS            The protocol is installed; the driver stays resident.
  @retval EFI_INVALID_PARAMETER  The settings file is malformed.
  @retval Others                 The protocol could not be installed.
**/
extern "C"
EFI_STATUS
EFIAPI
PlatformInfoSampleEntryPoint (
  IN EFI_HANDLE        ImageHandle,
  IN EFI_SYSTEM_TABLE  *SystemTable
  )
{
  EFI_STATUS  Status;
  EFI_HANDLE  Handle;

  (VOID)SystemTable;

  SetProductName (SAMPLE_DEFAULT_PRODUCT_NAME, sizeof (SAMPLE_DEFAULT_PRODUCT_NAME) - 1);
  mPlatformInfo.ProductName = mProductName;
  mPlatformInfo.SkuId       = SAMPLE_DEFAULT_SKU_ID;

  Status = ReadSettingsFile (ImageHandle);
  if (Status == EFI_INVALID_PARAMETER) {
    return Status;
  }

  DEBUG ((
    DEBUG_INFO,
    "PlatformInfoSample: %a %s\n",
    (Status == EFI_NOT_FOUND) ? "built-in defaults, no" : "identity from",
    SETTINGS_FILE_NAME
    ));

  Handle = NULL;
  Status = gBS->InstallMultipleProtocolInterfaces (&Handle, &gZelkPlatformInfoProtocolGuid, &mPlatformInfoProtocol, NULL);
  DEBUG ((
    DEBUG_INFO,
    "PlatformInfoSample: product \"%s\", SKU 0x%x: %r\n",
    mPlatformInfo.ProductName,
    mPlatformInfo.SkuId,
    Status
    ));
  return Status;
}
