/** @file
  The built-in product override: the products on which "CECriticalSEL"
  defaults to "Enabled", whatever the registered table says.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "ZelkPlatformAttributeDefaultsDxe.h"

//
// Product names are compared over at most 32 characters, and every listed
// name is shorter: no listed name is cut, and a platform name that only starts
// with a listed one does not match. In a release build BaseLib's StrnCmp reads
// no more of the platform's name than those 32 characters. Where assertion
// checks are on (DEBUG), StrnCmp first asserts on StrSize () of both names,
// which reads the platform's name to its NUL, and asserts that it starts at an
// even address and is shorter than PcdMaximumUnicodeStringLength, for every
// list entry compared; the verbose trace prints the whole name as well. So the
// platform information protocol must hand the name over NUL-terminated and
// aligned, as UEFI strings are.
//
#define PRODUCT_NAME_MAX_LENGTH  32

///
/// Products on which "CECriticalSEL" defaults to "Enabled", ended by an empty name.
///
CONST CHAR16 *CONST  mProductOverrideList[] = {
  ZELK_UTF16 ("Ondrix cabinet K21 A"),
  ZELK_UTF16 ("Ondrix cabinet K21 B"),
  ZELK_UTF16 ("Ondrix cabinet K21 D"),
  ZELK_UTF16 ("Ondrix cabinet K21 E"),
  ZELK_UTF16 ("Ondrix cabinet K21 F"),
  ZELK_UTF16 ("Ondrix cabinet K34 A"),
  ZELK_UTF16 ("Ondrix cabinet K34 B"),
  ZELK_UTF16 ("Ondrix cabinet K34 F"),
  ZELK_UTF16 ("Ondrix shelf K21 A"),
  ZELK_UTF16 ("Ondrix shelf K21 B"),
  ZELK_UTF16 ("Ondrix shelf K21 D"),
  ZELK_UTF16 ("Ondrix shelf K21 F"),
  ZELK_UTF16 ("Ondrix shelf K21 FXN"),
  ZELK_UTF16 ("Ondrix shelf K34 A"),
  ZELK_UTF16 ("Ondrix shelf K34 B"),
  ZELK_UTF16 ("Ondrix shelf K34 F"),
  ZELK_UTF16 ("Ondrix field unit K21 F"),
  ZELK_UTF16 ("Ondrix field unit K34 A"),
  ZELK_UTF16 ("Ondrix field unit K34 F"),
  ZELK_UTF16 ("")
};

/**
  Tell whether ProductName is on the override list.

  @param[in] ProductName  Product name of the running system.

  @retval TRUE   The product is listed.
  @retval FALSE  The product is not listed.
**/
BOOLEAN
IsProductInDefaultOverrideList (
  IN CONST CHAR16  *ProductName
  )
{
  UINTN  Index;

  DEBUG ((DEBUG_VERBOSE, "%a():  ProductName is \"%s\".\n", __func__, ProductName));

  for (Index = 0; StrnLenS (mProductOverrideList[Index], PRODUCT_NAME_MAX_LENGTH) != 0; Index++) {
    if (StrnCmp (ProductName, mProductOverrideList[Index], PRODUCT_NAME_MAX_LENGTH) == 0) {
      DEBUG ((DEBUG_ERROR, "%a():  %s in Default Override List\n", __func__, mProductOverrideList[Index]));
      return TRUE;
    }
  }

  return FALSE;
}
