// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverSession.h"

extern "C" {
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Library/PrintLib.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>
#include <Protocol/ZelkPlatformInfo.h>
}

#include "DriverLoader.h"
#include "FakeBootServices.h"
#include "HostDebugLog.h"

namespace zelk::defaults {
namespace {

// The platform information protocol of the simulated platform. The driver
// keeps no pointer to the record beyond a call, but the storage lives for the
// process anyway, as a platform's record lives for the boot.
struct SimulatedPlatform {
  // Backing storage for record.ProductName, which points into this string, so the pointer has to
  // be taken again after each assignment to it.
  std::u16string productName;
  PLATFORM_INFO record{};
};

// One record for the whole process, shared by all sessions: GetPlatformInfo receives no context
// argument, so it can only reach its data through a static. The last Boot decides what it returns.
SimulatedPlatform &Platform() {
  static SimulatedPlatform platform;
  return platform;
}

EFI_STATUS EFIAPI GetPlatformInfo(PLATFORM_INFO **PlatformInfo) {
  *PlatformInfo = &Platform().record;
  return EFI_SUCCESS;
}

PLATFORM_INFO_PROTOCOL mPlatformInfoProtocol = {0x10000, GetPlatformInfo};

// The cast isn't checked against the GUID, so each caller must pair the interface type with its
// own GUID. Returns null when the protocol isn't installed.
template <typename Interface>
Interface *Locate(EFI_BOOT_SERVICES *bootServices, EFI_GUID *guid) {
  VOID *interface = nullptr;
  if (EFI_ERROR(bootServices->LocateProtocol(guid, nullptr, &interface))) {
    return nullptr;
  }
  return static_cast<Interface *>(interface);
}

}  // namespace

DriverSession::DriverSession() : fake_(std::make_unique<zelk::host::FakeBootServices>()) {}

DriverSession::~DriverSession() = default;

EFI_STATUS DriverSession::Boot(const PlatformIdentity &platform) {
  // Both resets come before the driver is loaded, so that what its entry point logs still shows up
  // in Traces() after Boot.
  fake_->Reset();
  ClearTraces();

  SimulatedPlatform &simulated = Platform();
  simulated.record = PLATFORM_INFO{};
  simulated.productName = platform.productName.value_or(u"");
  // An absent name and an empty one stay distinct: nullopt gives a null pointer, while u"" gives a
  // pointer to a lone terminator. The string is assigned first because c_str() must point at its
  // final contents.
  simulated.record.ProductName =
      platform.productName ? reinterpret_cast<const CHAR16 *>(simulated.productName.c_str()) : nullptr;
  simulated.record.SkuId = platform.skuId;

  // A null handle asks for a new one to be created; the GUID and interface pairs that follow end
  // at the nullptr.
  EFI_HANDLE platformHandle = nullptr;
  EFI_STATUS status = fake_->BootServices()->InstallMultipleProtocolInterfaces(
      &platformHandle, &gZelkPlatformInfoProtocolGuid, &mPlatformInfoProtocol, nullptr);
  if (EFI_ERROR(status)) {
    return status;
  }

  // Loading comes last because the entry point reads the SKU, so the record must be filled and its
  // protocol installed by then.
  return zelk::host::LoadDriverImage(*fake_);
}

// EFI_NOT_FOUND here can mean that the registration protocol is absent; any other path returns the
// driver's own status.
EFI_STATUS DriverSession::Register(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table) {
  auto *registration = Locate<PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL>(
      fake_->BootServices(), &gZelkPlatformDefaultTableRegistrationProtocolGuid);
  if (registration == nullptr) {
    return EFI_NOT_FOUND;
  }
  return registration->RegisterTable(registration, table);
}

EFI_STATUS DriverSession::SignalPublish() { return fake_->SignalGroup(gZelkPlatformDefaultAttributePublishEventGuid); }

// A missing lookup protocol leaves the default status EFI_NOT_FOUND, so only lookupProtocolFound
// tells it apart from a driver that found no value.
DriverAnswer DriverSession::Ask(const EFI_GUID &nameSpace, const std::u16string &name) {
  DriverAnswer answer;
  auto *lookup =
      Locate<PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL>(fake_->BootServices(), &gZelkPlatformDefaultAttributeProtocolGuid);
  if (lookup == nullptr) {
    return answer;
  }
  answer.lookupProtocolFound = true;

  UINT16 size = 0;
  VOID *value = nullptr;
  answer.status =
      lookup->GetDefaultValue(lookup, &nameSpace, reinterpret_cast<const CHAR16 *>(name.c_str()), &size, &value);
  // The buffer is read and freed on exactly EFI_SUCCESS, not on warning codes. The bytes are
  // copied out before FreePool; a size of 0 gives an empty vector.
  if (answer.status == EFI_SUCCESS) {
    answer.size = size;
    const auto *bytes = static_cast<const uint8_t *>(value);
    answer.value.assign(bytes, bytes + size);
    fake_->BootServices()->FreePool(value);
  }
  return answer;
}

bool DriverSession::AnswersWithoutTable(const EFI_GUID &nameSpace, const std::u16string &name) {
  // Static because the table stays registered after this call returns. A failed registration
  // yields false without asking, and a caller that wants answers from its own table afterwards
  // must register it again.
  static const PLATFORM_DEFAULT_ATTRIBUTE_TABLE empty = {PLATFORM_DEFAULT_TABLE_VERSION, 0, nullptr};
  return !EFI_ERROR(Register(&empty)) && Ask(nameSpace, name).status == EFI_SUCCESS;
}

std::vector<std::string> DriverSession::Traces() const { return zelk::host::DebugTexts(); }

void DriverSession::ClearTraces() {
  zelk::host::ResetDebugLog();
  // Applied again after the reset, so that the session's choice of formatting carries over from
  // one Boot to the next.
  zelk::host::SetDebugFormatting(formatTraces_);
}

void DriverSession::SetTraceFormatting(bool format) {
  formatTraces_ = format;
  zelk::host::SetDebugFormatting(format);
}

DriverAnswer AskFreshBoot(DriverSession &session, const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table,
                          const PlatformIdentity &platform, const EFI_GUID &nameSpace, const std::u16string &name) {
  DriverAnswer failed;
  // The chain stops at the first step that fails and keeps that step's status, with
  // lookupProtocolFound still false because nothing was asked.
  if (EFI_ERROR(failed.status = session.Boot(platform)) || EFI_ERROR(failed.status = session.Register(table)) ||
      EFI_ERROR(failed.status = session.SignalPublish())) {
    return failed;
  }
  return session.Ask(nameSpace, name);
}

std::string StatusText(EFI_STATUS status) {
  CHAR8 text[64];
  // AsciiSPrint is given the buffer's size and truncates to it, terminator included.
  AsciiSPrint(text, sizeof(text), "%r", status);
  return text;
}

}  // namespace zelk::defaults
