/** @file
  The platform's debug serial port: the legacy COM1 16550 UART at 0x3F8.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Base.h>

/**
  Program the UART: 115200 baud, 8 data bits, no parity, 1 stop bit, FIFOs on.

  @retval RETURN_SUCCESS  The UART is ready to send.
**/
RETURN_STATUS
EFIAPI
SerialPortInitialize (
  VOID
  );

/**
  Send bytes, waiting before each one until the transmitter takes it.

  @param[in] Buffer          The bytes to send.
  @param[in] NumberOfBytes   How many.

  @return The number of bytes sent: NumberOfBytes, or 0 when Buffer is NULL.
**/
UINTN
EFIAPI
SerialPortWrite (
  IN CONST UINT8  *Buffer,
  IN UINTN        NumberOfBytes
  );
