// GetDefaultValue: the product override on the listed products, and the table
// for everything else.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <set>

#include "DriverHarness.h"

extern "C" {
#include "../ZelkPlatformAttributeDefaultsDxe.h"
}
#include "ExpectedTraces.h"

namespace zelk::test {
namespace {

namespace t = trace;

// The override list as the test side states it (Tests/Facts), and names next
// to it.
#define TEST_LISTED_PRODUCT(Name) Name,
#define TEST_NEAR_MISS_PRODUCT(Name)
const char *const kListedProducts[] = {
#include "ProductOverrideList.h"
};
#undef TEST_LISTED_PRODUCT
#undef TEST_NEAR_MISS_PRODUCT
#define TEST_LISTED_PRODUCT(Name)
#define TEST_NEAR_MISS_PRODUCT(Name) Name,
const char *const kNearMissProducts[] = {
#include "ProductOverrideList.h"
};
#undef TEST_LISTED_PRODUCT
#undef TEST_NEAR_MISS_PRODUCT

// A table that gives CECriticalSEL another value, so an override is visible.
class RequestTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
    ASSERT_EQ(SignalPublish(), EFI_SUCCESS);
    // Removes the lines of the entry and the publication, so each test compares only what its own
    // requests trace.
    ClearTraces();
  }

  // Kept out of SetUp because several tests need the state before a table is registered.
  void RegisterTable() { ASSERT_EQ(Register(table_.Table()), EFI_SUCCESS); }

  // The traces of a search of table_ in namespace A that finds CECriticalSEL.
  std::vector<std::string> TableHitTraces(UINT16 skuId) const {
    // The search stops at the first match, so there is one attribute line and none for the
    // lower-case name that follows it in the table.
    return {t::LookupEntered(),
            t::Searching("CECriticalSEL", skuId, kNamespaceA),
            t::SkuTable(SKU_MATCH_ALL, 0, kNamespaceA),
            t::StartChecking(0),
            t::Attribute("CECriticalSEL", "Disabled"),
            t::Found("CECriticalSEL", "Disabled"),
            t::LookupExit("Success")};
  }

  // Two names that differ only in case carry different values, so an answer shows whether names
  // are compared exactly.
  TableBuilder table_{{{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"CECriticalSEL", u"Disabled"), Text(u"cecriticalsel", u"lower")}}}};
};

TEST_F(RequestTest, OverrideListHoldsTheNineteenProductsInOrderThenAnEmptyName) {
  size_t index = 0;
  for (const char *product : kListedProducts) {
    // CHAR16 and char16_t are both 16 bits wide, so the cast only lets the entry be compared as a
    // standard string.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(mProductOverrideList[index])), ToU16(product));
    ++index;
  }
  // After the loop the index is 19, one past the last product. The zero character there marks the
  // end of the list, so a new product has to go before it.
  EXPECT_EQ(mProductOverrideList[index][0], 0);
}

class OverrideTest : public RequestTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(OverrideTest, ListedProductGetsEnabledWithoutConsultingTheTable) {
  PlatformInfoFake::Install(ToU16(GetParam()), 1);
  RegisterTable();

  // Any namespace, even one the table does not serve.
  Answer answer = Ask(&kNamespaceB, W(u"CECriticalSEL"));

