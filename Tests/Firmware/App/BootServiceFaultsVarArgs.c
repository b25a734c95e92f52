/** @file
  The variable-argument side of the boot-service wrappers: the
  InstallMultipleProtocolInterfaces wrapper takes its GUID/interface pairs off
  the argument list and hands them to BootServiceFaults.cpp.

  C, not C++: MdePkg's VA_START for the MSVC ABI on AArch64 (CLANGPDB) passes
  the address of the last named parameter where clang's C++ front end takes
  no such pointer.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include <Uefi.h>
#include "ZelkFirmwareTestApp.h"

/**
  Take the GUID/interface pairs off the argument list and hand them, with the
  caller's return address, to InstallForwardedPairs.

  @param[in, out] Handle  As InstallMultipleProtocolInterfaces.
  @param[in]      ...     NULL-terminated GUID/interface pairs.

  @retval EFI_UNSUPPORTED  More than MAX_FORWARDED_PAIRS pairs.
  @return What InstallForwardedPairs returns.
**/
EFI_STATUS
EFIAPI
WrappedInstallMultipleProtocolInterfaces (
  IN OUT EFI_HANDLE  *Handle,
  ...
  )
{
  VA_LIST   Marker;
  EFI_GUID  *Protocols[MAX_FORWARDED_PAIRS];
  VOID      *Interfaces[MAX_FORWARDED_PAIRS];
  UINTN     PairCount;
  EFI_GUID  *Protocol;

  PairCount = 0;
  VA_START (Marker, Handle);
  for (Protocol = VA_ARG (Marker, EFI_GUID *); Protocol != NULL; Protocol = VA_ARG (Marker, EFI_GUID *)) {
    if (PairCount == MAX_FORWARDED_PAIRS) {
      VA_END (Marker);
      return EFI_UNSUPPORTED;
    }

    Protocols[PairCount]  = Protocol;
    Interfaces[PairCount] = VA_ARG (Marker, VOID *);
    PairCount++;
  }

  VA_END (Marker);

  return InstallForwardedPairs (Handle, Protocols, Interfaces, PairCount, __builtin_return_address (0));
}
