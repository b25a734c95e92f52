// Boots the real driver on the host's boot-services fake, as firmware would
// on a platform with a given product name and SKU, and asks it for defaults
// through its published protocols. Each Boot starts from an image just
// loaded (the host loader's fresh image) on a clean fake with a clean debug
// log, since the driver reads the SKU once at entry.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
#include <ZelkPlatformDefaultTable.h>
}

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk::host {
class FakeBootServices;
}

namespace zelk::defaults {

struct PlatformIdentity {
  // nullopt: the platform's record carries no product name.
  std::optional<std::u16string> productName;
  uint16_t skuId = 0;
};

struct DriverAnswer {
  bool lookupProtocolFound = false;
  EFI_STATUS status = EFI_NOT_FOUND;
  // On EFI_SUCCESS: *Size and the bytes of the returned buffer.
  UINT16 size = 0;
  std::vector<uint8_t> value;
};

class DriverSession {
 public:
  DriverSession();  // the process's one boot-services fake
  ~DriverSession();
  DriverSession(const DriverSession &) = delete;
  DriverSession &operator=(const DriverSession &) = delete;

  // Installs the platform information protocol and runs the image's entry.
  EFI_STATUS Boot(const PlatformIdentity &platform);
  // Registers the table through the registration protocol, as a provider does.
  EFI_STATUS Register(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table);
  // Signals the publish event group, as the platform does.
  EFI_STATUS SignalPublish();
  // GetDefaultValue of the lookup protocol; the returned buffer is freed.
  DriverAnswer Ask(const EFI_GUID &nameSpace, const std::u16string &name);
  // Whether the driver answers the question with EFI_SUCCESS while a table
  // with no SKU tables is registered: then only its product override can
  // have answered. Leaves that empty table registered.
  bool AnswersWithoutTable(const EFI_GUID &nameSpace, const std::u16string &name);
  // The driver's trace messages since Boot (or ClearTraces), line ends as
  // the driver wrote them: formatted, or with SetTraceFormatting(false) each
  // message's format string, which costs no formatting.
  std::vector<std::string> Traces() const;
  void ClearTraces();
  void SetTraceFormatting(bool format);

 private:
  std::unique_ptr<zelk::host::FakeBootServices> fake_;
  bool formatTraces_ = true;
};

// One whole boot for one question: Boot, Register, SignalPublish, Ask.
DriverAnswer AskFreshBoot(DriverSession &session, const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table,
                          const PlatformIdentity &platform, const EFI_GUID &nameSpace, const std::u16string &name);

// EFI_STATUS as the print library's %r shows it ("Success", "Not Found").
std::string StatusText(EFI_STATUS status);

}  // namespace zelk::defaults
