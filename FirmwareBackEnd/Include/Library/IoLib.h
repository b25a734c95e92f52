/** @file
  Port I/O of x64 firmware: byte reads and writes of the processor's I/O space.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Base.h>

/**
  Read a byte from an I/O port.

  @param[in] Port  The I/O port.

  @return The byte read.
**/
UINT8
EFIAPI
IoRead8 (
  IN UINTN  Port
  );

/**
  Write a byte to an I/O port.

  @param[in] Port   The I/O port.
  @param[in] Value  The byte to write.

  @return Value.
**/
UINT8
EFIAPI
IoWrite8 (
  IN UINTN  Port,
  IN UINT8  Value
  );