  ASSERT_EQ(answer.status, EFI_SUCCESS);
  EXPECT_EQ(answer.size, 16);
  EXPECT_EQ(answer.Text(), u"Enabled");
  EXPECT_TRUE(answer.valueFromPool);
  // The two hits at DEBUG_ERROR, the others at DEBUG_VERBOSE (ExpectTraces
  // checks each line's level, and leaves out what the fixed level masks).
  ExpectTraces({t::Request(), t::ProductName(GetParam()), t::InOverrideList(GetParam()), t::Overriding()});
  if (kTracesEnabled && DebugPrintLevelEnabled(DEBUG_ERROR)) {
    EXPECT_EQ(zelk::host::DebugMessages().back().level, static_cast<UINTN>(DEBUG_ERROR));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryListedProduct, OverrideTest, ::testing::ValuesIn(kListedProducts));

// The namespace matters only to the table search, so a null one is no obstacle when the override
// answers.
TEST_F(RequestTest, OverrideAppliesWithoutATableAndWithoutANamespace) {
  PlatformInfoFake::Install(u"Ondrix field unit K34 F", 1);
  Answer answer = Ask(nullptr, W(u"CECriticalSEL"));
  EXPECT_EQ(answer.status, EFI_SUCCESS);
  EXPECT_EQ(answer.Text(), u"Enabled");
}

TEST_F(RequestTest, UnlistedProductFallsThroughToTheTable) {
  PlatformInfoFake::Install(u"Ondrix tower K99", 1);
  RegisterTable();

  Answer answer = Ask(&kNamespaceA, W(u"CECriticalSEL"));

  ASSERT_EQ(answer.status, EFI_SUCCESS);
  EXPECT_EQ(answer.Text(), u"Disabled");
  // The driver was loaded before the platform information existed.
  std::vector<std::string> expected = {t::Request(), t::ProductName("Ondrix tower K99"), t::NotOverriding()};
  // The search lines carry SKU 0xFFFF although the platform now reports 1, because the SKU was
  // stored at the entry.
  for (const std::string &line : TableHitTraces(0xFFFF)) {
    expected.push_back(line);
  }
  ExpectTraces(expected);
}

TEST_F(RequestTest, UnlistedProductWithoutATableIsNotFound) {
  PlatformInfoFake::Install(u"Ondrix tower K99", 1);

  Answer answer = Ask(&kNamespaceA, W(u"CECriticalSEL"));

  EXPECT_EQ(answer.status, EFI_NOT_FOUND);
  // On this failure neither output is written, so a caller keeps whatever it had put there.
  EXPECT_FALSE(answer.sizeTouched || answer.valueTouched);
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
  ExpectTraces({t::Request(), t::ProductName("Ondrix tower K99"), t::NotOverriding()});
}

// The override's two DEBUG_ERROR lines obey the debug library's switches and
// vanish from a release build, like every other trace.
struct OverrideSwitchCase {
  const char *what;
  UINT8 propertyMask;
  UINTN levelMask;
  // Whether the two override lines are expected in a build that has traces at all.
  bool traced;
};

class OverrideTraceSwitchTest : public RequestTest, public ::testing::WithParamInterface<OverrideSwitchCase> {};

TEST_P(OverrideTraceSwitchTest, OverrideTracesOnlyWhereTheSwitchesAllowIt) {
  PlatformInfoFake::Install(u"Ondrix shelf K21 B", 1);
  zelk::host::SetDebugPropertyMask(GetParam().propertyMask);
  zelk::host::SetDebugLevelMask(GetParam().levelMask);

  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).Text(), u"Enabled");

  std::vector<std::string> expected;
  // A fixed level without DEBUG_ERROR masks them whatever the run-time level.
  if (kTracesEnabled && GetParam().traced && DebugPrintLevelEnabled(DEBUG_ERROR)) {
    expected = {t::InOverrideList("Ondrix shelf K21 B"), t::Overriding()};
  }
  EXPECT_EQ(Traces(), expected);
}

// Printing needs both switches: the print bit of the property mask and DEBUG_ERROR in the level
// mask. The first case has both, the second and third lack the print bit, and the last has a level
// mask of DEBUG_INFO alone.
INSTANTIATE_TEST_SUITE_P(
    DebugSwitches, OverrideTraceSwitchTest,
    ::testing::Values(
        OverrideSwitchCase{"ErrorLevelOn", DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED | DEBUG_PROPERTY_DEBUG_PRINT_ENABLED,
                           DEBUG_ERROR, true},
        OverrideSwitchCase{"PrintSwitchOff", DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED, DEBUG_ERROR, false},
        OverrideSwitchCase{"NothingOn", 0, DEBUG_ERROR, false},
        OverrideSwitchCase{"ErrorLevelOff", DEBUG_PROPERTY_DEBUG_PRINT_ENABLED, DEBUG_INFO, false}),
    [](const auto &info) { return std::string(info.param.what); });

struct NearMiss {
  const char *what;
  std::u16string product;
};

class ProductNearMissTest : public RequestTest, public ::testing::WithParamInterface<NearMiss> {};

// Only an exact match of the whole name counts. "Ondrix shelf K21 FX" lies between the listed "F"
// and "FXN" names, so a prefix comparison in either direction would wrongly accept it.
TEST_P(ProductNearMissTest, IsNotListed) {
  PlatformInfoFake::Install(GetParam().product, 1);
  RegisterTable();
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).Text(), u"Disabled");
  // Asks the list directly as well, so a miss cannot be confused with a request that skipped the
  // override for another reason.
  EXPECT_FALSE(IsProductInDefaultOverrideList(W(GetParam().product)));
}

