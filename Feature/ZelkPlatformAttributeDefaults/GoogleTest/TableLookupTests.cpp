// The table lookup: statuses, untouched outputs on failure, the matching
// rules, exact trace sequences, and values read no further than ValueSize.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "DriverHarness.h"

extern "C" {
#include "../ZelkPlatformAttributeDefaultsDxe.h"
}
#include "ExpectedTraces.h"

namespace zelk::test {
namespace {

namespace t = trace;

// An empty subclass gives the unparameterised tests their own suite name; all set-up and helpers
// come from DriverTest.
class TableLookupTest : public DriverTest {};

// ---- Parameters and version ----

struct NullArgumentCase {
  // Becomes the suffix of the generated test name, so it has to be unique within the suite and
  // hold only characters gtest accepts in a name.
  const char *what;
  // A set flag replaces that one argument with nullptr. Each case sets exactly one, so a missing
  // check for a single pointer cannot hide behind another check.
  bool nullTable, nullNamespace, nullName, nullSize, nullValue;
};

class TableLookupNullArgumentTest : public DriverTest, public ::testing::WithParamInterface<NullArgumentCase> {};

// The table is valid and does hold "Mode", so the only thing wrong with each call is its one null
// pointer. The trace list has no "searching" line, which ties the rejection to a point before the
// search starts.
TEST_P(TableLookupNullArgumentTest, IsRejectedBeforeTheTableIsRead) {
  const NullArgumentCase &c = GetParam();
  TableBuilder builder({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Auto")}}});
  // Both outputs start with marker values that the lookup would not produce by itself. A write on
  // the failure path therefore shows up, even one that only clears them to 0 or NULL. The pointer
  // marker is compared and never dereferenced.
  UINT16 size = 0xBEEF;
  VOID *value = reinterpret_cast<VOID *>(0x1234);

  EFI_STATUS status = PlatformAttributeDefaultLookup(c.nullTable ? nullptr : builder.Table(),
                                                     c.nullNamespace ? nullptr : &kNamespaceA, 0,
                                                     c.nullName ? nullptr : W(u"Mode"), c.nullSize ? nullptr : &size,
                                                     c.nullValue ? nullptr : &value);

  EXPECT_EQ(status, EFI_INVALID_PARAMETER);
  EXPECT_EQ(size, 0xBEEF);
  EXPECT_EQ(value, reinterpret_cast<VOID *>(0x1234));
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
  ExpectTraces({t::LookupEntered(), t::InvalidParameter()});
}

INSTANTIATE_TEST_SUITE_P(EachPointer, TableLookupNullArgumentTest,
                         ::testing::Values(NullArgumentCase{"Table", true, false, false, false, false},
                                           NullArgumentCase{"NamespaceGuid", false, true, false, false, false},
                                           NullArgumentCase{"AttributeName", false, false, true, false, false},
                                           NullArgumentCase{"Size", false, false, false, true, false},
                                           NullArgumentCase{"Value", false, false, false, false, true}),
                         [](const auto &info) { return std::string(info.param.what); });

// The versions are both neighbours of 1 and the 16-bit maximum, so a check written as "at least 1"
// or "at most 1" would fail here. The recorded messages are cleared on every pass because each
// pass is compared with its own two traces.
TEST_F(TableLookupTest, AnyVersionButOneIsIncompatible) {
  for (UINT16 version : {0, 2, 0xFFFF}) {
    zelk::host::ClearDebugMessages();
    TableBuilder builder({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Auto")}}}, version);
    Answer answer = AskTable(builder.Table(), &kNamespaceA, 0, W(u"Mode"));
    EXPECT_EQ(answer.status, EFI_INCOMPATIBLE_VERSION) << "version " << version;
    EXPECT_FALSE(answer.sizeTouched || answer.valueTouched);
    ExpectTraces({t::LookupEntered(), t::IncompatibleVersion()});
  }
}

// A count of zero is a valid table and not an error: the search is announced and then ends with no
// record line in between. The SKU 3 in the trace is the one the caller asked for.
TEST_F(TableLookupTest, EmptyTableFindsNothing) {
  TableBuilder builder({});
  Answer answer = AskTable(builder.Table(), &kNamespaceA, 3, W(u"Mode"));
  EXPECT_EQ(answer.status, EFI_NOT_FOUND);
  EXPECT_FALSE(answer.sizeTouched || answer.valueTouched);
  ExpectTraces({t::LookupEntered(), t::Searching("Mode", 3, kNamespaceA), t::LookupExit("Not Found")});
}

// ---- Matching rules ----

struct MatchCase {
  const char *what;
  // Order matters here, because the lookup walks the records from first to last.
  std::vector<SkuTableSpec> skuTables;
  UINT16 skuId;
  const EFI_GUID *nameSpace;
  std::u16string name;
  EFI_STATUS status;
  // Compared only when status is EFI_SUCCESS; cases that expect a miss leave it empty.
  std::u16string value;
};

class TableLookupMatchTest : public DriverTest, public ::testing::WithParamInterface<MatchCase> {};

// A hit must carry the expected text, its terminator and a pool buffer, while a miss must leave
// both outputs alone. The size check counts two bytes per UTF-16 unit plus the NUL, so "first"
// gives (5 + 1) * 2 = 12. The final check holds for hits too, so the buffer behind an answer has
// to be released by the time AskTable returns.
TEST_P(TableLookupMatchTest, AnswersFromTheFirstApplicableSkuTableThatHoldsTheName) {
  const MatchCase &c = GetParam();
  TableBuilder builder(c.skuTables);
  Answer answer = AskTable(builder.Table(), c.nameSpace, c.skuId, W(c.name));
  ASSERT_EQ(answer.status, c.status);
  if (c.status == EFI_SUCCESS) {
    EXPECT_EQ(answer.Text(), c.value);
    EXPECT_EQ(answer.size, (c.value.size() + 1) * 2);
    EXPECT_TRUE(answer.valueFromPool);
  } else {
    EXPECT_FALSE(answer.sizeTouched || answer.valueTouched);
  }
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
}

// This record and the next hold the same name with different values, so the value that comes back
// tells which of the two answered.
const SkuTableSpec kOnly5 = {SKU_MATCH_ONLY, 5, kNamespaceA, {Text(u"X", u"A")}};
const SkuTableSpec kAllA = {SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"X", u"B")}};

// The cases fix how order, match type, SKU and namespace combine. For SKU 5, {kOnly5, kAllA} gives
// "A" but {kAllA, kOnly5} gives "B": the first record that applies and holds the name wins, not
// the most specific one. Match types 0 and 3 are tested with a record whose SKU equals the
// requested one, so only the type can rule it out. 0xFFFF gets no special treatment: it skips
// kOnly5, takes a match-all record, and equals a match-only record for 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Rules, TableLookupMatchTest,
    ::testing::Values(
        MatchCase{"OnlyBeforeAllGivesOnlyToItsSku", {kOnly5, kAllA}, 5, &kNamespaceA, u"X", EFI_SUCCESS, u"A"},
        MatchCase{"OnlyBeforeAllGivesAllToOtherSkus", {kOnly5, kAllA}, 6, &kNamespaceA, u"X", EFI_SUCCESS, u"B"},
        MatchCase{"AllBeforeOnlyShadowsIt", {kAllA, kOnly5}, 5, &kNamespaceA, u"X", EFI_SUCCESS, u"B"},
        MatchCase{"OnlyForAnotherSkuIsSkipped", {kOnly5}, 6, &kNamespaceA, u"X", EFI_NOT_FOUND, u""},
        MatchCase{"MatchTypeZeroNeverApplies",
                  {{0, 5, kNamespaceA, {Text(u"X", u"A")}}}, 5, &kNamespaceA, u"X", EFI_NOT_FOUND, u""},
        MatchCase{"MatchTypeThreeNeverApplies",
                  {{3, 5, kNamespaceA, {Text(u"X", u"A")}}}, 5, &kNamespaceA, u"X", EFI_NOT_FOUND, u""},
        MatchCase{"NamespaceMustMatch", {kAllA}, 5, &kNamespaceB, u"X", EFI_NOT_FOUND, u""},
        MatchCase{"SameNameInAnotherNamespaceIsNotReturned",
                  {{SKU_MATCH_ALL, 0, kNamespaceB, {Text(u"X", u"Other")}}, kAllA}, 5, &kNamespaceA, u"X",
                  EFI_SUCCESS, u"B"},
        MatchCase{"UnreportedSkuMatchesAllRecords", {kOnly5, kAllA}, 0xFFFF, &kNamespaceA, u"X", EFI_SUCCESS, u"B"},
        MatchCase{"UnreportedSkuMatchesOnlyRecordsForFFFF",
                  {{SKU_MATCH_ONLY, 0xFFFF, kNamespaceA, {Text(u"X", u"C")}}, kAllA}, 0xFFFF, &kNamespaceA, u"X",
                  EFI_SUCCESS, u"C"},
        MatchCase{"NamesAreCaseSensitive", {kAllA}, 5, &kNamespaceA, u"x", EFI_NOT_FOUND, u""},
        MatchCase{"NamesCompareInFull", {kAllA}, 5, &kNamespaceA, u"XY", EFI_NOT_FOUND, u""},
        MatchCase{"ApplicableRecordWithoutTheNameDoesNotEndTheSearch",
                  {{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Y", u"1")}}, kAllA}, 5, &kNamespaceA, u"X", EFI_SUCCESS,
                  u"B"},
        MatchCase{"FirstDuplicateWins",
                  {{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"X", u"first"), Text(u"X", u"second")}}}, 1, &kNamespaceA,
                  u"X", EFI_SUCCESS, u"first"},
        MatchCase{"ThirdAttributeOfSecondSkuTable",
                  {{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"P", u"1"), Text(u"Q", u"2"), Text(u"R", u"3")}},
                   {SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"S", u"4"), Text(u"T", u"5"), Text(u"U", u"6")}}},
                  0, &kNamespaceA, u"U", EFI_SUCCESS, u"6"}),
    [](const auto &info) { return std::string(info.param.what); });

