/** @file
  The shell parameters protocol: the UEFI Shell installs it on the image handle
  of a command it starts, with the command line split into arguments.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

#define EFI_SHELL_PARAMETERS_PROTOCOL_GUID \
  { 0x752f3136, 0x4e16, 0x4fdc, { 0xa2, 0x2a, 0xe5, 0xf4, 0x68, 0x12, 0xf4, 0xca } }

typedef VOID *SHELL_FILE_HANDLE;

typedef struct {
  ///
  /// The arguments, Argv[0] being the command itself; quotes already removed.
  ///
  CHAR16               **Argv;
  ///
  /// Number of entries in Argv.
  ///
  UINTN                Argc;
  ///
  /// The command's standard input, output and error.
  ///
  SHELL_FILE_HANDLE    StdIn;
  SHELL_FILE_HANDLE    StdOut;
  SHELL_FILE_HANDLE    StdErr;
} EFI_SHELL_PARAMETERS_PROTOCOL;

STATIC_ASSERT (OFFSET_OF (EFI_SHELL_PARAMETERS_PROTOCOL, Argc) == 8, "Argc follows Argv");
STATIC_ASSERT (sizeof (EFI_SHELL_PARAMETERS_PROTOCOL) == 40, "EFI_SHELL_PARAMETERS_PROTOCOL is 40 bytes");

extern EFI_GUID  gEfiShellParametersProtocolGuid;
