/** @file
  A sample platform information provider: installs PLATFORM_INFO_PROTOCOL
  with a product name and SKU, as a platform's board module would.

  A real board module reads both from its hardware or its manufacturing data.
  This sample takes them from one of two places, by where it was loaded from:

  - dispatched from a firmware volume (listed in the platform's .fdf), which
    has no file system, from the platform's build-time settings
    PcdPlatformInfoSampleProductName (L"...") and PcdPlatformInfoSampleSkuId;
  - loaded from a file system (the Shell's "load"), from a settings file,
    \PlatformInfoSample.txt, in the root of that volume:

      ProductName=Ondrix shelf K21 A
      SkuId=2

  A missing or malformed setting is traced at DEBUG_ERROR and the entry fails:
  the sample installs nothing rather than an identity nobody chose. As a
  boot-service driver it stays resident after its entry returns, and so does
  the protocol.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseLib.h>
#include <Library/BaseMemoryLib.h>
#include <Library/DebugLib.h>
#include <Library/PcdLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/LoadedImage.h>
#include <Protocol/SimpleFileSystem.h>
#include <Protocol/ZelkPlatformInfo.h>
}

//
// u"" literals are char16_t in C++, while CHAR16 is a 16-bit integer type.
//
#define SAMPLE_UTF16(Literal)  ((CONST CHAR16 *)(u"" Literal))

//
// The SKU of a platform that reports none: the build-time setting's "not set".
//
#define SKU_ID_NOT_SET  0xFFFF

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

  @retval TRUE   The product name is the value.
  @retval FALSE  The value is empty or longer than a product name can be;
                 nothing changed.
**/
STATIC
BOOLEAN
SetProductName (
  IN CONST CHAR8  *Text,
  IN UINTN        Length
  )
{
  UINTN  Index;

  if ((Length == 0) || (Length > PRODUCT_NAME_LENGTH - 1)) {
    return FALSE;
  }

  for (Index = 0; Index < Length; Index++) {
    mProductName[Index] = (CHAR16)(UINT8)Text[Index];
  }

  mProductName[Index] = 0;
  return TRUE;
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
  Find the file system of the volume this driver was loaded from.

  @param[in]  ImageHandle  This driver's image handle.
  @param[out] FileSystem   Receives the volume's file system.

  @retval TRUE   The driver was loaded from a file system.
  @retval FALSE  It was not: it was dispatched from a firmware volume.
**/
STATIC
BOOLEAN
FindLoadVolume (
  IN  EFI_HANDLE                       ImageHandle,
  OUT EFI_SIMPLE_FILE_SYSTEM_PROTOCOL  **FileSystem
  )
{
  EFI_LOADED_IMAGE_PROTOCOL  *LoadedImage;

  if (EFI_ERROR (gBS->HandleProtocol (ImageHandle, &gEfiLoadedImageProtocolGuid, (VOID **)&LoadedImage))) {
    return FALSE;
  }

  return !EFI_ERROR (gBS->HandleProtocol (LoadedImage->DeviceHandle, &gEfiSimpleFileSystemProtocolGuid, (VOID **)FileSystem));
}

/**
  Read the whole settings file from the root of a volume.

  @param[in]  FileSystem  The volume's file system.
  @param[out] Text        Receives the file's text, NUL-terminated.
  @param[in]  TextSize    The size of Text in bytes.

  @retval EFI_SUCCESS            Text holds the file.
  @retval EFI_BUFFER_TOO_SMALL   The file does not fit into Text.
  @retval Others                 The volume or the file could not be read.
**/
STATIC
EFI_STATUS
ReadSettingsText (
  IN  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL  *FileSystem,
  OUT CHAR8                            *Text,
  IN  UINTN                            TextSize
  )
{
  EFI_STATUS         Status;
  EFI_FILE_PROTOCOL  *Root;
  EFI_FILE_PROTOCOL  *File;
  UINTN              Size;

  Status = FileSystem->OpenVolume (FileSystem, &Root);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  Status = Root->Open (Root, &File, (CHAR16 *)SETTINGS_FILE_NAME, EFI_FILE_MODE_READ, 0);
  Root->Close (Root);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  //
  // Ask for one byte more than fits with the terminator, to notice a longer file.
  //
  Size   = TextSize;
  Status = File->Read (File, &Size, Text);
  File->Close (File);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  if (Size >= TextSize) {
    return EFI_BUFFER_TOO_SMALL;
  }

  Text[Size] = '\0';
  return EFI_SUCCESS;
}

/**
  Take the board's identity from the settings file on the volume this driver
  was loaded from: "ProductName=..." and "SkuId=..." lines, ASCII, both
  required.

  @param[in] FileSystem  The volume's file system.

  @retval EFI_SUCCESS            mPlatformInfo holds what the file says.
  @retval EFI_NOT_FOUND          The file, or one of its settings, is missing.
  @retval EFI_INVALID_PARAMETER  The file is malformed or too long.
**/
STATIC
EFI_STATUS
ReadSettingsFile (
  IN EFI_SIMPLE_FILE_SYSTEM_PROTOCOL  *FileSystem
  )
{
  EFI_STATUS   Status;
  CHAR8        Text[SETTINGS_FILE_LENGTH];
  UINTN        Size;
  UINTN        Start;
  UINTN        End;
  CONST CHAR8  *Value;
  UINT16       SkuId;
  BOOLEAN      HasProductName;
  BOOLEAN      HasSkuId;

  Status = ReadSettingsText (FileSystem, Text, sizeof (Text));
  if (Status == EFI_BUFFER_TOO_SMALL) {
    DEBUG ((DEBUG_ERROR, "PlatformInfoSample: %s is longer than %d bytes\n", SETTINGS_FILE_NAME, (INT32)(sizeof (Text) - 1)));
    return EFI_INVALID_PARAMETER;
  }

  if (EFI_ERROR (Status)) {
    DEBUG ((DEBUG_ERROR, "PlatformInfoSample: cannot read %s on the volume it was loaded from: %r\n", SETTINGS_FILE_NAME, Status));
    return EFI_NOT_FOUND;
  }

  HasProductName = FALSE;
  HasSkuId       = FALSE;
  Size           = AsciiStrLen (Text);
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

    if (MatchKey (&Text[Start], "ProductName=", &Value) && SetProductName (Value, AsciiStrLen (Value))) {
      HasProductName = TRUE;
    } else if (MatchKey (&Text[Start], "SkuId=", &Value) && ParseSkuId (Value, AsciiStrLen (Value), &SkuId)) {
      mPlatformInfo.SkuId = SkuId;
      HasSkuId            = TRUE;
    } else {
      DEBUG ((DEBUG_ERROR, "PlatformInfoSample: %s: cannot read \"%a\"\n", SETTINGS_FILE_NAME, &Text[Start]));
      return EFI_INVALID_PARAMETER;
    }
  }

  if (!HasProductName || !HasSkuId) {
    DEBUG ((DEBUG_ERROR, "PlatformInfoSample: %s sets no %a\n", SETTINGS_FILE_NAME, HasProductName ? "SkuId" : "ProductName"));
    return EFI_NOT_FOUND;
  }

  return EFI_SUCCESS;
}

