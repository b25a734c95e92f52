// Every boot-service call that the entry, the publish notification and a
// request make fails in turn, with each status the service can return: the
// documented status comes back, no pool buffer leaks, and a failed entry
// leaves nothing of the image installed or armed.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverHarness.h"

extern "C" {
#include "../ZelkPlatformAttributeDefaultsDxe.h"
}

namespace zelk::test {
namespace {

using zelk::host::Service;

// What a service can answer when it fails.
std::vector<EFI_STATUS> FailuresOf(Service service) {
  // The sweeps run once per status listed here, so a service needs at least one entry: an empty
  // list would pass over its calls without a single check.
  switch (service) {
    case Service::LocateProtocol:
      return {EFI_INVALID_PARAMETER, EFI_NOT_FOUND};
    case Service::InstallMultipleProtocolInterfaces:
      return {EFI_INVALID_PARAMETER, EFI_OUT_OF_RESOURCES, EFI_ALREADY_STARTED};
    case Service::CreateEventEx:
      return {EFI_INVALID_PARAMETER, EFI_OUT_OF_RESOURCES};
    case Service::CloseEvent:
      return {EFI_INVALID_PARAMETER};
    case Service::AllocatePool:
      return {EFI_INVALID_PARAMETER, EFI_OUT_OF_RESOURCES};
    default:
      return {EFI_DEVICE_ERROR};
  }
}

class FaultSweepTest : public DriverTest {
 protected:
  // Runs the base SetUp again inside the test body, so that every injected failure starts from a
  // new state. The platform record has to be in place before LoadDriver, because the entry reads
  // the SKU from it; the 3 given here is the SkuId checked afterwards.
  void FreshImage() {
    DriverTest::SetUp();
    PlatformInfoFake::Install(u"Ondrix shelf K21 A", 3);
  }

  // The image handle itself may still exist, so it is checked for being empty. The two searches by
  // GUID also catch a protocol that was installed on some other handle.
  void ExpectNothingOfTheImageLeft() {
    for (EFI_HANDLE handle : fake_.Handles()) {
      if (handle == ImageHandle()) {
        EXPECT_TRUE(fake_.ProtocolsOn(handle).empty()) << "a protocol stayed on the image handle";
      }
    }
    EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid).empty());
    EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
    // The entry creates its event before it installs the registration protocol, so a failed
    // install has to close that event again.
    EXPECT_EQ(fake_.OpenEventCount(), 0u);
  }
};

// A clean load records which services the entry calls; the load is then repeated with one of those
// calls failing each time.
TEST_F(FaultSweepTest, EntryCallsFailingInTurn) {
  FreshImage();
  const size_t before = fake_.CallLog().size();
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  const std::vector<Service> calls(fake_.CallLog().begin() + before, fake_.CallLog().end());
  // [Already-installed check], platform information, publish event,
  // registration install.
  std::vector<Service> expected;
  // Only a build with traces makes the already-installed check, so the entry makes four calls
  // there and three otherwise.
  if (kTracesEnabled) {
    expected.push_back(Service::LocateProtocol);
  }
  expected.insert(expected.end(), {Service::LocateProtocol, Service::CreateEventEx,
                                   Service::InstallMultipleProtocolInterfaces});
  // Fatal, because the sweep tells the calls apart by their position in this sequence.
  ASSERT_EQ(calls, expected);

  // The count n starts at 1, as FailNthCallOfAny expects, hence calls[n - 1]. With traces the
  // sweep makes 2 + 2 + 2 + 3 = 9 loads, without them 7.
  for (size_t n = 1; n <= calls.size(); ++n) {
    const Service failing = calls[n - 1];
    // Counted from the end, so that the optional first lookup does not shift it: of four calls it
    // is the second, of three the first.
    const bool isPlatformInfoLookup = n == calls.size() - 2;
    const bool isRegistrationInstall = n == calls.size();
    for (EFI_STATUS failure : FailuresOf(failing)) {
      // The mask drops the error bit at the top of the status, so EFI_NOT_FOUND is shown as 14.
      SCOPED_TRACE(std::string("call ") + std::to_string(n) + " " + zelk::host::ServiceName(failing) + " fails with " +
                   std::to_string(failure & 0xFF));
      FreshImage();
      // Armed after FreshImage and right before the load, so that n counts the entry's calls
      // alone.
      fake_.FailNthCallOfAny(static_cast<unsigned>(n), failure);

      EFI_STATUS status = LoadDriver();

      // The entry answers EFI_DEVICE_ERROR whichever status the event creation gave, while a
      // failed install comes back unchanged.
      if (failing == Service::CreateEventEx) {
        EXPECT_EQ(status, EFI_DEVICE_ERROR);
      } else if (isRegistrationInstall) {
        EXPECT_EQ(status, failure);
      } else {
        // The lookups may fail without harm.
        EXPECT_EQ(status, EFI_SUCCESS);
        // SkuId falls back to 0xFFFF only when the platform information lookup fails; a failing
        // already-installed check leaves the 3 from the record.
        EXPECT_EQ(mPlatformAttributeDefaultsInstance.SkuId, isPlatformInfoLookup ? 0xFFFF : 3);
      }
      if (EFI_ERROR(status)) {
        ExpectNothingOfTheImageLeft();
      } else {
        EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid).size(), 1u);
        EXPECT_EQ(fake_.EventsInGroup(gZelkPlatformDefaultAttributePublishEventGuid), 1u);
      }
      EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
      EXPECT_TRUE(fake_.PoolFaults().empty());
    }
  }
}

