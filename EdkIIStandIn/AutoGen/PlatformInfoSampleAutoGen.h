/** @file
  The generated header of the sample platform information provider, written
  by hand: what the EDK II build puts into the module's AutoGen.h for its
  build-time settings, force-included into each of its sources as the EDK II
  build does. The values are the package's defaults (the "not set" values):
  the module's builds here set none, and the demo loads it from a file
  system, where it reads its settings file instead.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#include <AutoGen.h>

//
// PcdPlatformInfoSampleProductName: VOID*, L"" (1 CHAR16, 2 bytes).
//
#define _PCD_TOKEN_PcdPlatformInfoSampleProductName  0U
#define _PCD_VALUE_PcdPlatformInfoSampleProductName  _gPcd_FixedAtBuild_PcdPlatformInfoSampleProductName
extern const UINT16  _gPcd_FixedAtBuild_PcdPlatformInfoSampleProductName[1];
#define _PCD_GET_MODE_PTR_PcdPlatformInfoSampleProductName  _gPcd_FixedAtBuild_PcdPlatformInfoSampleProductName
#define _PCD_SIZE_PcdPlatformInfoSampleProductName          2
#define _PCD_GET_MODE_SIZE_PcdPlatformInfoSampleProductName  _PCD_SIZE_PcdPlatformInfoSampleProductName

//
// PcdPlatformInfoSampleSkuId: UINT16, 0xFFFF.
//
#define _PCD_TOKEN_PcdPlatformInfoSampleSkuId  0U
#define _PCD_SIZE_PcdPlatformInfoSampleSkuId   2
#define _PCD_GET_MODE_SIZE_PcdPlatformInfoSampleSkuId  _PCD_SIZE_PcdPlatformInfoSampleSkuId
#define _PCD_VALUE_PcdPlatformInfoSampleSkuId  0xFFFFU
extern const UINT16  _gPcd_FixedAtBuild_PcdPlatformInfoSampleSkuId;
#define _PCD_GET_MODE_16_PcdPlatformInfoSampleSkuId  _gPcd_FixedAtBuild_PcdPlatformInfoSampleSkuId

#ifdef __cplusplus
}
#endif
