/** @file
  Boot-service failures injected in real firmware: entries of the firmware's
  own boot-services table are wrapped while the application makes one call
  into the image under test (the driver's entry or one lookup, or the sample
  table provider's entry), and restored right after. The wrappers call that
  image "the driver".

  A wrapper fails a call only when it comes from inside the driver's image,
  and only once; every other caller (the firmware's own drivers in their
  timer notifications, the application) passes through untouched. The
  wrappers also record what the driver asked for, so that a scenario can
  check the order of its installations and that it closed the event it made.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseMemoryLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/LoadedImage.h>
#include "ZelkFirmwareTestApp.h"
}

///
/// The boot-services entries that the wrappers take over.
///
typedef struct {
  EFI_ALLOCATE_POOL                           AllocatePool;
  EFI_CREATE_EVENT_EX                         CreateEventEx;
  EFI_CLOSE_EVENT                             CloseEvent;
  EFI_INSTALL_MULTIPLE_PROTOCOL_INTERFACES    InstallMultipleProtocolInterfaces;
} WRAPPED_ENTRIES;

STATIC WRAPPED_ENTRIES  mOriginal;
STATIC BOOLEAN          mWrapped;

STATIC UINTN               mDriverImageStart;
STATIC UINTN               mDriverImageEnd;
STATIC BOOT_SERVICE_FAULT  mFault;
STATIC EFI_STATUS          mFaultStatus;
STATIC CONST EFI_GUID      *mFaultProtocol;
STATIC DRIVER_BOOT_SERVICE_CALLS  mCalls;

/**
  Tell whether a return address lies in the driver's image.

  @param[in] ReturnAddress  Where the wrapped service returns to.

  @retval TRUE   The driver made the call.
  @retval FALSE  Someone else did.
**/
STATIC
BOOLEAN
CalledByDriver (
  IN VOID  *ReturnAddress
  )
{
  return (BOOLEAN)(((UINTN)ReturnAddress >= mDriverImageStart) && ((UINTN)ReturnAddress < mDriverImageEnd));
}

/**
  Take the one armed fault if it matches, and count it.

  @param[in] Fault  The kind of call being made.

  @retval TRUE   The call must fail with mFaultStatus.
  @retval FALSE  The call goes on to the firmware.
**/
STATIC
BOOLEAN
TakeFault (
  IN BOOT_SERVICE_FAULT  Fault
  )
{
  if (mFault != Fault) {
    return FALSE;
  }

  mFault = BootServiceFaultNone;
  mCalls.FaultsInjected++;
  return TRUE;
}

/**
  Tell whether a GUID names one of the two protocols the driver publishes.

  @param[in] Protocol  The GUID, or NULL.

  @retval TRUE   The lookup or the registration protocol.
  @retval FALSE  Any other.
**/
STATIC
BOOLEAN
IsDriverProtocol (
  IN CONST EFI_GUID  *Protocol OPTIONAL
  )
{
  return (BOOLEAN)((Protocol != NULL) &&
                   (CompareGuid (Protocol, &gZelkPlatformDefaultAttributeProtocolGuid) ||
                    CompareGuid (Protocol, &gZelkPlatformDefaultTableRegistrationProtocolGuid)));
}

STATIC
EFI_STATUS
EFIAPI
WrappedAllocatePool (
  IN  EFI_MEMORY_TYPE  PoolType,
  IN  UINTN            Size,
  OUT VOID             **Buffer
  )
{
  if (CalledByDriver (__builtin_return_address (0)) && TakeFault (BootServiceFaultAllocatePool)) {
    //
    // As the firmware leaves it after a failure.
    //
    if (Buffer != NULL) {
      *Buffer = NULL;
    }

    return mFaultStatus;
  }

  return mOriginal.AllocatePool (PoolType, Size, Buffer);
}

