/** @file
  UEFI base types: status codes, GUIDs, handles, events and task priority levels.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Base.h>

/* Gives the base library's types and status codes their EFI_ names, so a status passes between
   library code and firmware services with no conversion. EFI_HANDLE and EFI_EVENT are both plain
   VOID pointers, so the compiler can't catch one passed in place of the other. */
typedef GUID           EFI_GUID;
typedef RETURN_STATUS  EFI_STATUS;
typedef VOID           *EFI_HANDLE;
typedef VOID           *EFI_EVENT;
typedef UINTN          EFI_TPL;
typedef UINT64         EFI_PHYSICAL_ADDRESS;

/* Takes an EFI_STATUS as it is, since that is RETURN_STATUS under another name and the codes below
   are its values. */
#define EFI_ERROR(A)  RETURN_ERROR (A)

#define EFI_SUCCESS               RETURN_SUCCESS
#define EFI_LOAD_ERROR            RETURN_LOAD_ERROR
#define EFI_INVALID_PARAMETER     RETURN_INVALID_PARAMETER
#define EFI_UNSUPPORTED           RETURN_UNSUPPORTED
#define EFI_BAD_BUFFER_SIZE       RETURN_BAD_BUFFER_SIZE
#define EFI_BUFFER_TOO_SMALL      RETURN_BUFFER_TOO_SMALL
#define EFI_NOT_READY             RETURN_NOT_READY
#define EFI_DEVICE_ERROR          RETURN_DEVICE_ERROR
#define EFI_WRITE_PROTECTED       RETURN_WRITE_PROTECTED
#define EFI_OUT_OF_RESOURCES      RETURN_OUT_OF_RESOURCES
#define EFI_NOT_FOUND             RETURN_NOT_FOUND
#define EFI_ACCESS_DENIED         RETURN_ACCESS_DENIED
#define EFI_ALREADY_STARTED       RETURN_ALREADY_STARTED
#define EFI_ABORTED               RETURN_ABORTED
#define EFI_INCOMPATIBLE_VERSION  RETURN_INCOMPATIBLE_VERSION