INSTANTIATE_TEST_SUITE_P(Products, ProductNearMissTest,
                         ::testing::Values(NearMiss{"TrailingCharacter", u"Ondrix shelf K21 A "},
                                           NearMiss{"TrailingLetter", u"Ondrix shelf K21 FX"},
                                           NearMiss{"Prefix", u"Ondrix shelf K21"},
                                           NearMiss{"LetterCase", u"ondrix shelf K21 A"},
                                           NearMiss{"Empty", u""}),
                         [](const auto &info) { return std::string(info.param.what); });

// The names next to the override list that the test side states with it.
class ListNeighbourTest : public RequestTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(ListNeighbourTest, IsNotListed) {
  PlatformInfoFake::Install(ToU16(GetParam()), 1);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).status, EFI_NOT_FOUND);
  EXPECT_FALSE(IsProductInDefaultOverrideList(W(ToU16(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(StatedNearMisses, ListNeighbourTest, ::testing::ValuesIn(kNearMissProducts));

struct NameVariant {
  const char *what;
  std::u16string name;
  std::u16string value;
};

class AttributeNameVariantTest : public RequestTest, public ::testing::WithParamInterface<NameVariant> {};

TEST_P(AttributeNameVariantTest, GoesStraightToTheTable) {
  // A listed product, so the override would answer if the attribute name were compared loosely.
  PlatformInfoFake::Install(u"Ondrix shelf K21 A", 1);
  RegisterTable();

  Answer answer = Ask(&kNamespaceA, W(GetParam().name));

  EXPECT_EQ(answer.Text(), GetParam().value);
  std::vector<std::string> traces = Traces();
  if (kTracesEnabled) {
    ASSERT_FALSE(traces.empty());
    // The first line is that of the search and not the request line, so the name is checked before
    // the override path is entered.
    EXPECT_EQ(traces.front(), t::LookupEntered());
  }
  EXPECT_EQ(PlatformInfoFake::GetPlatformInfoCalls(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Names, AttributeNameVariantTest,
                         ::testing::Values(NameVariant{"LowerCase", u"cecriticalsel", u"lower"},
                                           NameVariant{"OneMoreCharacter", u"CECriticalSELX", u""}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(RequestTest, WithoutPlatformInformationTheOverrideIsSkipped) {
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).status, EFI_NOT_FOUND);
  // The request line appears without a product name, since there is no platform to ask.
  ExpectTraces({t::Request()});

  ClearTraces();
  RegisterTable();
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).Text(), u"Disabled");
  std::vector<std::string> expected = {t::Request()};
  for (const std::string &line : TableHitTraces(0xFFFF)) {
    expected.push_back(line);
  }
  ExpectTraces(expected);
}

TEST_F(RequestTest, PlatformWithoutARecordOrANameCountsAsAbsent) {
  PlatformInfoFake::InstallWithoutRecord();
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).status, EFI_NOT_FOUND);
  PlatformInfoFake::Uninstall();

  // Here the record exists but has no product name. Without a table both forms of absence end in
  // EFI_NOT_FOUND, and with one the table answers.
  PlatformInfoFake::Install(std::nullopt, 1);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).status, EFI_NOT_FOUND);
  RegisterTable();
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).Text(), u"Disabled");
}

// The status of the override attempt is not lost: without a table the caller gets EFI_DEVICE_ERROR
// and not EFI_NOT_FOUND. Once a table is registered, the result of the search takes its place.
TEST_F(RequestTest, LocateFailureStatusComesBackWhenNoTableIsRegistered) {
  PlatformInfoFake::Install(u"Ondrix shelf K21 A", 1);
  fake_.FailNthCall(zelk::host::Service::LocateProtocol, 1, EFI_DEVICE_ERROR);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).status, EFI_DEVICE_ERROR);

  RegisterTable();
  fake_.FailNthCall(zelk::host::Service::LocateProtocol, 1, EFI_DEVICE_ERROR);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).Text(), u"Disabled");
}

TEST_F(RequestTest, ProductNameIsReadAnewOnEveryRequest) {
  PlatformInfoFake::Install(u"Ondrix tower K99", 1);
  RegisterTable();
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).Text(), u"Disabled");

  PlatformInfoFake::Uninstall();
  PlatformInfoFake::Install(u"Ondrix cabinet K34 B", 1);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).Text(), u"Enabled");
  // One call for each of the two requests; a cached name would have given "Disabled" twice.
  EXPECT_EQ(PlatformInfoFake::GetPlatformInfoCalls(), 2u);
}