STATIC
EFI_STATUS
EFIAPI
WrappedCreateEventEx (
  IN  UINT32            Type,
  IN  EFI_TPL           NotifyTpl,
  IN  EFI_EVENT_NOTIFY  NotifyFunction OPTIONAL,
  IN  CONST VOID        *NotifyContext OPTIONAL,
  IN  CONST EFI_GUID    *EventGroup OPTIONAL,
  OUT EFI_EVENT         *Event
  )
{
  EFI_STATUS  Status;

  if (!CalledByDriver (__builtin_return_address (0))) {
    return mOriginal.CreateEventEx (Type, NotifyTpl, NotifyFunction, NotifyContext, EventGroup, Event);
  }

  if (TakeFault (BootServiceFaultCreateEventEx)) {
    return mFaultStatus;
  }

  Status = mOriginal.CreateEventEx (Type, NotifyTpl, NotifyFunction, NotifyContext, EventGroup, Event);
  if (!EFI_ERROR (Status)) {
    mCalls.CreatedEvent       = *Event;
    mCalls.CreatedEventClosed = FALSE;
  }

  return Status;
}

STATIC
EFI_STATUS
EFIAPI
WrappedCloseEvent (
  IN EFI_EVENT  Event
  )
{
  if (CalledByDriver (__builtin_return_address (0)) && (Event != NULL) && (Event == mCalls.CreatedEvent)) {
    mCalls.CreatedEventClosed = TRUE;
  }

  return mOriginal.CloseEvent (Event);
}

EFI_STATUS
InstallForwardedPairs (
  IN OUT EFI_HANDLE  *Handle,
  IN     EFI_GUID    **Protocols,
  IN     VOID        **Interfaces,
  IN     UINTN       PairCount,
  IN     VOID        *ReturnAddress
  )
{
  EFI_STATUS      Status;
  BOOLEAN         FromDriver;
  CONST EFI_GUID  *FirstProtocol;

  FromDriver = CalledByDriver (ReturnAddress);

  FirstProtocol = (PairCount > 0) ? Protocols[0] : NULL;
  if (FromDriver && (FirstProtocol != NULL) && (mFaultProtocol != NULL) && CompareGuid (FirstProtocol, mFaultProtocol) &&
      TakeFault (BootServiceFaultInstallProtocol))
  {
    Status = mFaultStatus;
  } else {
    switch (PairCount) {
      case 1:
        Status = mOriginal.InstallMultipleProtocolInterfaces (Handle, Protocols[0], Interfaces[0], NULL);
        break;
      case 2:
        Status = mOriginal.InstallMultipleProtocolInterfaces (
                   Handle,
                   Protocols[0],
                   Interfaces[0],
                   Protocols[1],
                   Interfaces[1],
                   NULL
                   );
        break;
      case 3:
        Status = mOriginal.InstallMultipleProtocolInterfaces (
                   Handle,
                   Protocols[0],
                   Interfaces[0],
                   Protocols[1],
                   Interfaces[1],
                   Protocols[2],
                   Interfaces[2],
                   NULL
                   );
        break;
      default:
        Status = mOriginal.InstallMultipleProtocolInterfaces (Handle, NULL);
        break;
    }
  }

  if (FromDriver && IsDriverProtocol (FirstProtocol) && (mCalls.InstallCount < DRIVER_CALL_RECORD_COUNT)) {
    CopyMem (&mCalls.Installs[mCalls.InstallCount].Protocol, FirstProtocol, sizeof (EFI_GUID));
    mCalls.Installs[mCalls.InstallCount].Handle   = (Handle != NULL) ? *Handle : NULL;
    mCalls.Installs[mCalls.InstallCount].Status   = Status;
    mCalls.InstallCount++;
  }

  return Status;
}

/**
  Put entries into the firmware's boot-services table and update its
  checksum, with no notification in between to see the table half changed.

  @param[in] Entries  The entries to put in.
**/
STATIC
VOID
SetBootServiceEntries (
  IN CONST WRAPPED_ENTRIES  *Entries
  )
{
  EFI_TPL  OldTpl;
  UINT32   Crc;

  OldTpl                                 = gBS->RaiseTPL (TPL_HIGH_LEVEL);
  gBS->AllocatePool                      = Entries->AllocatePool;
  gBS->CreateEventEx                     = Entries->CreateEventEx;
  gBS->CloseEvent                        = Entries->CloseEvent;
  gBS->InstallMultipleProtocolInterfaces = Entries->InstallMultipleProtocolInterfaces;
  gBS->Hdr.CRC32                         = 0;
  Crc                                    = 0;
  gBS->CalculateCrc32 (gBS, gBS->Hdr.HeaderSize, &Crc);
  gBS->Hdr.CRC32 = Crc;
  gBS->RestoreTPL (OldTpl);
}

