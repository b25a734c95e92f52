// The fixture of every driver test: a fresh boot-services fake and a clean
// debug log; the driver loads through the host loader, as a fresh image. Helpers load the driver, reach its protocols and ask for
// defaults the way consumer modules do.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
#include <Guid/ZelkPlatformDefaultAttributePublishEvent.h>
#include <Library/DebugLib.h>
#include <Library/UefiBootServicesTableLib.h>
#include <Protocol/ZelkPlatformDefaultAttribute.h>
#include <Protocol/ZelkPlatformDefaultTableRegistration.h>
}

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverLoader.h"
#include "FakeBootServices.h"
#include "HostDebugLog.h"
#include "PlatformInfoFake.h"
#include "TableBuilder.h"
#include "Utf16.h"

namespace zelk::test {

// What a request gave back, and whether it touched the caller's outputs.
struct Answer {
  EFI_STATUS status = EFI_SUCCESS;
  bool sizeTouched = false;
  bool valueTouched = false;
  UINT16 size = 0;
  std::vector<UINT8> value;  // the returned buffer's bytes, when one came back
  bool valueFromPool = false;  // the buffer is an outstanding pool buffer of exactly `size` bytes
  std::u16string Text() const;  // the value read as UTF-16 up to its terminator
};

// Tells whether this build traces (the release configuration does not).
constexpr bool kTracesEnabled =
#if defined(MDEPKG_NDEBUG)
    false;
#else
    true;
#endif

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the image and runs its standard entry, as firmware does.
  EFI_STATUS LoadDriver();
  EFI_HANDLE ImageHandle() const { return imageHandle_; }

  PLATFORM_DEFAULT_TABLE_REGISTRATION_PROTOCOL *Registration() const;
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *LookupProtocol() const;
  EFI_STATUS Register(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table) const;
  EFI_STATUS SignalPublish();

  // Asks through the lookup protocol's GetDefaultValue, as a consumer does;
  // frees a returned buffer with the pool service.
  Answer Ask(const EFI_GUID *nameSpace, const CHAR16 *name);
  // Asks the table lookup directly.
  Answer AskTable(const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table, const EFI_GUID *nameSpace, UINT16 skuId,
                  const CHAR16 *name);

  // The traces since the last ClearTraces, line ends as the driver wrote them.
  std::vector<std::string> Traces() const;
  void ClearTraces() const;
  // Compares the traces exactly in the debug configuration, each at its
  // level, less the lines whose level the build's fixed level
  // (PcdFixedDebugPrintErrorLevel) leaves out; in the release configuration
  // there must be none at all.
  void ExpectTraces(const std::vector<std::string> &expected) const;

  zelk::host::FakeBootServices fake_;

 private:
  template <typename Call>
  Answer Collect(Call call);

  EFI_HANDLE imageHandle_ = nullptr;
};

// The level at which the driver traces a line, as the test side states it
// (Tests/Facts/DriverTraces.h): DEBUG_ERROR for the override hits and the
// built-in table's replacement, DEBUG_VERBOSE for every other.
UINTN TraceLevelOf(const std::string &line);

// The namespace GUIDs that tests use, and their trace text.
extern const EFI_GUID kNamespaceA;
extern const EFI_GUID kNamespaceB;
std::string GuidText(const EFI_GUID &guid);

}  // namespace zelk::test
