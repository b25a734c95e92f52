// The capture of the debug output under MdePkg's debug library: each message
// is recorded once with its level and text, an assertion report as a report
// and not as a message, and the switches the tests set reach the library.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

extern "C" {
#include <Uefi.h>
#include <Library/DebugLib.h>
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostDebugLog.h"

namespace zelk::host {
namespace {

// Sends messages and assertions through the debug library's own functions and reads back what the
// capture recorded. Messages and assertion reports are kept in separate lists, and the level and
// property masks decide what gets through. The log and the masks are shared state outside the
// fixture, so it resets them before and after each test.
class HostDebugLogTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDebugLog(); }
  void TearDown() override { ResetDebugLog(); }
};

TEST_F(HostDebugLogTest, MessageIsRecordedOnceWithItsLevelAndText) {
  DebugPrint(DEBUG_VERBOSE, "value %d of %a\n", 7, "seven");
  ASSERT_EQ(DebugMessages().size(), 1u);
  EXPECT_EQ(DebugMessages()[0].level, static_cast<UINTN>(DEBUG_VERBOSE));
  // The recorded message ends in "\r\n" although the format has only "\n"; DebugTexts gives the
  // same text with a plain "\n".
  EXPECT_EQ(DebugMessages()[0].text, "value 7 of seven\r\n");
  EXPECT_EQ(DebugTexts(), std::vector<std::string>{"value 7 of seven\n"});
  EXPECT_TRUE(AssertionReports().empty());
}

TEST_F(HostDebugLogTest, EachMessageKeepsItsOwnLevel) {
  DebugPrint(DEBUG_ERROR, "first\n");
  DebugPrint(DEBUG_INFO, "second\n");
  ASSERT_EQ(DebugMessages().size(), 2u);
  EXPECT_EQ(DebugMessages()[0].level, static_cast<UINTN>(DEBUG_ERROR));
  EXPECT_EQ(DebugMessages()[1].level, static_cast<UINTN>(DEBUG_INFO));
}

struct MaskCase {
  const char *name;
  UINTN levelMask;
  UINTN messageLevel;
  bool recorded;
};

// Deriving from HostDebugLogTest matters because its TearDown undoes the mask that each case sets.
class HostDebugLevelMaskTest : public HostDebugLogTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(HostDebugLevelMaskTest, TheLevelMaskDecidesWhatIsRecorded) {
  SetDebugLevelMask(GetParam().levelMask);
  DebugPrint(GetParam().messageLevel, "text\n");
  EXPECT_EQ(DebugMessages().size(), GetParam().recorded ? 1u : 0u);
}

// Levels are separate bits, not a scale: a mask of error, verbose and info still drops a warning.
// Each name becomes part of a test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Levels, HostDebugLevelMaskTest,
                         ::testing::Values(MaskCase{"ErrorInErrorMask", DEBUG_ERROR, DEBUG_ERROR, true},
                                           MaskCase{"InfoInErrorMask", DEBUG_ERROR, DEBUG_INFO, false},
                                           MaskCase{"VerboseInDefaultMask", DEBUG_ERROR | DEBUG_VERBOSE | DEBUG_INFO,
                                                    DEBUG_VERBOSE, true},
                                           MaskCase{"WarnInDefaultMask", DEBUG_ERROR | DEBUG_VERBOSE | DEBUG_INFO,
                                                    DEBUG_WARN, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(HostDebugLogTest, AssertionIsARecordedReportAndNoMessage) {
  // The call has to return for the checks below to run, so an assertion here is recorded and does
  // not stop the program.
  DebugAssert("Driver.cpp", 42, "Table != NULL");
  EXPECT_TRUE(DebugMessages().empty());
  EXPECT_EQ(AssertionReports(),
            std::vector<std::string>{"ASSERT [FakeBootServicesTests] Driver.cpp(42): Table != NULL\n"});
}

TEST_F(HostDebugLogTest, PropertyMaskReachesTheLibraryAndResetRestoresIt) {
  // A zero mask turns off both prints and assertions, which shows that the library reads the value
  // set here.
  SetDebugPropertyMask(0);
  EXPECT_FALSE(DebugPrintEnabled());
  EXPECT_FALSE(DebugAssertEnabled());
  ResetDebugLog();
  EXPECT_TRUE(DebugPrintEnabled());
  EXPECT_TRUE(DebugAssertEnabled());
  // Verbose is part of the level mask that applies after a reset.
  EXPECT_TRUE(DebugPrintLevelEnabled(DEBUG_VERBOSE));
}

}  // namespace
}  // namespace zelk::host
