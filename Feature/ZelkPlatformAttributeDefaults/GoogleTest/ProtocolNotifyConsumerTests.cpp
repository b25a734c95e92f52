// A consumer that waits for the lookup protocol with RegisterProtocolNotify
// and asks from its notification (TPL_CALLBACK), as firmware modules do. The
// fake runs the notification when the install's TPL_NOTIFY drops back, as
// the DXE core does: on the immediate path inside the entry, before the
// install returns; on the event path when the publish notification is done.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverHarness.h"

#include "ExpectedTraces.h"
#include "TestBuiltInPlatformDefaultTableLib.h"

namespace zelk::test {
namespace {

// What the consumer saw in one notification.
struct Notification {
  EFI_STATUS locate;
  EFI_STATUS status;
  std::u16string value;
  bool registrationInstalled;  // the registration protocol was there already
};

class NotifyConsumer {
 public:
  NotifyConsumer() {
    EXPECT_EQ(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &NotifyConsumer::Notify, this, &event_), EFI_SUCCESS);
    EXPECT_EQ(gBS->RegisterProtocolNotify(&gZelkPlatformDefaultAttributeProtocolGuid, event_, &registration_),
              EFI_SUCCESS);
  }

  const std::vector<Notification> &Seen() const { return seen_; }

 private:
  static VOID EFIAPI Notify(IN EFI_EVENT Event, IN VOID *Context) {
    (void)Event;
    auto *self = static_cast<NotifyConsumer *>(Context);
    Notification seen{};
    VOID *registration = nullptr;
    seen.registrationInstalled =
        gBS->LocateProtocol(&gZelkPlatformDefaultTableRegistrationProtocolGuid, nullptr, &registration) == EFI_SUCCESS;
    PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *lookup = nullptr;
    seen.locate = gBS->LocateProtocol(&gZelkPlatformDefaultAttributeProtocolGuid, self->registration_,
                                      reinterpret_cast<VOID **>(&lookup));
    if (!EFI_ERROR(seen.locate)) {
      UINT16 size = 0;
      VOID *value = nullptr;
      seen.status = lookup->GetDefaultValue(lookup, &kNamespaceA, const_cast<CHAR16 *>(W(u"Mode")), &size, &value);
      if (!EFI_ERROR(seen.status)) {
        seen.value = reinterpret_cast<const char16_t *>(value);
        EXPECT_EQ(gBS->FreePool(value), EFI_SUCCESS);
      }
    }
    self->seen_.push_back(seen);
  }

  EFI_EVENT event_ = nullptr;
  VOID *registration_ = nullptr;
  std::vector<Notification> seen_;
};

class ProtocolNotifyConsumerTest : public DriverTest {
 protected:
  // One notification, which found the lookup protocol and got value.
  static void ExpectOneAnswer(const NotifyConsumer &consumer, bool registrationInstalled, const std::u16string &value) {
    ASSERT_EQ(consumer.Seen().size(), 1u);
    const Notification &seen = consumer.Seen().front();
    EXPECT_EQ(seen.registrationInstalled, registrationInstalled);
    EXPECT_EQ(seen.locate, EFI_SUCCESS);
    EXPECT_EQ(seen.status, EFI_SUCCESS);
    EXPECT_EQ(seen.value, value);
  }

  TableBuilder builtIn_{{{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"BuiltIn")}}}};
  TableBuilder provided_{{{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Provided")}}}};
};

// The entry hands the built-in table over before it installs the lookup
// protocol: the consumer, notified inside that install (the registration
// protocol comes later), already gets the table's value.
TEST_F(ProtocolNotifyConsumerTest, OnTheImmediatePathGetsTheBuiltInValueDuringTheEntry) {
  SetBuiltInTable(EFI_SUCCESS, builtIn_.Table());
  NotifyConsumer consumer;

  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);

  ExpectOneAnswer(consumer, false, u"BuiltIn");
  EXPECT_EQ(fake_.CurrentTpl(), static_cast<EFI_TPL>(TPL_APPLICATION));
}

// The provider registers its table and signals the group: the consumer is
// notified once, after the driver's own notification, and gets the
// provider's value; later signals notify it no more.
TEST_F(ProtocolNotifyConsumerTest, OnTheEventPathGetsTheProvidersValueAfterTheSignal) {
  SetBuiltInTable(EFI_NOT_FOUND, nullptr);
  NotifyConsumer consumer;
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  ASSERT_EQ(Register(provided_.Table()), EFI_SUCCESS);
  EXPECT_TRUE(consumer.Seen().empty());

  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);

  ExpectOneAnswer(consumer, true, u"Provided");
}

}  // namespace
}  // namespace zelk::test