TEST_F(RequestTest, BeforeAnyTableOnlyTheOverrideAnswers) {
  PlatformInfoFake::Install(u"Ondrix shelf K34 A", 1);
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).status, EFI_NOT_FOUND);
  // With no table the search is not even entered, so an ordinary name leaves no trace.
  ExpectTraces({});
  EXPECT_EQ(Ask(&kNamespaceA, W(u"CECriticalSEL")).Text(), u"Enabled");
}

TEST_F(RequestTest, OverrideAllocationFailureReportsOutOfResources) {
  PlatformInfoFake::Install(u"Ondrix shelf K34 A", 1);
  RegisterTable();
  fake_.FailNthCall(zelk::host::Service::AllocatePool, 1, EFI_OUT_OF_RESOURCES);

  UINT16 size = 0;
  // A non-null marker, so the null check below proves that the failed request wrote the pointer.
  VOID *value = reinterpret_cast<VOID *>(0x1234);
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *protocol = LookupProtocol();
  EXPECT_EQ(protocol->GetDefaultValue(protocol, &kNamespaceA, W(u"CECriticalSEL"), &size, &value),
            EFI_OUT_OF_RESOURCES);
  // The size is already written when the allocation fails, so a caller has to go by the status and
  // not by the size.
  EXPECT_EQ(size, 16);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
}

struct NullRequestCase {
  const char *what;
  bool nullName, nullSize, nullValue;
};

class RequestNullArgumentTest : public RequestTest, public ::testing::WithParamInterface<NullRequestCase> {};

TEST_P(RequestNullArgumentTest, IsRejectedBeforeAnythingIsRead) {
  const NullRequestCase &c = GetParam();
  // With a listed product and a registered table the request would succeed, so the null pointer
  // alone is the reason for the refusal.
  PlatformInfoFake::Install(u"Ondrix shelf K21 A", 1);
  RegisterTable();
  UINT16 size = 0xBEEF;
  VOID *value = reinterpret_cast<VOID *>(0x1234);
  PLATFORM_DEFAULT_ATTRIBUTE_PROTOCOL *protocol = LookupProtocol();

  EXPECT_EQ(protocol->GetDefaultValue(protocol, &kNamespaceA, c.nullName ? nullptr : W(u"CECriticalSEL"),
                                      c.nullSize ? nullptr : &size, c.nullValue ? nullptr : &value),
            EFI_INVALID_PARAMETER);
  // The markers are unchanged: even the output whose pointer was valid is left alone when another
  // argument is null.
  EXPECT_EQ(size, 0xBEEF);
  EXPECT_EQ(value, reinterpret_cast<VOID *>(0x1234));
  EXPECT_EQ(PlatformInfoFake::GetPlatformInfoCalls(), 0u);
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
  ExpectTraces({});
}

INSTANTIATE_TEST_SUITE_P(EachPointer, RequestNullArgumentTest,
                         ::testing::Values(NullRequestCase{"AttributeName", true, false, false},
                                           NullRequestCase{"Size", false, true, false},
                                           NullRequestCase{"Value", false, false, true}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(RequestTest, NullNamespaceIsRejectedByTheTableSearch) {
  RegisterTable();
  Answer answer = Ask(nullptr, W(u"Mode"));
  // The namespace is checked inside the search, after its entry line has been traced, and not with
  // the other arguments at the start of the request.
  EXPECT_EQ(answer.status, EFI_INVALID_PARAMETER);
  EXPECT_FALSE(answer.sizeTouched || answer.valueTouched);
  ExpectTraces({t::LookupEntered(), t::InvalidParameter()});
}

TEST_F(RequestTest, SearchUsesTheSkuReadAtEntry) {
  // 0xFFFF can be matched like an ordinary SKU, so a table may carry values for platforms that
  // reported none. With another stored SKU the second record would answer "Any".
  TableBuilder table({{SKU_MATCH_ONLY, 0xFFFF, kNamespaceA, {Text(u"Mode", u"Unreported")}},
                      {SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Any")}}});
  ASSERT_EQ(Register(table.Table()), EFI_SUCCESS);
  // No platform information at entry: the SKU is the unreported one.
  EXPECT_EQ(Ask(&kNamespaceA, W(u"Mode")).Text(), u"Unreported");
}

}  // namespace
}  // namespace zelk::test