// Same scheme as the entry sweep, but the fault is armed after a clean load, so n = 1 is the
// notification's install and n = 2 its CloseEvent.
TEST_F(FaultSweepTest, NotificationCallsFailingInTurn) {
  FreshImage();
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  unsigned before = static_cast<unsigned>(fake_.CallLog().size());
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  const std::vector<Service> calls(fake_.CallLog().begin() + before, fake_.CallLog().end());
  ASSERT_EQ(calls, (std::vector<Service>{Service::InstallMultipleProtocolInterfaces, Service::CloseEvent}));

  for (size_t n = 1; n <= calls.size(); ++n) {
    for (EFI_STATUS failure : FailuresOf(calls[n - 1])) {
      SCOPED_TRACE(std::string("notification call ") + std::to_string(n));
      FreshImage();
      ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
      fake_.FailNthCallOfAny(static_cast<unsigned>(n), failure);

      // The signal succeeds even when a call inside the notification fails, so the outcome can be
      // seen only in the installed protocols and open events below.
      ASSERT_EQ(SignalPublish(), EFI_SUCCESS);

      EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultTableRegistrationProtocolGuid).size(), 1u);
      if (calls[n - 1] == Service::CloseEvent) {
        // The event stays armed; a later signal must not publish twice.
        EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).size(), 1u);
        ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
        EXPECT_EQ(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).size(), 1u);
        // Two protocols on the driver's handle: the registration protocol from the entry and the
        // lookup protocol from the notification.
        EXPECT_EQ(fake_.ProtocolsOn(mPlatformAttributeDefaultsInstance.Handle).size(), 2u);
      } else {
        EXPECT_TRUE(fake_.HandlesWith(gZelkPlatformDefaultAttributeProtocolGuid).empty());
        // The event is closed although the install failed, so a later signal does not try to
        // publish again.
        EXPECT_EQ(fake_.OpenEventCount(), 0u);
      }
      EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
    }
  }
}

struct RequestSweepCase {
  // Becomes the test's name suffix, so it must be unique within the suite and made of letters and
  // digits.
  const char *what;
  std::u16string product;
  std::u16string name;
};

class RequestFaultSweepTest : public FaultSweepTest, public ::testing::WithParamInterface<RequestSweepCase> {};

TEST_P(RequestFaultSweepTest, RequestCallsFailingInTurn) {
  // The table says Disabled where the built-in override says Enabled, so the text of an answer
  // shows its source. SKU_MATCH_ALL makes the record apply whatever the SKU.
  TableBuilder table({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"CECriticalSEL", u"Disabled"), Text(u"Mode", u"Auto")}}});
  // Brings the driver to the point where it can answer: loaded, published and with a table
  // registered. The lambda must return void, since the ASSERT macros leave it with a plain return.
  auto prepare = [&] {
    DriverTest::SetUp();
    PlatformInfoFake::Install(GetParam().product, 3);
    ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
    ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
    ASSERT_EQ(Register(table.Table()), EFI_SUCCESS);
  };
  prepare();
  unsigned before = static_cast<unsigned>(fake_.CallLog().size());
  Answer clean = Ask(&kNamespaceA, W(GetParam().name));
  // A success means that a buffer was handed out, which is why the last logged call can be dropped
  // below as its release.
  ASSERT_EQ(clean.status, EFI_SUCCESS);
  // The harness frees the answer; that call is not the driver's.
  const std::vector<Service> calls(fake_.CallLog().begin() + before, fake_.CallLog().end() - 1);

  for (size_t n = 1; n <= calls.size(); ++n) {
    for (EFI_STATUS failure : FailuresOf(calls[n - 1])) {
      SCOPED_TRACE(std::string("request call ") + std::to_string(n) + " " + zelk::host::ServiceName(calls[n - 1]));
      prepare();
      fake_.FailNthCallOfAny(static_cast<unsigned>(n), failure);

      Answer answer = Ask(&kNamespaceA, W(GetParam().name));

      // Both pool failures give the same answer, because the AllocatePool wrapper turns any error
      // status into NULL.
      if (calls[n - 1] == Service::AllocatePool) {
        EXPECT_EQ(answer.status, EFI_OUT_OF_RESOURCES);
      } else {
        // A failed platform-information lookup skips the override: the table answers.
        EXPECT_EQ(answer.status, EFI_SUCCESS);
        // Holds for both CECriticalSEL cases. A request for Mode skips the product check and so
        // makes no platform lookup that could fail here.
        EXPECT_EQ(answer.Text(), u"Disabled");
      }
      EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
      EXPECT_TRUE(fake_.PoolFaults().empty());
    }
  }
}

// The cases cover the driver's three ways to an answer: the override, the table after the product
// check, and the table directly because the name differs.
INSTANTIATE_TEST_SUITE_P(Requests, RequestFaultSweepTest,
                         ::testing::Values(RequestSweepCase{"Override", u"Ondrix shelf K21 A", u"CECriticalSEL"},
                                           RequestSweepCase{"TableForUnlistedProduct", u"Ondrix tower K99",
                                                            u"CECriticalSEL"},
                                           RequestSweepCase{"TableForOtherName", u"Ondrix shelf K21 A", u"Mode"}),
                         [](const auto &info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zelk::test
