// The debug library as the driver uses it: a message is formatted only when
// the print switch is on and its level is enabled, messages are cut at 256
// bytes, assertions report in the platform's format, and the release
// configuration compiles both to nothing.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "DriverHarness.h"

extern "C" {
#include <Library/DebugLib.h>
}

namespace zelk::test {
namespace {

using zelk::host::DebugMessages;

class DebugLibTest : public DriverTest {
 protected:
  // Counts how often DEBUG evaluated its arguments, i.e. began to format.
  const char *Counted(const char *text) {
    ++evaluations_;
    return text;
  }
  unsigned evaluations_ = 0;
};

struct GateCase {
  const char *what;
  UINT8 propertyMask;
  UINTN levelMask;
  UINTN messageLevel;
  bool prints;
};

class DebugGateTest : public DebugLibTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(DebugGateTest, FormatsOnlyWhenSwitchAndLevelAllowIt) {
  const GateCase &c = GetParam();
  zelk::host::SetDebugPropertyMask(c.propertyMask);
  zelk::host::SetDebugLevelMask(c.levelMask);

  DEBUG ((c.messageLevel, "%a %d\n", Counted("value"), 7));

  const bool expectPrint = kTracesEnabled && c.prints;
  EXPECT_EQ(evaluations_, expectPrint ? 1u : 0u);
  ASSERT_EQ(DebugMessages().size(), expectPrint ? 1u : 0u);
  if (expectPrint) {
    EXPECT_EQ(DebugMessages()[0].level, c.messageLevel);
    EXPECT_EQ(DebugMessages()[0].text, "value 7\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, DebugGateTest,
    ::testing::Values(GateCase{"PrintOnLevelOn", DEBUG_PROPERTY_DEBUG_PRINT_ENABLED, DEBUG_VERBOSE, DEBUG_VERBOSE, true},
                      GateCase{"PrintOff", DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED, DEBUG_VERBOSE | DEBUG_ERROR,
                               DEBUG_VERBOSE, false},
                      GateCase{"LevelMaskedOut", DEBUG_PROPERTY_DEBUG_PRINT_ENABLED, DEBUG_ERROR, DEBUG_VERBOSE, false},
                      GateCase{"ErrorLevelOn", DEBUG_PROPERTY_DEBUG_PRINT_ENABLED, DEBUG_ERROR, DEBUG_ERROR, true}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(DebugLibTest, DisabledLevelIsNotFormattedEvenWhenCalledDirectly) {
  zelk::host::SetDebugLevelMask(DEBUG_ERROR);
  DebugPrint(DEBUG_VERBOSE, "%a\n", "dropped");
  EXPECT_TRUE(DebugMessages().empty());
}

TEST_F(DebugLibTest, LongMessagesAreCutTo255Characters) {
  std::string longText(400, 'x');
  DebugPrint(DEBUG_ERROR, "%a", longText.c_str());
  ASSERT_EQ(DebugMessages().size(), 1u);
  EXPECT_EQ(DebugMessages()[0].text, std::string(255, 'x'));
}

// The message is written up to its first NUL, not as long as the print says:
// a UTF-16 character whose low byte is 0 ends it.
TEST_F(DebugLibTest, MessageEndsAtItsFirstNulByte) {
  static const char16_t kValue[] = {u'A', 0x0100, u'B', 0};
  DebugPrint(DEBUG_ERROR, "[%s]\n", reinterpret_cast<const CHAR16 *>(kValue));
  ASSERT_EQ(DebugMessages().size(), 1u);
  EXPECT_EQ(DebugMessages()[0].text, "[A");
}

TEST_F(DebugLibTest, FailedAssertionReportsModuleFileLineAndText) {
  const int line = __LINE__ + 1;
  ASSERT (1 + 1 == 3);
  (void)line;

  std::vector<std::string> reports = zelk::host::AssertionReports();
  zelk::host::ClearDebugMessages();
#if defined(MDEPKG_NDEBUG)
  EXPECT_TRUE(reports.empty());
#else
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::string("ASSERT [ZelkPlatformAttributeDefaultsDxe] ") + __FILE__ + "(" +
                            std::to_string(line) + "): 1 + 1 == 3\n");
#endif
}

TEST_F(DebugLibTest, AssertionChecksOffReportNothing) {
  zelk::host::SetDebugPropertyMask(DEBUG_PROPERTY_DEBUG_PRINT_ENABLED);
  ASSERT (Counted("never") == nullptr);
  EXPECT_TRUE(zelk::host::AssertionReports().empty());
  EXPECT_EQ(evaluations_, 0u);
}

TEST_F(DebugLibTest, HoldingAssertionEvaluatesItsConditionOnlyWhenChecksAreOn) {
  ASSERT (Counted("held") != nullptr);
  EXPECT_TRUE(zelk::host::AssertionReports().empty());
  EXPECT_EQ(evaluations_, kTracesEnabled ? 1u : 0u);
}

}  // namespace
}  // namespace zelk::test
