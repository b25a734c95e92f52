/** @file
  A consumer that waits for the lookup protocol with RegisterProtocolNotify
  and asks from its notification, at TPL_CALLBACK, as firmware modules do. The
  DXE core signals it from inside the install, at TPL_NOTIFY, and runs it when
  the TPL drops back: on the immediate path before the entry's install of the
  lookup protocol returns, so the built-in table must be in place by then; on
  the event path once the publish notification is done.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

extern "C" {
#include <Uefi.h>
#include <Library/BaseMemoryLib.h>
#include <Library/MemoryAllocationLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include "../ZelkFirmwareTestApp.h"
}

///
/// What the consumer saw in its notifications.
///
typedef struct {
  VOID          *Registration;
  UINTN         Notifications;
  EFI_STATUS    LocateStatus;
  EFI_STATUS    LookupStatus;
  BOOLEAN       ValueMatches;
  BOOLEAN       RegistrationInstalled;
  EFI_TPL       Tpl;
  CONST VOID    *ExpectedValue;
  UINT16        ExpectedSize;
} NOTIFY_CONSUMER;

STATIC NOTIFY_CONSUMER  mConsumer;

/**
  The consumer's notification: take the new lookup protocol by the
  registration key and ask it for A/BootMode.

  @param[in] Event    The consumer's event.
  @param[in] Context  The consumer.
**/
STATIC
VOID
EFIAPI
ConsumerNotify (
  IN EFI_EVENT  Event,
  IN VOID       *Context
  )
{
  NOTIFY_CONSUMER                      *Consumer;
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL  *Lookup;
  VOID                                 *Registration;
  UINT16                               Size;
  VOID                                 *Value;

  (VOID)Event;
  Consumer = (NOTIFY_CONSUMER *)Context;
  Consumer->Notifications++;
  //
  // The TPL the notification runs at, read without changing it.
  //
  Consumer->Tpl = gBS->RaiseTPL (TPL_HIGH_LEVEL);
  gBS->RestoreTPL (Consumer->Tpl);
  Consumer->RegistrationInstalled = (BOOLEAN)!EFI_ERROR (
                                                gBS->LocateProtocol (&gZelkPlatformDefaultTableRegistrationProtocolGuid, NULL, &Registration)
                                                );
  Consumer->LocateStatus = gBS->LocateProtocol (&gZelkPlatformDefaultAttributeProtocolGuid, Consumer->Registration, (VOID **)&Lookup);
  if (EFI_ERROR (Consumer->LocateStatus)) {
    return;
  }

  Value                  = NULL;
  Consumer->LookupStatus = Lookup->GetDefaultValue (Lookup, &gTestNamespaceA, TEST_UTF16 ("BootMode"), &Size, &Value);
  if (!EFI_ERROR (Consumer->LookupStatus)) {
    Consumer->ValueMatches = (BOOLEAN)((Size == Consumer->ExpectedSize) && (CompareMem (Value, Consumer->ExpectedValue, Size) == 0));
    FreePool (Value);
  }
}

/**
  Create the consumer's TPL_CALLBACK event and register it for the lookup
  protocol.

  @param[in] ExpectedValue  The value the consumer must get, with its size.
  @param[in] ExpectedSize   Its size in bytes.

  @retval TRUE   The consumer waits.
  @retval FALSE  A check failed.
**/
STATIC
BOOLEAN
StartConsumer (
  IN CONST VOID  *ExpectedValue,
  IN UINT16      ExpectedSize
  )
{
  EFI_EVENT   Event;
  EFI_STATUS  Status;

  ZeroMem (&mConsumer, sizeof (mConsumer));
  mConsumer.ExpectedValue = ExpectedValue;
  mConsumer.ExpectedSize  = ExpectedSize;
  Status                  = gBS->CreateEvent (EVT_NOTIFY_SIGNAL, TPL_CALLBACK, ConsumerNotify, &mConsumer, &Event);
  if (!CheckStatus ("consumer-event", Status, EFI_SUCCESS)) {
    return FALSE;
  }

  Status = gBS->RegisterProtocolNotify (&gZelkPlatformDefaultAttributeProtocolGuid, Event, &mConsumer.Registration);
  return CheckStatus ("consumer-registered", Status, EFI_SUCCESS);
}

/**
  Check that the consumer was notified once, at TPL_CALLBACK, and got the
  value it expects.

  @param[in] Step                   Prefix of the checks' names.
  @param[in] RegistrationInstalled  Whether the registration protocol must
                                    have been there already.
**/
STATIC
VOID
CheckConsumerAnswered (
  IN CONST CHAR8  *Step,
  IN BOOLEAN      RegistrationInstalled
  )
{
  ReportInfo ("%a: consumer notified %d times", Step, (INT32)mConsumer.Notifications);
  Check (mConsumer.Notifications == 1, "consumer-notified-once", "notified %d times", (INT32)mConsumer.Notifications);
  Check (mConsumer.Tpl == TPL_CALLBACK, "consumer-at-tpl-callback", "ran at TPL %d", (INT32)mConsumer.Tpl);
  Check (
    mConsumer.RegistrationInstalled == RegistrationInstalled,
    "consumer-registration-protocol",
    "registration protocol installed: %d",
    (INT32)mConsumer.RegistrationInstalled
    );
  CheckStatus ("consumer-located-lookup", mConsumer.LocateStatus, EFI_SUCCESS);
  CheckStatus ("consumer-lookup-status", mConsumer.LookupStatus, EFI_SUCCESS);
  Check (mConsumer.ValueMatches, "consumer-lookup-value", "the value differs");
}

/**
  The immediate path: the driver with the built-in table notifies the
  consumer inside its entry, before the registration protocol is installed.
**/
VOID
RunImmediatePathNotifyScenario (
  VOID
  )
{
  EFI_HANDLE  DriverImage;

  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix test bench"), 7), EFI_SUCCESS);
  if (!StartConsumer (TEST_STRING_VALUE ("BuiltInSeven"))) {
    return;
  }

  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  CheckConsumerAnswered ("entry", FALSE);
}

/**
  The event path: a provider registers its table and signals the group; the
  consumer is notified after the driver's notification, once, and gets the
  provider's value.
**/
VOID
RunEventPathNotifyScenario (
  VOID
  )
{
  EFI_HANDLE  DriverImage;

  CheckStatus ("platform-info-installed", InstallPlatformInfo (TEST_UTF16 ("Ondrix test bench"), 4), EFI_SUCCESS);
  if (!StartConsumer (TEST_STRING_VALUE ("Replaced"))) {
    return;
  }

  if (EFI_ERROR (LoadDriverUnderTest (&DriverImage))) {
    return;
  }

  Check (mConsumer.Notifications == 0, "consumer-waits-for-signal", "notified %d times", (INT32)mConsumer.Notifications);
  RegisterTableChecked ("register-provider-table", &gReplacementTable);
  MarkStep ("signal");
  CheckStatus ("signal", SignalPublishGroup (), EFI_SUCCESS);
  MarkStep ("second-signal");
  CheckStatus ("second-signal", SignalPublishGroup (), EFI_SUCCESS);
  CheckConsumerAnswered ("signal", TRUE);
}