VOID
WrapBootServicesForDriver (
  IN EFI_HANDLE          DriverImage,
  IN BOOT_SERVICE_FAULT  Fault,
  IN EFI_STATUS          FaultStatus,
  IN CONST EFI_GUID      *FaultProtocol OPTIONAL
  )
{
  STATIC CONST WRAPPED_ENTRIES  Wrappers = {
    WrappedAllocatePool,
    WrappedCreateEventEx,
    WrappedCloseEvent,
    WrappedInstallMultipleProtocolInterfaces
  };
  EFI_LOADED_IMAGE_PROTOCOL     *LoadedImage;

  mDriverImageStart = 0;
  mDriverImageEnd   = 0;
  if (!EFI_ERROR (gBS->HandleProtocol (DriverImage, &gEfiLoadedImageProtocolGuid, (VOID **)&LoadedImage))) {
    mDriverImageStart = (UINTN)LoadedImage->ImageBase;
    mDriverImageEnd   = mDriverImageStart + (UINTN)LoadedImage->ImageSize;
  }

  ZeroMem (&mCalls, sizeof (mCalls));
  mFault         = Fault;
  mFaultStatus   = FaultStatus;
  mFaultProtocol = FaultProtocol;

  if (!mWrapped) {
    mOriginal.AllocatePool                      = gBS->AllocatePool;
    mOriginal.CreateEventEx                     = gBS->CreateEventEx;
    mOriginal.CloseEvent                        = gBS->CloseEvent;
    mOriginal.InstallMultipleProtocolInterfaces = gBS->InstallMultipleProtocolInterfaces;
    SetBootServiceEntries (&Wrappers);
    mWrapped = TRUE;
  }
}

VOID
UnwrapBootServices (
  OUT DRIVER_BOOT_SERVICE_CALLS  *Calls
  )
{
  if (mWrapped) {
    SetBootServiceEntries (&mOriginal);
    mWrapped = FALSE;
  }

  mFault = BootServiceFaultNone;
  CopyMem (Calls, &mCalls, sizeof (mCalls));
}

EFI_STATUS
StartImageUnderFault (
  IN  CONST CHAR16               *Path,
  IN  CONST CHAR8                *Step,
  IN  BOOT_SERVICE_FAULT         Fault,
  IN  EFI_STATUS                 FaultStatus,
  IN  CONST EFI_GUID             *FaultProtocol OPTIONAL,
  OUT EFI_HANDLE                 *Image,
  OUT DRIVER_BOOT_SERVICE_CALLS  *Calls
  )
{
  EFI_STATUS                Status;
  EFI_DEVICE_PATH_PROTOCOL  *ImagePath;
  EFI_HANDLE                Loaded;

  ZeroMem (Calls, sizeof (*Calls));
  *Image = NULL;
  Status = BuildFileDevicePathOnOwnVolume (Path, &ImagePath);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  Loaded = NULL;
  Status = gBS->LoadImage (FALSE, gImageHandle, ImagePath, NULL, 0, &Loaded);
  gBS->FreePool (ImagePath);
  if (EFI_ERROR (Status)) {
    return Status;
  }

  MarkStep (Step);
  WrapBootServicesForDriver (Loaded, Fault, FaultStatus, FaultProtocol);
  Status = gBS->StartImage (Loaded, NULL, NULL);
  UnwrapBootServices (Calls);
  //
  // The firmware unloads an image whose entry failed: its handle is gone.
  //
  if (!EFI_ERROR (Status)) {
    *Image = Loaded;
  }

  return Status;
}
