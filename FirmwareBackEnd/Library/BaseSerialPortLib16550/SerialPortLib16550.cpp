/** @file
  Polled output on the legacy COM1 16550 UART.

  Nothing here waits on an interrupt or a timer, so it works at any TPL and
  before any console driver has started.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Base.h>
#include <Library/IoLib.h>
#include <Library/SerialPortLib.h>
}

#define COM1_BASE  0x3F8

//
// Register offsets from the UART's base port.
//
#define R_UART_THR  0   // transmit holding (DLAB 0), divisor low byte (DLAB 1)
#define R_UART_DLM  1   // divisor high byte (DLAB 1)
#define R_UART_FCR  2   // FIFO control
#define R_UART_LCR  3   // line control
#define R_UART_LSR  5   // line status

#define B_UART_LCR_DLAB    0x80
#define B_UART_LCR_8N1     0x03
#define B_UART_FCR_FIFOS   0x07   // enable, clear receive and transmit FIFOs
#define B_UART_LSR_TXRDY   0x20   // transmit holding register empty

//
// 115200 baud from the UART's 1.8432 MHz clock (divided by 16).
//
#define UART_BAUD_DIVISOR  1

RETURN_STATUS
EFIAPI
SerialPortInitialize (
  VOID
  )
{
  IoWrite8 (COM1_BASE + R_UART_LCR, B_UART_LCR_DLAB);
  IoWrite8 (COM1_BASE + R_UART_THR, (UINT8)(UART_BAUD_DIVISOR & 0xFF));
  IoWrite8 (COM1_BASE + R_UART_DLM, (UINT8)(UART_BAUD_DIVISOR >> 8));
  IoWrite8 (COM1_BASE + R_UART_LCR, B_UART_LCR_8N1);
  IoWrite8 (COM1_BASE + R_UART_FCR, B_UART_FCR_FIFOS);
  return RETURN_SUCCESS;
}

UINTN
EFIAPI
SerialPortWrite (
  IN CONST UINT8  *Buffer,
  IN UINTN        NumberOfBytes
  )
{
  UINTN  Index;

  if (Buffer == NULL) {
    return 0;
  }

  for (Index = 0; Index < NumberOfBytes; Index++) {
    while ((IoRead8 (COM1_BASE + R_UART_LSR) & B_UART_LSR_TXRDY) == 0) {
    }

    IoWrite8 (COM1_BASE + R_UART_THR, Buffer[Index]);
  }

  return NumberOfBytes;
}
