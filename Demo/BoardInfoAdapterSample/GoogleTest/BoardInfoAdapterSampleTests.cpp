// The board information adapter sample before the real driver: the board's
// identity in its own layout becomes the platform information that the
// driver reads at its entry, and an identity that cannot be reported installs
// nothing.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <cstring>

#include "DriverHarness.h"

extern "C" {
#include <Protocol/ZelkPlatformInfo.h>
#include "SampleBoardIdentity.h"

// What EDK II's AutoGen.c defines for the module from its .inf.
EFI_GUID gZelkSampleBoardIdentityProtocolGuid = ZELK_SAMPLE_BOARD_IDENTITY_PROTOCOL_GUID;

EFI_STATUS EFIAPI BoardInfoAdapterSampleEntryPoint(IN EFI_HANDLE ImageHandle, IN EFI_SYSTEM_TABLE *SystemTable);
}

namespace zelk::test {
namespace {

const EFI_GUID kSetupNamespace = {0x3f8e2a61, 0x94c7, 0x4b1d, {0xa0, 0xe5, 0x7c, 0x2b, 0x9d, 0x4f, 0x1e, 0x36}};

class BoardInfoAdapterTest : public DriverTest {
 protected:
  // Installs the board's identity, as the board module does.
  void InstallBoard(UINT8 skuStraps, const CHAR8 *modelName) {
    board_.Revision = SAMPLE_BOARD_IDENTITY_REVISION;
    board_.SkuStraps = skuStraps;
    board_.ModelName = modelName;
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(gBS->InstallMultipleProtocolInterfaces(&handle, &gZelkSampleBoardIdentityProtocolGuid, &board_, nullptr),
              EFI_SUCCESS);
  }

  EFI_STATUS StartAdapter() { return BoardInfoAdapterSampleEntryPoint(fake_.CreateImageHandle(), fake_.SystemTable()); }

  PLATFORM_INFO *Reported() {
    PLATFORM_INFO_PROTOCOL *protocol = nullptr;
    if (EFI_ERROR(gBS->LocateProtocol(&gZelkPlatformInfoProtocolGuid, nullptr, reinterpret_cast<VOID **>(&protocol)))) {
      return nullptr;
    }
    PLATFORM_INFO *info = nullptr;
    EXPECT_EQ(protocol->GetPlatformInfo(&info), EFI_SUCCESS);
    return info;
  }

  SAMPLE_BOARD_IDENTITY_PROTOCOL board_{};
};

// The board reports its model in ASCII and its SKU in 8 bits; the driver
// that starts afterwards answers for that product and SKU.
TEST_F(BoardInfoAdapterTest, TheBoardsIdentityReachesTheDriver) {
  static const CHAR8 kModel[] = "Ondrix shelf K21 A";
  InstallBoard(2, kModel);
  ASSERT_EQ(StartAdapter(), EFI_SUCCESS);

  PLATFORM_INFO *info = Reported();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(info->ProductName)), u"Ondrix shelf K21 A");
  EXPECT_EQ(info->SkuId, 2);

  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  const TableBuilder table({
      {SKU_MATCH_ONLY, 2, kSetupNamespace, {Text(u"Turbo", u"Disabled")}},
      {SKU_MATCH_ALL, 0, kSetupNamespace, {Text(u"Turbo", u"Enabled"), Text(u"CECriticalSEL", u"Disabled")}},
  });
  ASSERT_EQ(Register(table.Table()), EFI_SUCCESS);
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kSetupNamespace, W(u"Turbo")).Text(), u"Disabled");        // SKU 2's own table
  EXPECT_EQ(Ask(&kSetupNamespace, W(u"CECriticalSEL")).Text(), u"Enabled");  // a listed product
}

TEST_F(BoardInfoAdapterTest, AnIdentityThatCannotBeReportedInstallsNothing) {
  static const CHAR8 kEmpty[] = "";
  static const CHAR8 kControl[] = "Ondrix\tshelf";
  static const CHAR8 kBeyondAscii[] = "Ondrix \xC3\xA9";
  static CHAR8 kUnterminated[64];
  std::memset(kUnterminated, 'A', sizeof(kUnterminated));
  static const CHAR8 kLongest[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJK";  // 63
  static_assert(sizeof(kLongest) == 64);

  struct Case {
    const char *what;
    const CHAR8 *name;
    EFI_STATUS status;
  };
  for (const Case &c : {Case{"no name", nullptr, EFI_NOT_FOUND}, Case{"an empty name", kEmpty, EFI_NOT_FOUND},
                        Case{"a control character", kControl, EFI_NOT_FOUND},
                        Case{"a byte beyond ASCII", kBeyondAscii, EFI_NOT_FOUND},
                        Case{"64 characters, no terminator among them", kUnterminated, EFI_NOT_FOUND},
                        Case{"63 characters", kLongest, EFI_SUCCESS}}) {
    SCOPED_TRACE(c.what);
    fake_.Reset();
    zelk::host::ClearDebugMessages();
    InstallBoard(7, c.name);
    EXPECT_EQ(StartAdapter(), c.status);
    EXPECT_EQ(Reported() != nullptr, c.status == EFI_SUCCESS);
    if (kTracesEnabled && c.status != EFI_SUCCESS) {
      const std::vector<zelk::host::DebugMessage> messages = zelk::host::DebugMessages();
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].level, static_cast<UINTN>(DEBUG_ERROR));
      EXPECT_EQ(messages[0].text,
                "BoardInfoAdapterSample: the board's model name is not 1 to 63 printable ASCII characters\r\n");
    }
  }
}

TEST_F(BoardInfoAdapterTest, WithoutTheBoardsProtocolNothingIsInstalled) {
  EXPECT_EQ(StartAdapter(), EFI_NOT_FOUND);
  EXPECT_EQ(Reported(), nullptr);
  if (kTracesEnabled) {
    const std::vector<zelk::host::DebugMessage> messages = zelk::host::DebugMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "BoardInfoAdapterSample: no board identity: Not Found\r\n");
  }
}

}  // namespace
}  // namespace zelk::test
