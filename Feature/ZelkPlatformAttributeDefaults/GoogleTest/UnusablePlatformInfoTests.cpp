// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent
//
// A platform information protocol that is installed but supplies no usable
// record: the driver takes the SKU as unreported and treats the product name
// as absent, as when the protocol is missing, and never reads through a NULL
// pointer.

#include "DriverHarness.h"

extern "C" {
#include "../ZelkPlatformAttributeDefaultsDxe.h"
}
#include "ExpectedTraces.h"

#include <functional>
#include <ostream>

namespace zelk::test {
namespace {

namespace t = trace;

struct UnusableCase {
  const char *what;
  std::function<EFI_HANDLE()> install;
  UINT16 skuAtEntry;  // what the driver reads at entry
};

void PrintTo(const UnusableCase &unusable, std::ostream *out) { *out << unusable.what; }

// Answers tell which SKU the table search used.
const std::vector<SkuTableSpec> kTable = {
    {SKU_MATCH_ONLY, 0xFFFF, kNamespaceA, {Text(u"CECriticalSEL", u"Unreported")}},
    {SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"CECriticalSEL", u"Disabled")}},
};

class UnusablePlatformInfoTest : public DriverTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusablePlatformInfoTest, SkuIsReadAsAtEntryAndTheOverrideFallsThroughToTheTable) {
  ASSERT_NE(GetParam().install(), nullptr);
  ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.SkuId, GetParam().skuAtEntry);
  ASSERT_EQ(SignalPublish(), EFI_SUCCESS);

  // No table: the answer of a platform without the protocol, and no product
  // name is traced, since there is none.
  ClearTraces();
  Answer answer = Ask(&kNamespaceA, W(u"CECriticalSEL"));
  EXPECT_EQ(answer.status, EFI_NOT_FOUND);
  EXPECT_FALSE(answer.sizeTouched);
  EXPECT_FALSE(answer.valueTouched);
  ExpectTraces({t::Request()});

  TableBuilder table(kTable);
  ASSERT_EQ(Register(table.Table()), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).Text(), GetParam().skuAtEntry == 0xFFFF ? u"Unreported" : u"Disabled");
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, UnusablePlatformInfoTest,
    ::testing::Values(UnusableCase{"NullInterface", [] { return PlatformInfoFake::InstallWithoutInterface(); }, 0xFFFF},
                      UnusableCase{"NullGetPlatformInfo",
                                   [] { return PlatformInfoFake::InstallWithoutGetPlatformInfo(); }, 0xFFFF},
                      UnusableCase{"NoRecord", [] { return PlatformInfoFake::InstallWithoutRecord(); }, 0xFFFF},
                      // A record without a product name still reports its SKU.
                      UnusableCase{"NullProductName", [] { return PlatformInfoFake::Install(std::nullopt, 4); }, 4}),
    [](const auto &info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zelk::test
