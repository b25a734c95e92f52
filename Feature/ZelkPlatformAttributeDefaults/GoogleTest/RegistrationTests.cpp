// Table registration: the last registration wins, NULL withdraws, and the
// table is neither read nor checked when it is registered.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverHarness.h"

extern "C" {
#include "../ZelkPlatformAttributeDefaultsDxe.h"
}

namespace zelk::test {
namespace {

class RegistrationTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
    ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
  }
};

TEST_F(RegistrationTest, TableOfAnotherVersionIsAcceptedThenFailsEveryLookup) {
  TableBuilder builder({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Auto")}}}, 2);
  EXPECT_EQ(Register(builder.Table()), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).status, EFI_INCOMPATIBLE_VERSION);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Other")).status, EFI_INCOMPATIBLE_VERSION);
}

TEST_F(RegistrationTest, LastRegistrationWinsAndNullWithdraws) {
  TableBuilder a({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"FromA"), Text(u"OnlyInA", u"1")}}});
  TableBuilder b({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"FromB")}}});

  ASSERT_EQ(Register(a.Table()), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"FromA");

  ASSERT_EQ(Register(b.Table()), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"FromB");
  EXPECT_EQ(Ask(&kNamespaceA, W(u"OnlyInA")).status, EFI_NOT_FOUND);

  ASSERT_EQ(Register(nullptr), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).status, EFI_NOT_FOUND);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).status, EFI_NOT_FOUND);
}

TEST_F(RegistrationTest, RegisteringDoesNotReadTheTable) {
  // Registration keeps the pointer only; an unreadable address proves it.
  auto *unreadable = reinterpret_cast<const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *>(static_cast<uintptr_t>(0x10));
  EXPECT_EQ(Register(unreadable), EFI_SUCCESS);
  EXPECT_EQ(mPlatformAttributeDefaultsInstance.Table, unreadable);
  EXPECT_EQ(Register(nullptr), EFI_SUCCESS);
}

TEST_F(RegistrationTest, EveryLookupUsesTheTableOfTheMoment) {
  TableBuilder builder({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Before")}}});
  ASSERT_EQ(Register(builder.Table()), EFI_SUCCESS);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"Before");

  // The provider owns the table; a change it makes shows on the next request.
  static const char16_t kAfter[] = u"After";
  PLATFORM_DEFAULT_ATTRIBUTE *attribute = const_cast<PLATFORM_DEFAULT_ATTRIBUTE *>(builder.Table()->SkuTables[0].Attributes);
  attribute->Value = kAfter;
  attribute->ValueSize = sizeof(kAfter);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"After");
}

}  // namespace
}  // namespace zelk::test
