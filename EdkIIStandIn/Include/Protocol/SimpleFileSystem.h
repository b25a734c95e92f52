/** @file
  The simple file system protocol and the file protocol: open a volume and
  read its files.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi.h>

#define EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID \
  { 0x964e5b22, 0x6459, 0x11d2, { 0x8e, 0x39, 0x00, 0xa0, 0xc9, 0x69, 0x72, 0x3b } }

#define EFI_FILE_MODE_READ  0x0000000000000001ULL

typedef struct _EFI_SIMPLE_FILE_SYSTEM_PROTOCOL EFI_SIMPLE_FILE_SYSTEM_PROTOCOL;
typedef struct _EFI_FILE_PROTOCOL EFI_FILE_PROTOCOL;

/**
  Open the root directory of the volume.

  @param[in]  This  This protocol.
  @param[out] Root  Receives the root directory.

  @retval EFI_SUCCESS  The volume is open.
  @retval Others       The volume could not be opened.
**/
typedef
EFI_STATUS
(EFIAPI *EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_OPEN_VOLUME)(
  IN  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL  *This,
  OUT EFI_FILE_PROTOCOL                **Root
  );

struct _EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  ///
  /// Revision of the protocol.
  ///
  UINT64                                         Revision;
  ///
  /// Opens the root directory.
  ///
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_OPEN_VOLUME    OpenVolume;
};

/**
  Open a file relative to this directory.

  @param[in]  This        A directory.
  @param[out] NewHandle   Receives the opened file.
  @param[in]  FileName    Path of the file, '\' separated.
  @param[in]  OpenMode    EFI_FILE_MODE_READ for reading.
  @param[in]  Attributes  Attributes of a created file; 0 otherwise.

  @retval EFI_SUCCESS    The file is open.
  @retval EFI_NOT_FOUND  There is no such file.
  @retval Others         The file could not be opened.
**/
typedef
EFI_STATUS
(EFIAPI *EFI_FILE_OPEN)(
  IN  EFI_FILE_PROTOCOL  *This,
  OUT EFI_FILE_PROTOCOL  **NewHandle,
  IN  CHAR16             *FileName,
  IN  UINT64             OpenMode,
  IN  UINT64             Attributes
  );

/**
  Close a file.

  @param[in] This  The file.

  @retval EFI_SUCCESS  The file is closed.
**/
typedef
EFI_STATUS
(EFIAPI *EFI_FILE_CLOSE)(
  IN EFI_FILE_PROTOCOL  *This
  );

/**
  Read from the file's current position.

  @param[in]      This        The file.
  @param[in, out] BufferSize  Size of Buffer; receives the number of bytes read.
  @param[out]     Buffer      Receives the bytes.

  @retval EFI_SUCCESS  *BufferSize bytes were read; 0 at the end of the file.
  @retval Others       The file could not be read.
**/
typedef
EFI_STATUS
(EFIAPI *EFI_FILE_READ)(
  IN     EFI_FILE_PROTOCOL  *This,
  IN OUT UINTN              *BufferSize,
  OUT    VOID               *Buffer
  );

/**
  Return the file's current position.

  @param[in]  This      The file.
  @param[out] Position  Receives the byte offset.

  @retval EFI_SUCCESS  *Position is the offset.
**/
typedef
EFI_STATUS
(EFIAPI *EFI_FILE_GET_POSITION)(
  IN  EFI_FILE_PROTOCOL  *This,
  OUT UINT64             *Position
  );

/**
  Move the file's current position; MAX_UINT64 moves to its end.

  @param[in] This      The file.
  @param[in] Position  The byte offset.

  @retval EFI_SUCCESS  The position moved.
**/
typedef
EFI_STATUS
(EFIAPI *EFI_FILE_SET_POSITION)(
  IN EFI_FILE_PROTOCOL  *This,
  IN UINT64             Position
  );

struct _EFI_FILE_PROTOCOL {
  UINT64                   Revision;
  EFI_FILE_OPEN            Open;
  EFI_FILE_CLOSE           Close;
  VOID                     *Delete;
  EFI_FILE_READ            Read;
  VOID                     *Write;
  EFI_FILE_GET_POSITION    GetPosition;
  EFI_FILE_SET_POSITION    SetPosition;
  VOID                     *GetInfo;
  VOID                     *SetInfo;
  VOID                     *Flush;
};

STATIC_ASSERT (OFFSET_OF (EFI_FILE_PROTOCOL, Read) == 32, "Read is the fourth service");
STATIC_ASSERT (OFFSET_OF (EFI_FILE_PROTOCOL, SetPosition) == 56, "SetPosition is the seventh service");
STATIC_ASSERT (sizeof (EFI_SIMPLE_FILE_SYSTEM_PROTOCOL) == 16, "EFI_SIMPLE_FILE_SYSTEM_PROTOCOL is 16 bytes");

extern EFI_GUID  gEfiSimpleFileSystemProtocolGuid;