// ---- Trace sequences ----

TEST_F(TableLookupTest, TracesEveryRecordAndAttributeInspectedOnTheWayToAHit) {
  // Each record before the last is passed over for a different reason when SKU 2 asks in namespace
  // A: the first is for SKU 7, the second is in namespace B, and the third applies but has no
  // attributes. The third therefore traces "start checking" and goes straight on to the next
  // record. "Start checking" shows the record's own SKU, which is why the last record traces 0 and
  // not the requested 2.
  TableBuilder builder({{SKU_MATCH_ONLY, 7, kNamespaceA, {Text(u"Mode", u"Wrong")}},
                        {SKU_MATCH_ALL, 0, kNamespaceB, {Text(u"Mode", u"Other")}},
                        {SKU_MATCH_ONLY, 2, kNamespaceA, {}},
                        {SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Fan", u"Quiet"), Text(u"Mode", u"Auto")}}});

  Answer answer = AskTable(builder.Table(), &kNamespaceA, 2, W(u"Mode"));

  ASSERT_EQ(answer.status, EFI_SUCCESS);
  EXPECT_EQ(answer.Text(), u"Auto");
  ExpectTraces({
      t::LookupEntered(),
      t::Searching("Mode", 2, kNamespaceA),
      t::SkuTable(SKU_MATCH_ONLY, 7, kNamespaceA),
      t::NextSkuTable(),
      t::SkuTable(SKU_MATCH_ALL, 0, kNamespaceB),
      t::NextSkuTable(),
      t::SkuTable(SKU_MATCH_ONLY, 2, kNamespaceA),
      t::StartChecking(2),
      t::NextSkuTable(),
      t::SkuTable(SKU_MATCH_ALL, 0, kNamespaceA),
      t::StartChecking(0),
      t::Attribute("Fan", "Quiet"),
      t::NextAttribute(),
      t::Attribute("Mode", "Auto"),
      t::Found("Mode", "Auto"),
      t::LookupExit("Success"),
  });
}

TEST_F(TableLookupTest, TracesTheWholeSearchForAMiss) {
  // The first record carries the requested SKU and name but match type 3, so it must be passed
  // over without its attribute being traced. The "next" lines also follow the last attribute and
  // the last record, so a miss ends with both of them before the exit line.
  TableBuilder builder({{3, 0x1F, kNamespaceA, {Text(u"Mode", u"Never")}},
                        {SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Fan", u"Quiet")}}});

  Answer answer = AskTable(builder.Table(), &kNamespaceA, 0x1F, W(u"Mode"));

  EXPECT_EQ(answer.status, EFI_NOT_FOUND);
  ExpectTraces({
      t::LookupEntered(),
      t::Searching("Mode", 0x1F, kNamespaceA),
      t::SkuTable(3, 0x1F, kNamespaceA),
      t::NextSkuTable(),
      t::SkuTable(SKU_MATCH_ALL, 0, kNamespaceA),
      t::StartChecking(0),
      t::Attribute("Fan", "Quiet"),
      t::NextAttribute(),
      t::NextSkuTable(),
      t::LookupExit("Not Found"),
  });
}

// ---- The copy handed out ----

TEST_F(TableLookupTest, HandsOutAFreshPoolCopyThatTheCallerMayChange) {
  TableBuilder builder({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Boot", u"Network")}}});
  // Refers to the entry inside the table, so that the handed-out pointer can be compared with the
  // stored one and the stored text checked after the copy is overwritten.
  const PLATFORM_DEFAULT_ATTRIBUTE &attribute = builder.Table()->SkuTables[0].Attributes[0];
  UINT16 size = 0;
  VOID *value = nullptr;

  // Calls the lookup directly, because this test needs the live buffer: it inspects, overwrites
  // and frees it itself.
  ASSERT_EQ(PlatformAttributeDefaultLookup(builder.Table(), &kNamespaceA, 0, W(u"Boot"), &size, &value), EFI_SUCCESS);

  // "Network" is 7 characters, and with its NUL takes 8 * 2 = 16 bytes. The pool buffer must be
  // just as large, with no extra room.
  EXPECT_EQ(size, 16);
  EXPECT_NE(value, attribute.Value);
  EXPECT_TRUE(fake_.IsPoolBuffer(value));
  EXPECT_EQ(fake_.PoolBufferSize(value), 16u);
  // Wiping the copy must not reach the table. If the lookup handed out the stored pointer or
  // shared storage, the next check would no longer read "Network".
  std::memset(value, 0, size);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(attribute.Value)), u"Network");
  // The buffer belongs to the caller, and the ordinary pool service has to accept it.
  EXPECT_EQ(gBS->FreePool(value), EFI_SUCCESS);
}

TEST_F(TableLookupTest, RawBytesComeBackExactly) {
  // Three bytes with a zero in the middle: the lookup may neither stop at the zero, nor round the
  // odd size up to whole characters, nor append a terminator.
  TableBuilder builder({{SKU_MATCH_ALL, 0, kNamespaceA, {Bytes(u"Mask", {0x01, 0x00, 0xFF})}}});
  Answer answer = AskTable(builder.Table(), &kNamespaceA, 0, W(u"Mask"));
  ASSERT_EQ(answer.status, EFI_SUCCESS);
  EXPECT_EQ(answer.size, 3);
  EXPECT_EQ(answer.value, (std::vector<UINT8>{0x01, 0x00, 0xFF}));
}

TEST_F(TableLookupTest, ZeroSizedValueAsksThePoolForZeroBytes) {
  // An empty value is still a hit. The value pointer is written and the size is 0, which keeps it
  // distinct from a name that was not found.
  TableBuilder builder({{SKU_MATCH_ALL, 0, kNamespaceA, {Bytes(u"Empty", {})}}});

  Answer answer = AskTable(builder.Table(), &kNamespaceA, 0, W(u"Empty"));
  EXPECT_EQ(answer.status, EFI_SUCCESS);
  EXPECT_EQ(answer.size, 0);
  EXPECT_TRUE(answer.valueTouched);

  // The next AllocatePool call is made to fail. Since the second lookup then reports
  // EFI_OUT_OF_RESOURCES, a zero size must really go to the pool and not take a shortcut round it.
  fake_.FailNthCall(zelk::host::Service::AllocatePool, 1, EFI_OUT_OF_RESOURCES);
  Answer refused = AskTable(builder.Table(), &kNamespaceA, 0, W(u"Empty"));
  EXPECT_EQ(refused.status, EFI_OUT_OF_RESOURCES);
  EXPECT_FALSE(refused.sizeTouched || refused.valueTouched);
}

TEST_F(TableLookupTest, FailedAllocationLeavesOutputsAloneAndTracesTheSearch) {
  TableBuilder builder({{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Mode", u"Auto")}}});
  fake_.FailNthCall(zelk::host::Service::AllocatePool, 1, EFI_OUT_OF_RESOURCES);

  Answer answer = AskTable(builder.Table(), &kNamespaceA, 0, W(u"Mode"));

  EXPECT_EQ(answer.status, EFI_OUT_OF_RESOURCES);
  EXPECT_FALSE(answer.sizeTouched || answer.valueTouched);
  EXPECT_EQ(fake_.OutstandingPoolBuffers(), 0u);
  // The attribute line is there but no "found" line follows, so a failed allocation goes from the
  // matching attribute straight to the exit trace. Tracing "found" before the allocation would
  // break this sequence.
  ExpectTraces({t::LookupEntered(), t::Searching("Mode", 0, kNamespaceA), t::SkuTable(SKU_MATCH_ALL, 0, kNamespaceA),
                t::StartChecking(0), t::Attribute("Mode", "Auto"), t::LookupExit("Out of Resources")});
}

// ---- Values that do not end in a NUL ----

// A value placed so that its last byte ends a readable page: reading one byte
// further faults.
class GuardedValue {
 public:
  // Maps two pages and makes the second inaccessible, then places the bytes against the boundary.
  // With 4096-byte pages, 3 bytes start at offset 4093, which is also how an odd size yields an
  // odd address. The bytes must fit in one page, or value_ would fall before the mapping.
  explicit GuardedValue(const std::vector<UINT8> &bytes) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    base_ = static_cast<UINT8 *>(mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(base_, MAP_FAILED);
    EXPECT_EQ(mprotect(base_ + page_, page_, PROT_NONE), 0);
    // With no bytes this is the first address of the inaccessible page, so even a one-byte read
    // faults. UnreadableValueTest relies on that.
    value_ = base_ + page_ - bytes.size();
    // data() of an empty vector may be null, and memcpy does not allow a null pointer even for a
    // length of zero.
    if (!bytes.empty()) {
      std::memcpy(value_, bytes.data(), bytes.size());
    }
  }
  // Data() points into this mapping, so the object has to outlive every table that refers to it.
  ~GuardedValue() { munmap(base_, 2 * page_); }
  const UINT8 *Data() const { return value_; }

 private:
  size_t page_ = 0;
  UINT8 *base_ = nullptr;
  UINT8 *value_ = nullptr;
};

TEST_F(TableLookupTest, UnterminatedValuesAreTracedAndCopiedWithinTheirSize) {
  // "OK" without a terminator, then an odd size whose last byte is half a
  // character; the odd one also sits at an odd address, as raw bytes may.
  GuardedValue even({'O', 0, 'K', 0});
  GuardedValue odd({'O', 0, 'K'});
  // The entries are built by hand so that they point straight at the guarded bytes; a copy
  // elsewhere would lose the inaccessible page behind the value. The sizes 4 and 3 match the bytes
  // placed there.
  PLATFORM_DEFAULT_ATTRIBUTE attributes[] = {{W(u"Even"), even.Data(), 4}, {W(u"Odd"), odd.Data(), 3}};
  PLATFORM_DEFAULT_SKU_TABLE skuTable = {SKU_MATCH_ALL, 0, &kNamespaceA, 2, attributes};
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE table = {PLATFORM_DEFAULT_TABLE_VERSION, 1, &skuTable};

  Answer evenAnswer = AskTable(&table, &kNamespaceA, 0, W(u"Even"));
  ASSERT_EQ(evenAnswer.status, EFI_SUCCESS);
  EXPECT_EQ(evenAnswer.value, (std::vector<UINT8>{'O', 0, 'K', 0}));
  // Four lines come first: entry, searching, record and start checking. The first attribute is
  // therefore at index 4 and its "found" line at 5.
  if (kTracesEnabled) {
    std::vector<std::string> traces = Traces();
    EXPECT_EQ(traces[4], t::Attribute("Even", "OK"));
    EXPECT_EQ(traces[5], t::Found("Even", "OK"));
  }

  // Without this the second lookup's traces would follow the first's, and the indexes below would
  // point at the wrong lines.
  zelk::host::ClearDebugMessages();
  Answer oddAnswer = AskTable(&table, &kNamespaceA, 0, W(u"Odd"));
  ASSERT_EQ(oddAnswer.status, EFI_SUCCESS);
  EXPECT_EQ(oddAnswer.value, (std::vector<UINT8>{'O', 0, 'K'}));
  if (kTracesEnabled) {
    std::vector<std::string> traces = Traces();
    EXPECT_EQ(traces[4], t::Attribute("Even", "OK"));
    // "Even" is at index 4 and the step to the next attribute at 5, so "Odd" comes at 6 and its
    // "found" line at 7. Three bytes hold 3 / 2 = 1 whole character, so only "O" is shown, while
    // the copy above keeps all three bytes.
    EXPECT_EQ(traces[6], t::Attribute("Odd", "O"));
    EXPECT_EQ(traces[7], t::Found("Odd", "O"));
  }
}

// The two value traces print the value as UTF-16 text up to its NUL and never
// more than ValueSize / 2 characters, reading no byte beyond ValueSize (each
// value here ends right before an inaccessible page, and sits at an odd
// address when its size is odd), with the bytes real EDK II prints: a
// shorter value is not padded, a character keeps its low byte, a low byte of
// 0 ends the message, and the debug library's 256-byte buffer cuts it.
struct ValueTraceCase {
  const char *what;
  // The length of this vector is also the ValueSize put in the table.
  std::vector<UINT8> bytes;
  std::string shown;   // what the trace shows of the value
  bool endsMessage;    // the value's text ends the message
};

class TableLookupValueTraceTest : public DriverTest, public ::testing::WithParamInterface<ValueTraceCase> {};

// Builds the expected message from its start, the shown value and the text after it. When the
// value ends the message, the remainder is lost and at most 255 characters stay: "Found V default
// value " takes 22, so 233 of the 300 W's are expected there. A shorter text such as one ending in
// "A" passes through substr unchanged.
std::string DebugMessage(const std::string &text, bool endsMessage, const std::string &after) {
  // 255 characters fit in the debug buffer; "\n" takes two there ("\r\n").
  return endsMessage ? text.substr(0, 255) : text + after;
}

TEST_P(TableLookupValueTraceTest, ShowsTheValueWithinItsSize) {
  const ValueTraceCase &c = GetParam();
  GuardedValue value(c.bytes);
  PLATFORM_DEFAULT_ATTRIBUTE attributes[] = {{W(u"V"), value.Data(), static_cast<UINT16>(c.bytes.size())}};
  PLATFORM_DEFAULT_SKU_TABLE skuTable = {SKU_MATCH_ALL, 0, &kNamespaceA, 1, attributes};
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE table = {PLATFORM_DEFAULT_TABLE_VERSION, 1, &skuTable};

  Answer answer = AskTable(&table, &kNamespaceA, 0, W(u"V"));

  ASSERT_EQ(answer.status, EFI_SUCCESS);
  // The copy must hold every byte, including those the trace leaves out, such as the "Z" after the
  // NUL in ShorterThanItsSize.
  EXPECT_EQ(answer.value, c.bytes);
  if (kTracesEnabled) {
    std::vector<std::string> traces = Traces();
    // A hit on the only attribute of the only record gives entry, searching, record, start
    // checking, attribute, found and exit. Checking the count first keeps the indexing below
    // within bounds.
    ASSERT_EQ(traces.size(), 7u);
    EXPECT_EQ(traces[4], DebugMessage("Attribute: V, with Default " + c.shown, c.endsMessage, ".\n"));
    EXPECT_EQ(traces[5], DebugMessage("Found V default value " + c.shown, c.endsMessage, ".\n"));
  }
}

// Writes the low byte first, the order in which the table's CHAR16 text is stored: u'W' becomes
// 0x57, 0x00. No terminator is added, so 300 characters give 600 bytes that fill their size
// exactly.
std::vector<UINT8> Utf16Bytes(const std::u16string &text) {
  std::vector<UINT8> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<UINT8>(unit));
    bytes.push_back(static_cast<UINT8>(unit >> 8));
  }
  return bytes;
}

// In NonAsciiKeepsLowByte the units are 0x00E9 and 0x20AC, shown as the bytes E9 and AC. In
// LowByteZeroEndsTheMessage the second unit is 0x0100: it is not a NUL character, but its low byte
// is 0, so the message stops after "A" and loses its ".\n".
INSTANTIATE_TEST_SUITE_P(
    Values, TableLookupValueTraceTest,
    ::testing::Values(ValueTraceCase{"ShorterThanItsSize", {'A', 0, 'n', 0, '2', 0, 0, 0, 'Z', 0}, "An2", false},
                      ValueTraceCase{"FillsItsSizeWithoutNul", {'A', 0, 'n', 0, '2', 0}, "An2", false},
                      ValueTraceCase{"OddSizeDropsTheHalfCharacter", {'A', 0, 'n', 0, '2'}, "An", false},
                      ValueTraceCase{"SizeOne", {'A'}, "", false},
                      ValueTraceCase{"SizeZero", {}, "", false},
                      ValueTraceCase{"NulFirst", {0, 0, 'A', 0}, "", false},
                      ValueTraceCase{"NonAsciiKeepsLowByte", {0xE9, 0x00, 0xAC, 0x20}, "\xE9\xAC", false},
                      ValueTraceCase{"LowByteZeroEndsTheMessage", {'A', 0, 0x00, 0x01, 'B', 0}, "A", true},
                      ValueTraceCase{"LongerThanTheDebugBuffer", Utf16Bytes(std::u16string(300, u'W')),
                                     std::string(300, 'W'), true}),
    [](const auto &info) { return std::string(info.param.what); });

// ---- Counts at their 16-bit limit ----

TEST_F(TableLookupTest, ReachesTheLastOf65535Attributes) {
  // 65535 is the largest count a 16-bit field can hold. The wanted name sits at index 65534, and
  // the search for a missing name must pass that index and still stop.
  std::vector<AttributeSpec> attributes;
  for (unsigned i = 0; i < 65535; ++i) {
    attributes.push_back(Text(ToU16("A" + std::to_string(i)), u"v"));
  }
  attributes.back() = Text(u"Last", u"Here");
  TableBuilder builder({{SKU_MATCH_ALL, 0, kNamespaceA, attributes}});
  // Masks verbose, so the two long searches print nothing. With it on, the miss alone would trace
  // at least two lines for each of the 65535 attributes.
  zelk::host::SetDebugLevelMask(DEBUG_ERROR);

  EXPECT_EQ(AskTable(builder.Table(), &kNamespaceA, 0, W(u"Last")).Text(), u"Here");
  EXPECT_EQ(AskTable(builder.Table(), &kNamespaceA, 0, W(u"Missing")).status, EFI_NOT_FOUND);
}

TEST_F(TableLookupTest, ReachesTheLastOf65535SkuTables) {
  // Every record but the last is for SKU 1, so SKU 9 is answered only by the record at index
  // 65534, and SKU 8 has to walk them all and find nothing.
  std::vector<SkuTableSpec> skuTables(65535, SkuTableSpec{SKU_MATCH_ONLY, 1, kNamespaceA, {Text(u"X", u"no")}});
  skuTables.back() = SkuTableSpec{SKU_MATCH_ONLY, 9, kNamespaceA, {Text(u"X", u"yes")}};
  TableBuilder builder(skuTables);
  zelk::host::SetDebugLevelMask(DEBUG_ERROR);

  EXPECT_EQ(AskTable(builder.Table(), &kNamespaceA, 9, W(u"X")).Text(), u"yes");
  EXPECT_EQ(AskTable(builder.Table(), &kNamespaceA, 8, W(u"X")).status, EFI_NOT_FOUND);
}

// ---- Trace levels ----

// A search that passes over one attribute and finds the next.
class LookupTraceLevelTest : public DriverTest {
 protected:
  // SKU 4 appears only in the "searching" trace; the match-all record answers for it and traces
  // its own SKU, 0.
  Answer AskForMode() { return AskTable(table_.Table(), &kNamespaceA, 4, W(u"Mode")); }

  // Has to stay in step with table_ and AskForMode: a change to the names, values or SKU there
  // changes these lines too.
  std::vector<std::string> FullTrace() const {
    return {t::LookupEntered(),
            t::Searching("Mode", 4, kNamespaceA),
            t::SkuTable(SKU_MATCH_ALL, 0, kNamespaceA),
            t::StartChecking(0),
            t::Attribute("Other", "x"),
            t::NextAttribute(),
            t::Attribute("Mode", "Auto"),
            t::Found("Mode", "Auto"),
            t::LookupExit("Success")};
  }

  TableBuilder table_{{{SKU_MATCH_ALL, 0, kNamespaceA, {Text(u"Other", u"x"), Text(u"Mode", u"Auto")}}}};
};

TEST_F(LookupTraceLevelTest, EveryTraceOfASearchIsVerbose) {
  ASSERT_EQ(AskForMode().Text(), u"Auto");
  // Adds a miss to the recorded messages, so the level check below also covers the lines of a
  // failed search.
  ASSERT_EQ(AskTable(table_.Table(), &kNamespaceA, 4, W(u"Missing")).status, EFI_NOT_FOUND);

  // Keeps the loop from passing on an empty list: when traces are enabled, something must have
  // been recorded.
  EXPECT_EQ(zelk::host::DebugMessages().empty(), !kTracesEnabled);
  for (const auto &message : zelk::host::DebugMessages()) {
    EXPECT_EQ(message.level, static_cast<UINTN>(DEBUG_VERBOSE)) << message.text;
  }
}

// OvmfPkg's PcdDebugPrintErrorLevel: errors, warnings, loads, information
// and more, not DEBUG_VERBOSE.
constexpr UINTN kOvmfDebugLevel = 0x8000004F;

struct LevelMaskCase {
  const char *what;
  UINTN levelMask;
  bool traced;  // whether the platform's levels let a search trace
};

class LookupTraceLevelMaskTest : public LookupTraceLevelTest, public ::testing::WithParamInterface<LevelMaskCase> {};

// The answer must be the same under every mask; only the traces may differ. Comparing with the
// whole sequence or with nothing also catches a single line printed at another level, for instance
// under ErrorAndInfo.
TEST_P(LookupTraceLevelMaskTest, SearchTracesAllOrNothingByTheVerboseLevel) {
  zelk::host::SetDebugLevelMask(GetParam().levelMask);

  ASSERT_EQ(AskForMode().Text(), u"Auto");

  if (kTracesEnabled && GetParam().traced) {
    EXPECT_EQ(Traces(), FullTrace());
  } else {
    EXPECT_TRUE(Traces().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    PlatformLevels, LookupTraceLevelMaskTest,
    ::testing::Values(LevelMaskCase{"VerboseOnly", DEBUG_VERBOSE, true},
                      LevelMaskCase{"VerboseErrorInfo", DEBUG_VERBOSE | DEBUG_ERROR | DEBUG_INFO, true},
                      LevelMaskCase{"OvmfPkgLevels", kOvmfDebugLevel, false},
                      LevelMaskCase{"ErrorOnly", DEBUG_ERROR, false},
                      LevelMaskCase{"ErrorAndInfo", DEBUG_ERROR | DEBUG_INFO, false},
                      LevelMaskCase{"None", 0, false}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(LookupTraceLevelTest, PrintSwitchOffSilencesTheSearch) {
  // Sets the assert bit alone, which leaves the print-enable bit clear. The level mask is not
  // touched, so the silence comes from the property mask.
  zelk::host::SetDebugPropertyMask(DEBUG_PROPERTY_DEBUG_ASSERT_ENABLED);
  ASSERT_EQ(AskForMode().Text(), u"Auto");
  EXPECT_TRUE(Traces().empty());
}

// ---- Values that a search which prints nothing never reads ----

// A malformed table whose first record's value cannot be read: NULL, or the
// first byte of an inaccessible page. The search for the second record
// passes over it.
struct UnreadableValueCase {
  const char *what;
  bool null;
};

class UnreadableValueTest : public DriverTest, public ::testing::WithParamInterface<UnreadableValueCase> {
 protected:
  // The table lives on the stack for just this call, which is enough because the answer keeps its
  // own copy of the value. The first record claims 8 bytes, so its size gives the search no reason
  // to skip reading it. "Auto" takes (4 + 1) * 2 = 10 bytes.
  Answer AskPastTheBrokenRecord() {
    PLATFORM_DEFAULT_ATTRIBUTE attributes[] = {{W(u"Broken"), GetParam().null ? nullptr : guarded_.Data(), 8},
                                               {W(u"Mode"), W(u"Auto"), 10}};
    PLATFORM_DEFAULT_SKU_TABLE skuTable = {SKU_MATCH_ALL, 0, &kNamespaceA, 2, attributes};
    PLATFORM_DEFAULT_ATTRIBUTE_TABLE table = {PLATFORM_DEFAULT_TABLE_VERSION, 1, &skuTable};
    return AskTable(&table, &kNamespaceA, 0, W(u"Mode"));
  }

  // Built from no bytes, so Data() is the start of the inaccessible page.
  GuardedValue guarded_{{}};
};

// The platform's run-time level masks DEBUG_VERBOSE while the fixed level
// lets it through, as on OvmfPkg: no line prints, so no value is copied for
// one. A search that decided by another level than the one its lines print
// at would read the value here, and fault.
TEST_P(UnreadableValueTest, IsNotReadWhenTheRunTimeLevelMasksVerbose) {
  zelk::host::SetDebugLevelMask(kOvmfDebugLevel);
  EXPECT_EQ(AskPastTheBrokenRecord().Text(), u"Auto");
  EXPECT_TRUE(Traces().empty());
}

INSTANTIATE_TEST_SUITE_P(Values, UnreadableValueTest,
                         ::testing::Values(UnreadableValueCase{"Null", true},
                                           UnreadableValueCase{"InaccessiblePage", false}),
                         [](const auto &info) { return std::string(info.param.what); });

// With verbose on, a NULL value prints as MdePkg's print library prints any
// NULL %s.
TEST_F(LookupTraceLevelTest, NullValueIsTracedAsThePrintLibraryShowsANullString) {
  // The size of 8 does not match the null pointer, so the trace has to look at the pointer before
  // it reads any characters. The search must then go on and still find "Mode" in the second entry.
  PLATFORM_DEFAULT_ATTRIBUTE attributes[] = {{W(u"Broken"), nullptr, 8}, {W(u"Mode"), W(u"Auto"), 10}};
  PLATFORM_DEFAULT_SKU_TABLE skuTable = {SKU_MATCH_ALL, 0, &kNamespaceA, 2, attributes};
  PLATFORM_DEFAULT_ATTRIBUTE_TABLE table = {PLATFORM_DEFAULT_TABLE_VERSION, 1, &skuTable};

  EXPECT_EQ(AskTable(&table, &kNamespaceA, 4, W(u"Mode")).Text(), u"Auto");

  ExpectTraces({t::LookupEntered(), t::Searching("Mode", 4, kNamespaceA), t::SkuTable(SKU_MATCH_ALL, 0, kNamespaceA),
                t::StartChecking(0), t::Attribute("Broken", "<null string>"), t::NextAttribute(),
                t::Attribute("Mode", "Auto"), t::Found("Mode", "Auto"), t::LookupExit("Success")});
}

}  // namespace
}  // namespace zelk::test
