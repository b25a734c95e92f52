/** @file
  Formatted output to the firmware's console.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

/**
  Format a UTF-16 message and write it to the console (gST->ConOut).

  The message is cut at 255 characters; a "\n" in Format is written as
  "\r\n".

  @param[in] Format  UTF-16 format in the print library's conventions.
  @param[in] ...     Arguments of the format.

  @return The number of characters written.
**/
UINTN
EFIAPI
Print (
  IN CONST CHAR16  *Format,
  ...
  );