/**
  Take the board's identity from the platform's build-time settings.

  @retval EFI_SUCCESS            mPlatformInfo holds the settings.
  @retval EFI_NOT_FOUND          A setting keeps the package's "not set" default.
  @retval EFI_INVALID_PARAMETER  The product name is not a UTF-16 string of 1
                                 to PRODUCT_NAME_LENGTH - 1 characters.
**/
STATIC
EFI_STATUS
ReadBuildSettings (
  VOID
  )
{
  CONST CHAR16  *ProductName;
  UINTN         Size;
  UINTN         Length;
  BOOLEAN       IsUtf16;

  ProductName = (CONST CHAR16 *)FixedPcdGetPtr (PcdPlatformInfoSampleProductName);
  Size        = FixedPcdGetSize (PcdPlatformInfoSampleProductName);

  //
  // An ASCII value ("...") in the .dsc gives bytes, not necessarily aligned
  // for CHAR16, that end in no UTF-16 NUL.
  //
  IsUtf16 = (Size >= sizeof (CHAR16)) && ((Size % sizeof (CHAR16)) == 0) && (((UINTN)ProductName % sizeof (CHAR16)) == 0);
  Length  = IsUtf16 ? StrnLenS (ProductName, Size / sizeof (CHAR16)) : 0;
  if (!IsUtf16 || (Length == Size / sizeof (CHAR16)) || (Length > PRODUCT_NAME_LENGTH - 1)) {
    DEBUG ((
      DEBUG_ERROR,
      "PlatformInfoSample: PcdPlatformInfoSampleProductName is not a UTF-16 string of 1 to %d characters (L\"...\")\n",
      (INT32)(PRODUCT_NAME_LENGTH - 1)
      ));
    return EFI_INVALID_PARAMETER;
  }

  if (Length == 0) {
    DEBUG ((DEBUG_ERROR, "PlatformInfoSample: PcdPlatformInfoSampleProductName is not set in the platform's .dsc\n"));
    return EFI_NOT_FOUND;
  }

  if (FixedPcdGet16 (PcdPlatformInfoSampleSkuId) == SKU_ID_NOT_SET) {
    DEBUG ((DEBUG_ERROR, "PlatformInfoSample: PcdPlatformInfoSampleSkuId is not set in the platform's .dsc\n"));
    return EFI_NOT_FOUND;
  }

  CopyMem (mProductName, ProductName, (Length + 1) * sizeof (CHAR16));
  mPlatformInfo.SkuId = FixedPcdGet16 (PcdPlatformInfoSampleSkuId);
  return EFI_SUCCESS;
}

/**
  Install the platform information protocol with the product name and SKU.

  @param[in] ImageHandle  This driver's image handle.
  @param[in] SystemTable  The UEFI system table.

  @retval EFI_SUCCESS            The protocol is installed; the driver stays resident.
  @retval EFI_NOT_FOUND          A setting is missing; nothing is installed.
  @retval EFI_INVALID_PARAMETER  A setting is malformed; nothing is installed.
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
  EFI_STATUS                       Status;
  EFI_HANDLE                       Handle;
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL  *FileSystem;
  BOOLEAN                          FromFileSystem;

  (VOID)SystemTable;

  mPlatformInfo.ProductName = mProductName;

  FromFileSystem = FindLoadVolume (ImageHandle, &FileSystem);
  Status         = FromFileSystem ? ReadSettingsFile (FileSystem) : ReadBuildSettings ();
  if (EFI_ERROR (Status)) {
    DEBUG ((DEBUG_ERROR, "PlatformInfoSample: no platform information installed: %r\n", Status));
    return Status;
  }

  DEBUG ((
    DEBUG_INFO,
    "PlatformInfoSample: identity from %s\n",
    FromFileSystem ? SETTINGS_FILE_NAME : SAMPLE_UTF16 ("the build-time settings (PcdPlatformInfoSampleProductName, PcdPlatformInfoSampleSkuId)")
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
