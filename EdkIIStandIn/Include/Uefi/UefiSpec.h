/** @file
  The UEFI system table, boot services and runtime services as x64 firmware
  lays them out, with the constants that go with them.

  Services that none of our modules calls keep their slot as an untyped pointer,
  so the table layout stays exact without declaring what nobody uses.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <Uefi/UefiBaseType.h>

// Describes the tables through which a module reaches firmware. Control goes from the SystemTable
// argument of the entry point to BootServices, RuntimeServices or ConOut, and from there through a
// function pointer at a fixed offset. The offset alone selects the service, so no field may be
// added, removed or moved, even one that is untyped. The static assertions check chosen offsets
// and sizes at compile time and hold only where pointers and UINTN take 8 bytes. Enum values cross
// the same boundary as bare numbers, so their order is fixed too.
typedef enum {
  EfiReservedMemoryType,
  EfiLoaderCode,
  EfiLoaderData,
  EfiBootServicesCode,
  EfiBootServicesData,
  EfiRuntimeServicesCode,
  EfiRuntimeServicesData,
  EfiConventionalMemory,
  EfiUnusableMemory,
  EfiACPIReclaimMemory,
  EfiACPIMemoryNVS,
  EfiMemoryMappedIO,
  EfiMemoryMappedIOPortSpace,
  EfiPalCode,
  EfiPersistentMemory,
  EfiUnacceptedMemoryType,
  // Counts the types above, since numbering starts at 0: it is 16 and is a limit, not a type to
  // allocate with.
  EfiMaxMemoryType
} EFI_MEMORY_TYPE;

typedef enum {
  EFI_NATIVE_INTERFACE
} EFI_INTERFACE_TYPE;

// Selects which arguments of LocateHandleBuffer count: ByProtocol (2) goes by Protocol,
// ByRegisterNotify (1) by SearchKey, and AllHandles (0) by neither.
typedef enum {
  AllHandles,
  ByRegisterNotify,
  ByProtocol
} EFI_LOCATE_SEARCH_TYPE;

typedef enum {
  EfiResetCold,
  EfiResetWarm,
  EfiResetShutdown,
  EfiResetPlatformSpecific
} EFI_RESET_TYPE;

// A higher number is a higher priority: a notification at TPL_NOTIFY (16) can interrupt code at
// TPL_CALLBACK (8), but not the other way round. Data shared with a notify function is guarded by
// raising to at least that function's level.
#define TPL_APPLICATION  4
#define TPL_CALLBACK     8
#define TPL_NOTIFY       16
#define TPL_HIGH_LEVEL   31

// Event types are bit masks to be combined with OR, so a timer that calls a function when
// signalled is EVT_TIMER | EVT_NOTIFY_SIGNAL, 0x80000200.
#define EVT_TIMER                          0x80000000
#define EVT_RUNTIME                        0x40000000
#define EVT_NOTIFY_WAIT                    0x00000100
#define EVT_NOTIFY_SIGNAL                  0x00000200
// This value already holds EVT_NOTIFY_SIGNAL (0x200 + 1), so it is passed alone as the Type and
// needs a notify function.
#define EVT_SIGNAL_EXIT_BOOT_SERVICES      0x00000201
// Holds both EVT_NOTIFY_SIGNAL and EVT_RUNTIME: 0x60000202 has the bits 0x200 and 0x40000000 set.
#define EVT_SIGNAL_VIRTUAL_ADDRESS_CHANGE  0x60000202

// One 8-byte and four 4-byte fields make 24 bytes with no padding. As 24 is a multiple of 8, the
// pointer that follows a header starts right behind it.
typedef struct {
  UINT64    Signature;
  UINT32    Revision;
  UINT32    HeaderSize;
  UINT32    CRC32;
  UINT32    Reserved;
} EFI_TABLE_HEADER;

STATIC_ASSERT (sizeof (EFI_TABLE_HEADER) == 24, "EFI_TABLE_HEADER must be 24 bytes");

// Left incomplete on purpose of use: code can pass a pointer to a device path on to LoadImage but
// can't read its fields or take its size.
typedef struct _EFI_DEVICE_PATH_PROTOCOL EFI_DEVICE_PATH_PROTOCOL;

//
// Task priority services.
//
typedef EFI_TPL (EFIAPI *EFI_RAISE_TPL)(IN EFI_TPL NewTpl);
// Takes the level that the matching RaiseTPL returned, not a constant, so that nested raises
// unwind to the level of their own caller.
typedef VOID (EFIAPI *EFI_RESTORE_TPL)(IN EFI_TPL OldTpl);

//
// Memory services.
//
typedef EFI_STATUS (EFIAPI *EFI_ALLOCATE_POOL)(IN EFI_MEMORY_TYPE PoolType, IN UINTN Size, OUT VOID **Buffer);
// Takes the exact pointer that AllocatePool stored, not one moved into the buffer.
typedef EFI_STATUS (EFIAPI *EFI_FREE_POOL)(IN VOID *Buffer);

//
// Event services.
//
typedef VOID (EFIAPI *EFI_EVENT_NOTIFY)(IN EFI_EVENT Event, IN VOID *Context);
typedef EFI_STATUS (EFIAPI *EFI_CREATE_EVENT)(
  IN UINT32 Type,
  IN EFI_TPL NotifyTpl,
  IN EFI_EVENT_NOTIFY NotifyFunction OPTIONAL,
  IN VOID *NotifyContext OPTIONAL,
  OUT EFI_EVENT *Event
  );
// Differs from CreateEvent in the EventGroup argument: signalling one event of a group signals all
// events in it. With a null group it acts as CreateEvent does.
typedef EFI_STATUS (EFIAPI *EFI_CREATE_EVENT_EX)(
  IN UINT32 Type,
  IN EFI_TPL NotifyTpl,
  IN EFI_EVENT_NOTIFY NotifyFunction OPTIONAL,
  IN CONST VOID *NotifyContext OPTIONAL,
  IN CONST EFI_GUID *EventGroup OPTIONAL,
  OUT EFI_EVENT *Event
  );
// Blocks until one event of the array is signalled and stores that event's position in Index. It
// may only be called at TPL_APPLICATION.
typedef EFI_STATUS (EFIAPI *EFI_WAIT_FOR_EVENT)(IN UINTN NumberOfEvents, IN EFI_EVENT *Event, OUT UINTN *Index);
typedef EFI_STATUS (EFIAPI *EFI_SIGNAL_EVENT)(IN EFI_EVENT Event);
typedef EFI_STATUS (EFIAPI *EFI_CLOSE_EVENT)(IN EFI_EVENT Event);
// Polls without blocking: an event not yet signalled gives EFI_NOT_READY, which is an error code
// but a normal answer here.
typedef EFI_STATUS (EFIAPI *EFI_CHECK_EVENT)(IN EFI_EVENT Event);

//
// Protocol handler services.
//
typedef EFI_STATUS (EFIAPI *EFI_INSTALL_PROTOCOL_INTERFACE)(
  IN OUT EFI_HANDLE *Handle,
  IN EFI_GUID *Protocol,
  IN EFI_INTERFACE_TYPE InterfaceType,
  IN VOID *Interface
  );
typedef EFI_STATUS (EFIAPI *EFI_UNINSTALL_PROTOCOL_INTERFACE)(IN EFI_HANDLE Handle, IN EFI_GUID *Protocol, IN VOID *Interface);
typedef EFI_STATUS (EFIAPI *EFI_HANDLE_PROTOCOL)(IN EFI_HANDLE Handle, IN EFI_GUID *Protocol, OUT VOID **Interface);
// Firmware allocates the handle array, and the caller releases it with FreePool. NoHandles counts
// handles, not bytes.
typedef EFI_STATUS (EFIAPI *EFI_LOCATE_HANDLE_BUFFER)(
  IN EFI_LOCATE_SEARCH_TYPE SearchType,
  IN EFI_GUID *Protocol OPTIONAL,
  IN VOID *SearchKey OPTIONAL,
  OUT UINTN *NoHandles,
  OUT EFI_HANDLE **Buffer
  );
// Yields one instance even when several handles carry the protocol. Code that has to see them all
// uses LocateHandleBuffer and then HandleProtocol on each handle.
typedef EFI_STATUS (EFIAPI *EFI_LOCATE_PROTOCOL)(IN EFI_GUID *Protocol, IN VOID *Registration OPTIONAL, OUT VOID **Interface);
// The variable arguments are pairs of GUID pointer and interface pointer, ended by a NULL. The
// compiler checks neither their types nor the ending, and without the NULL firmware reads past the
// list.
typedef EFI_STATUS (EFIAPI *EFI_INSTALL_MULTIPLE_PROTOCOL_INTERFACES)(IN OUT EFI_HANDLE *Handle, ...);
// Takes the same NULL-ended pairs, but the handle by value, whereas the install service takes its
// address and can create a new one.
typedef EFI_STATUS (EFIAPI *EFI_UNINSTALL_MULTIPLE_PROTOCOL_INTERFACES)(IN EFI_HANDLE Handle, ...);

//
// Image services.
//
typedef EFI_STATUS (EFIAPI *EFI_IMAGE_LOAD)(
  IN BOOLEAN BootPolicy,
  IN EFI_HANDLE ParentImageHandle,
  IN EFI_DEVICE_PATH_PROTOCOL *DevicePath OPTIONAL,
  IN VOID *SourceBuffer OPTIONAL,
  IN UINTN SourceSize,
  OUT EFI_HANDLE *ImageHandle
  );
// Returns only when the started image returns or exits, and its status is then the image's own.
// ExitData, if the image supplies any, is pool memory for the caller to free.
typedef EFI_STATUS (EFIAPI *EFI_IMAGE_START)(IN EFI_HANDLE ImageHandle, OUT UINTN *ExitDataSize, OUT CHAR16 **ExitData OPTIONAL);
typedef EFI_STATUS (EFIAPI *EFI_IMAGE_UNLOAD)(IN EFI_HANDLE ImageHandle);

//
// Miscellaneous services.
//
typedef EFI_STATUS (EFIAPI *EFI_STALL)(IN UINTN Microseconds);
// Timeout is in seconds, unlike the microseconds of Stall, and 0 turns the watchdog off.
typedef EFI_STATUS (EFIAPI *EFI_SET_WATCHDOG_TIMER)(IN UINTN Timeout, IN UINT64 WatchdogCode, IN UINTN DataSize, IN CHAR16 *WatchdogData OPTIONAL);
typedef EFI_STATUS (EFIAPI *EFI_CALCULATE_CRC32)(IN VOID *Data, IN UINTN DataSize, OUT UINT32 *Crc32);
// Returns nothing, whereas the base memory library's function of the same name returns the
// destination, so the two can't be swapped where the result is used.
typedef VOID (EFIAPI *EFI_COPY_MEM)(IN VOID *Destination, IN VOID *Source, IN UINTN Length);
typedef VOID (EFIAPI *EFI_SET_MEM)(IN VOID *Buffer, IN UINTN Size, IN UINT8 Value);

// After the header each entry is one 8-byte pointer, so entry n, counted from 0, lies at 24 + 8 *
// n. Giving an untyped VOID pointer its real function type keeps the layout, as both are 8 bytes
// wide.
typedef struct {
  EFI_TABLE_HEADER                              Hdr;
  EFI_RAISE_TPL                                 RaiseTPL;
  EFI_RESTORE_TPL                               RestoreTPL;
  VOID                                          *AllocatePages;
  VOID                                          *FreePages;
  VOID                                          *GetMemoryMap;
  EFI_ALLOCATE_POOL                             AllocatePool;
  EFI_FREE_POOL                                 FreePool;
  EFI_CREATE_EVENT                              CreateEvent;
  VOID                                          *SetTimer;
  EFI_WAIT_FOR_EVENT                            WaitForEvent;
  EFI_SIGNAL_EVENT                              SignalEvent;
  EFI_CLOSE_EVENT                               CloseEvent;
  EFI_CHECK_EVENT                               CheckEvent;
  EFI_INSTALL_PROTOCOL_INTERFACE                InstallProtocolInterface;
  VOID                                          *ReinstallProtocolInterface;
  EFI_UNINSTALL_PROTOCOL_INTERFACE              UninstallProtocolInterface;
  EFI_HANDLE_PROTOCOL                           HandleProtocol;
  // Holds no service but still fills entry 17, at offset 160. Without it each later service would
  // be called through its neighbour's pointer.
  VOID                                          *Reserved;
  VOID                                          *RegisterProtocolNotify;
  VOID                                          *LocateHandle;
  VOID                                          *LocateDevicePath;
  VOID                                          *InstallConfigurationTable;
  EFI_IMAGE_LOAD                                LoadImage;
  EFI_IMAGE_START                               StartImage;
  VOID                                          *Exit;
  EFI_IMAGE_UNLOAD                              UnloadImage;
  VOID                                          *ExitBootServices;
  VOID                                          *GetNextMonotonicCount;
  EFI_STALL                                     Stall;
  EFI_SET_WATCHDOG_TIMER                        SetWatchdogTimer;
  VOID                                          *ConnectController;
  VOID                                          *DisconnectController;
  VOID                                          *OpenProtocol;
  VOID                                          *CloseProtocol;
  VOID                                          *OpenProtocolInformation;
  VOID                                          *ProtocolsPerHandle;
  EFI_LOCATE_HANDLE_BUFFER                      LocateHandleBuffer;
  EFI_LOCATE_PROTOCOL                           LocateProtocol;
  EFI_INSTALL_MULTIPLE_PROTOCOL_INTERFACES      InstallMultipleProtocolInterfaces;
  EFI_UNINSTALL_MULTIPLE_PROTOCOL_INTERFACES    UninstallMultipleProtocolInterfaces;
  EFI_CALCULATE_CRC32                           CalculateCrc32;
  EFI_COPY_MEM                                  CopyMem;
  EFI_SET_MEM                                   SetMem;
  EFI_CREATE_EVENT_EX                           CreateEventEx;
} EFI_BOOT_SERVICES;

STATIC_ASSERT (OFFSET_OF (EFI_BOOT_SERVICES, RaiseTPL) == 24, "boot services start after the header");
// Catches an entry lost or added among the first 37: LocateProtocol has to be at 24 + 296 = 320.
// The next two assertions do the same for the rest of the table.
STATIC_ASSERT (OFFSET_OF (EFI_BOOT_SERVICES, LocateProtocol) == 24 + 37 * 8, "LocateProtocol is entry 37");
STATIC_ASSERT (OFFSET_OF (EFI_BOOT_SERVICES, CreateEventEx) == 24 + 43 * 8, "CreateEventEx is entry 43");
STATIC_ASSERT (sizeof (EFI_BOOT_SERVICES) == 24 + 44 * 8, "EFI_BOOT_SERVICES has 44 entries");

// Has no status to return, because a successful reset doesn't come back to the caller.
typedef VOID (EFIAPI *EFI_RESET_SYSTEM)(IN EFI_RESET_TYPE ResetType, IN EFI_STATUS ResetStatus, IN UINTN DataSize, IN VOID *ResetData OPTIONAL);

typedef struct {
  EFI_TABLE_HEADER    Hdr;
  VOID                *GetTime;
  VOID                *SetTime;
  VOID                *GetWakeupTime;
  VOID                *SetWakeupTime;
  VOID                *SetVirtualAddressMap;
  VOID                *ConvertPointer;
  VOID                *GetVariable;
  VOID                *GetNextVariableName;
  VOID                *SetVariable;
  VOID                *GetNextHighMonotonicCount;
  EFI_RESET_SYSTEM    ResetSystem;
} EFI_RUNTIME_SERVICES;

// Guards the one typed service here: the ten untyped slots before it put ResetSystem at 24 + 80 =
// 104.
STATIC_ASSERT (OFFSET_OF (EFI_RUNTIME_SERVICES, ResetSystem) == 24 + 10 * 8, "ResetSystem is entry 10");

typedef struct _EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

typedef EFI_STATUS (EFIAPI *EFI_TEXT_STRING)(IN EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *This, IN CHAR16 *String);

// Each call passes the protocol itself as This, as in ConOut->OutputString (ConOut, Text).
// OutputString has to stay second, at offset 8.
struct _EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  VOID               *Reset;
  EFI_TEXT_STRING    OutputString;
  VOID               *TestString;
  VOID               *QueryMode;
  VOID               *SetMode;
  VOID               *SetAttribute;
  VOID               *ClearScreen;
  VOID               *SetCursorPosition;
  VOID               *EnableCursor;
  VOID               *Mode;
};

typedef struct {
  EFI_TABLE_HEADER                   Hdr;
  CHAR16                             *FirmwareVendor;
  // Only 4 bytes wide, so the compiler adds 4 bytes of padding to align the next pointer. That is
  // why twelve fields still take 12 * 8 = 96 bytes after the header.
  UINT32                             FirmwareRevision;
  EFI_HANDLE                         ConsoleInHandle;
  VOID                               *ConIn;
  EFI_HANDLE                         ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL    *ConOut;
  EFI_HANDLE                         StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL    *StdErr;
  EFI_RUNTIME_SERVICES               *RuntimeServices;
  // Usable only until ExitBootServices succeeds, while RuntimeServices stays valid after that.
  EFI_BOOT_SERVICES                  *BootServices;
  UINTN                              NumberOfTableEntries;
  VOID                               *ConfigurationTable;
} EFI_SYSTEM_TABLE;

STATIC_ASSERT (OFFSET_OF (EFI_SYSTEM_TABLE, ConOut) == 64, "ConOut follows ConsoleOutHandle");
STATIC_ASSERT (OFFSET_OF (EFI_SYSTEM_TABLE, BootServices) == 96, "BootServices follows RuntimeServices");
STATIC_ASSERT (sizeof (EFI_SYSTEM_TABLE) == 120, "EFI_SYSTEM_TABLE has twelve fields after the header");

// The image handle identifies the module itself, for instance as the parent in LoadImage. The
// returned status goes back to whoever started the image.
typedef EFI_STATUS (EFIAPI *EFI_IMAGE_ENTRY_POINT)(IN EFI_HANDLE ImageHandle, IN EFI_SYSTEM_TABLE *SystemTable);
