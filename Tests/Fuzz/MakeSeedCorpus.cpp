// Writes the committed seed corpus: one small input per path worth starting
// the fuzzer from. Each seed is written as the choices that Scenario.cpp
// reads, in the same order, through the helpers below.
//
//   PlatformDefaultsMakeSeedCorpus Tests/Fuzz/corpus
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Vocabulary.h"

namespace zelk::fuzz {
namespace {

using Bytes = std::vector<uint8_t>;

// Turns a value into its position in a choice list, which is the byte that a seed stores. T is
// deduced from both parameters, so the list's element type and the value's type must match
// exactly; the short wrappers below fix that type and let callers pass plain u"" literals. If a
// list held a value twice, the first position would be used.
template <typename T>
uint8_t IndexOf(const std::vector<T> &choices, const T &value) {
  auto it = std::find(choices.begin(), choices.end(), value);
  // Stopping here keeps a misspelt name from being written as some other choice, which would leave
  // a seed that decodes but no longer exercises its path.
  if (it == choices.end()) {
    std::fprintf(stderr, "MakeSeedCorpus: a seed names a value that is no choice\n");
    std::abort();
  }
  // The position has to fit in one byte, so a choice list may hold at most 256 entries; position
  // 256 would wrap to 0 and name the first entry.
  return static_cast<uint8_t>(it - choices.begin());
}

uint8_t Name(const std::u16string &name) { return IndexOf(AttributeNameChoices(), name); }
uint8_t Product(const std::u16string &product) { return IndexOf(ProductChoices(), product); }
// Writes the SKU's position in SkuChoices, not the SKU itself: a 16-bit value such as 0xFFFF would
// not fit in the one byte that a choice takes. A SKU used in a seed must therefore be listed
// there.
uint8_t Sku(UINT16 sku) { return IndexOf(SkuChoices(), sku); }
uint8_t Status(EFI_STATUS status) { return IndexOf(FailureStatusChoices(), status); }
uint8_t Word(const std::u16string &word) { return IndexOf(ValueWordChoices(), word); }

// Appends b to a copy of a, so a chain of + keeps its parts in written order, which is the order
// the choices are read in. Swapping two operands changes what the bytes mean, since nothing in the
// stream marks where a part begins.
Bytes operator+(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- The boot header ----

constexpr uint8_t kPrint = 1;
// Bits 0 and 1 of the debug byte are independent flags, and the level choice sits above them from
// bit 2 up. One level is combined with any flags: kPrint | kErrorOnly is 1 + 4 = 5, and kPrint |
// kVerboseOnly is 1 + 8 = 9.
constexpr uint8_t kAssert = 2;
constexpr uint8_t kAllLevels = 0 << 2;
constexpr uint8_t kErrorOnly = 1 << 2;
constexpr uint8_t kVerboseOnly = 2 << 2;

// A platform takes three bytes whatever its kind: the kind, a product position and a SKU position.
// Kinds that carry no product or SKU still write 0 in those places, so the bytes that follow stay
// aligned.
Bytes PlatformAbsent() { return {0, 0, 0}; }
Bytes PlatformNoRecord() { return {1, 0, 0}; }
// The middle 0 only fills the product's place; the SKU is still a real choice here.
Bytes PlatformNullName(UINT16 sku) { return {2, 0, Sku(sku)}; }
Bytes PlatformNullInterface() { return {4, 0, 0}; }
Bytes PlatformNullGetPlatformInfo() { return {5, 0, 0}; }
Bytes PlatformProduct(const std::u16string &product, UINT16 sku) { return {3, Product(product), Sku(sku)}; }

// The braces select the vector's initializer-list constructor, so this is one byte of value 0, not
// an empty vector. EntryFault writes a status byte after its first byte; this form has none.
Bytes NoEntryFault() { return {0}; }
// 10 third install, 11 first locate, 12 second locate, 13 publish event,
// 14 first install (the driver's first), 15 second install.
Bytes EntryFault(uint8_t which, EFI_STATUS status) { return {which, Status(status)}; }

// The built-in table hook's answer: 0 none, 5 a table, 6 an error with a
// table, 7 a warning with a table; then the table.
Bytes NoBuiltIn() { return {0}; }
// The table argument is a position in the list of tables given to Boot, not an encoded table.
// NoBuiltIn writes no such byte.
Bytes BuiltIn(uint8_t mode, uint8_t table) { return {mode, table}; }

// Puts the boot header together in this order: debug byte, platform, entry fault, table count, the
// tables, then the built-in hook's answer. Operations are appended by the caller with +. A table's
// place in the list is the number by which Register and BuiltIn refer to it.
Bytes Boot(uint8_t debug, const Bytes &platform, const Bytes &entry, const std::vector<Bytes> &tables,
           const Bytes &builtIn = NoBuiltIn()) {
  // The count is stored less one, so one table is written as 0 and two as 1. The list must hold at
  // least one table, because an empty one would wrap to 255.
  Bytes bytes = Bytes{debug} + platform + entry + Bytes{static_cast<uint8_t>(tables.size() - 1)};
  for (const Bytes &table : tables) {
    bytes = bytes + table;
  }
  return bytes + builtIn;
}

// ---- Tables ----

Bytes Text(const std::u16string &name, const std::u16string &word) { return {Name(name), 0, Word(word)}; }
// Same layout as Text, with kind 1 in place of 0. The second byte of an attribute is the kind of
// its value, and it decides what follows: a word position for 0 and 1, a length and bytes for 2,
// nothing for 3.
Bytes Unterminated(const std::u16string &name, const std::u16string &word) { return {Name(name), 1, Word(word)}; }
// Stores the value's bytes literally after a length byte, so a value can be at most 255 bytes
// long. Raw(u"Ab", {0x7a}) gives the name's position, 2, 1, 0x7a.
Bytes Raw(const std::u16string &name, const Bytes &value) {
  return Bytes{Name(name), 2, static_cast<uint8_t>(value.size())} + value;
}
Bytes Empty(const std::u16string &name) { return {Name(name), 3}; }

// The attribute count is stored as it is, unlike Boot's table count, so a SKU table without
// attributes is valid and ends after four bytes. The match kind and the namespace are written
// unchanged, while the SKU goes through its choice list.
Bytes SkuTable(uint8_t match, UINT16 sku, uint8_t nameSpace, const std::vector<Bytes> &attributes) {
  Bytes bytes = {match, Sku(sku), nameSpace, static_cast<uint8_t>(attributes.size())};
  for (const Bytes &attribute : attributes) {
    bytes = bytes + attribute;
  }
  return bytes;
}

// These are choice numbers, not version numbers: version 1 is written as 2, and writing a literal
// 1 would select version 2.
constexpr uint8_t kVersion0 = 0;
constexpr uint8_t kVersion2 = 1;
constexpr uint8_t kVersion1 = 2;

// Writes the version choice, the number of SKU tables and then the SKU tables in order. The order
// matters to seeds such as table-shadowing-first-wins, which register the same rows in both
// orders.
Bytes Table(uint8_t version, const std::vector<Bytes> &skuTables) {
  Bytes bytes = {version, static_cast<uint8_t>(skuTables.size())};
  for (const Bytes &sku : skuTables) {
    bytes = bytes + sku;
  }
  return bytes;
}

// The smallest useful table, for seeds whose subject is not the table. It takes nine bytes: two
// for the table, four for its SKU table and three for the attribute.
Bytes OneTable() { return Table(kVersion1, {SkuTable(2, 0, 0, {Text(u"A", u"Auto")})}); }

// ---- Operations ----

Bytes Register(uint8_t table) { return {0, table}; }  // the table count means NULL
// The first byte selects the operation. In the second, 1 is the plain signal and 0 the failing
// one, which is then followed by a status byte; mixing them up would shift the choices after it.
Bytes Signal() { return {1, 1}; }
Bytes SignalFailing(EFI_STATUS status) { return {1, 0, Status(status)}; }
Bytes RemovePlatformInfo() { return {7, 0}; }
// Ends with the same three bytes as the platform in the boot header, so the Platform helpers serve
// both. Removal is the two-byte form with 0 in second place.
Bytes InstallPlatformInfo(const Bytes &platform) { return Bytes{7, 1} + platform; }

// Takes the namespace's place in a lookup; the seeds use 0 to 3 for real namespaces.
constexpr uint8_t kNullNamespace = 4;
// kNullSize and kNullValue fill the low and the high half of the same pointers byte, so they do
// not overlap. The next two constants are separate bits of the faults byte, in which
// AskLocateFailing uses 4.
constexpr uint8_t kNullSize = 0x0F;
constexpr uint8_t kNullValue = 0xF0;
constexpr uint8_t kFailAllocation = 1;
constexpr uint8_t kKeepBuffer = 2;

// A lookup is five bytes: the operation, the namespace, the name's position, the pointers byte and
// the faults byte. With the defaults, both pointers are supplied and nothing fails.
Bytes Ask(uint8_t nameSpace, const std::u16string &name, uint8_t pointers = 0, uint8_t faults = 0) {
  return {2, nameSpace, Name(name), pointers, faults};
}
Bytes AskNullName(uint8_t nameSpace) {
  // The list's size is one past the last valid position, so it can't collide with a real name, and
  // it moves along when names are added to the list.
  return {2, nameSpace, static_cast<uint8_t>(AttributeNameChoices().size()), 0, 0};
}
// Needs its own helper because fault 4 is followed by a status byte. Passing 4 to Ask would leave
// that byte out, and the next operation's first byte would be taken for the status.
Bytes AskLocateFailing(uint8_t nameSpace, const std::u16string &name, EFI_STATUS status) {
  return {2, nameSpace, Name(name), 0, 4, Status(status)};
}

// The name becomes the file name in the corpus directory, so it must be unique: a second seed of
// the same name would overwrite the first.
struct Seed {
  const char *name;
  Bytes bytes;
};

// Each seed is one Boot header followed by the operations of that boot, if it has any. Numbers
// given to Register count the tables of that same Boot call, and the number just past the last
// table withdraws: with two tables, Register(2) passes NULL. Adding a table to a seed therefore
// means raising its withdrawing number too.
std::vector<Seed> Seeds() {
  // The two names differ only in case and carry different values, so the answer to a lookup shows
  // which of them was matched.
  const Bytes cecriticalTable =
      Table(kVersion1, {SkuTable(2, 0, 0, {Text(u"CECriticalSEL", u"Disabled"), Text(u"cecriticalsel", u"Auto")})});
  // A is held for SKU 5 and again in the row of match kind 2, so a boot as SKU 5 and one as SKU 1
  // take different values: "Enabled" and "Disabled". B appears in that row and again in the later
  // row for 0xFFFF, so a boot with that SKU, as in buffers-kept-until-end, depends on the row
  // order.
  const Bytes skuTable = Table(kVersion1, {SkuTable(1, 5, 0, {Text(u"A", u"Enabled")}),
                                           SkuTable(2, 0, 0, {Text(u"A", u"Disabled"), Text(u"B", u"1")}),
                                           SkuTable(1, 0xFFFF, 0, {Text(u"B", u"Auto")})});
  // The usual debug byte, 1 | 2 | 0 = 3. Seeds about trace levels or asserts build their own.
  const uint8_t print = kPrint | kAssert | kAllLevels;
  return {
      {"override-hit", Boot(print, PlatformProduct(u"Ondrix shelf K21 FXN", 5), NoEntryFault(), {cecriticalTable}) +
                           Register(0) + Signal() + Ask(0, u"CECriticalSEL") + Ask(kNullNamespace, u"CECriticalSEL")},
      {"override-hit-no-table", Boot(kPrint | kErrorOnly, PlatformProduct(u"Ondrix cabinet K21 A", 1), NoEntryFault(),
                                     {OneTable()}) + Signal() + Ask(2, u"CECriticalSEL")},
      {"override-miss-near-names",
       Boot(print, PlatformProduct(u"Ondrix shelf K21 FX", 5), NoEntryFault(), {cecriticalTable}) + Register(0) +
           Signal() + Ask(0, u"CECriticalSEL") + Ask(0, u"cecriticalsel") + Ask(0, u"CECriticalSELX") +
           InstallPlatformInfo(PlatformProduct(u"ondrix cabinet K21 A", 5)) + Ask(0, u"CECriticalSEL") +
           InstallPlatformInfo(PlatformProduct(u"Ondrix field unit K34 F, a name beyond thirty-two characters", 5)) +
           Ask(0, u"CECriticalSEL")},
      {"override-allocation-fails", Boot(print, PlatformProduct(u"Ondrix field unit K34 A", 0), NoEntryFault(),
                                         {cecriticalTable}) + Register(0) + Signal() +
                                        Ask(0, u"CECriticalSEL", 0, kFailAllocation) + Ask(0, u"CECriticalSEL")},
      // Every listed product in turn, so that replaying the seeds checks the whole list.
      {"override-every-listed-product",
       [&] {
         // The boot starts without a platform, and the protocols are published once before the
         // loop, so each round changes nothing but the product.
         Bytes seed = Boot(print, PlatformAbsent(), NoEntryFault(), {OneTable()}) + Signal();
         // Taking the products from the list itself makes a newly listed product part of this seed
         // on the next run. It must also be in ProductChoices, or Product aborts.
         for (const std::u16string &product : OverrideListedProducts()) {
           // Each product adds ten bytes: five to install the platform information and five for
           // the lookup that follows it.
           seed = seed + InstallPlatformInfo(PlatformProduct(product, 5)) + Ask(0, u"CECriticalSEL");
         }
         return seed;
       }()},
      {"override-locate-fails",
       Boot(print, PlatformProduct(u"Ondrix shelf K34 B", 1), NoEntryFault(), {cecriticalTable}) + Signal() +
           AskLocateFailing(0, u"CECriticalSEL", EFI_DEVICE_ERROR) + Register(0) +
           AskLocateFailing(0, u"CECriticalSEL", EFI_INVALID_PARAMETER)},
      {"table-match-all", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 1), NoEntryFault(), {skuTable}) +
                              Register(0) + Signal() + Ask(0, u"A") + Ask(0, u"B") + Ask(0, u"a") + Ask(1, u"A")},
      {"table-match-only", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 5), NoEntryFault(), {skuTable}) +
                               Register(0) + Signal() + Ask(0, u"A") + Ask(0, u"B")},
      {"table-match-kinds-never",
       Boot(print, PlatformProduct(u"", 1), NoEntryFault(),
            {Table(kVersion1, {SkuTable(0, 1, 0, {Text(u"A", u"Enabled")}), SkuTable(3, 1, 0, {Text(u"A", u"1")}),
                               SkuTable(1, 1, 3, {Text(u"A", u"Auto")}), SkuTable(1, 1, 0, {}),
                               SkuTable(1, 1, 0, {Text(u"AB", u"Enabled"), Text(u"A", u"Disabled")})})}) +
           Register(0) + Signal() + Ask(0, u"A") + Ask(3, u"A") + Ask(0, u"Ab")},
      {"table-shadowing-first-wins",
       Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 5), NoEntryFault(),
            {Table(kVersion1, {SkuTable(2, 0, 1, {Text(u"A", u"Auto"), Text(u"A", u"1")}),
                               SkuTable(1, 5, 1, {Text(u"A", u"Enabled")})}),
             Table(kVersion1, {SkuTable(1, 5, 1, {Text(u"A", u"Enabled")}), SkuTable(2, 0, 1, {Text(u"A", u"Auto")})})}) +
           Register(0) + Signal() + Ask(1, u"A") + Register(1) + Ask(1, u"A")},
      {"table-version-mismatch",
       Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 1), NoEntryFault(),
            {Table(kVersion0, {SkuTable(2, 0, 0, {Text(u"A", u"Auto")})}),
             Table(kVersion2, {SkuTable(2, 0, 0, {Text(u"A", u"Auto")})})}) +
           Signal() + Register(0) + Ask(0, u"A") + Register(1) + Ask(0, u"A") + Ask(kNullNamespace, u"A")},
      {"null-arguments", Boot(print, PlatformProduct(u"Ondrix shelf K21 A", 1), NoEntryFault(), {cecriticalTable}) +
                             Register(0) + Signal() + AskNullName(0) + Ask(0, u"CECriticalSEL", kNullSize) +
                             Ask(0, u"CECriticalSEL", kNullValue) + Ask(kNullNamespace, u"A") +
                             Ask(kNullNamespace, u"CECriticalSEL")},
      {"table-allocation-fails", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 1), NoEntryFault(), {skuTable}) +
                                     Register(0) + Signal() + Ask(0, u"A", 0, kFailAllocation) + Ask(0, u"A")},
      {"replace-and-withdraw",
       Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 1), NoEntryFault(),
            {Table(kVersion1, {SkuTable(2, 0, 0, {Text(u"A", u"Auto")})}),
             Table(kVersion1, {SkuTable(2, 0, 0, {Text(u"A", u"1"), Text(u"B", u"Enabled")})})}) +
           Signal() + Register(0) + Ask(0, u"A") + Register(1) + Ask(0, u"A") + Ask(0, u"B") + Register(2) +
           Ask(0, u"A") + Ask(0, u"CECriticalSEL")},
      {"no-platform-info", Boot(print, PlatformAbsent(), NoEntryFault(), {skuTable}) + Register(0) + Signal() +
                               Ask(0, u"A") + Ask(0, u"B") + Ask(0, u"CECriticalSEL") +
                               InstallPlatformInfo(PlatformProduct(u"Ondrix shelf K21 D", 5)) + Ask(0, u"A") +
                               Ask(0, u"CECriticalSEL") + RemovePlatformInfo() + Ask(0, u"CECriticalSEL")},
      {"platform-info-no-record", Boot(print, PlatformNoRecord(), NoEntryFault(), {skuTable}) + Register(0) +
                                      Signal() + Ask(0, u"B") + Ask(0, u"CECriticalSEL")},
      {"platform-info-null-interface", Boot(print, PlatformNullInterface(), NoEntryFault(), {skuTable}) +
                                           Ask(0, u"CECriticalSEL") + Register(0) + Signal() + Ask(0, u"CECriticalSEL")},
      {"platform-info-null-get-platform-info",
       Boot(print, PlatformNullGetPlatformInfo(), NoEntryFault(), {skuTable}) + Ask(0, u"CECriticalSEL") +
           Register(0) + Signal() + Ask(0, u"B") + Ask(0, u"CECriticalSEL")},
      {"platform-info-null-name", Boot(print, PlatformNullName(5), NoEntryFault(), {skuTable}) + Register(0) +
                                      Signal() + Ask(0, u"A") + Ask(0, u"CECriticalSEL")},
      {"requests-before-publication",
       Boot(print, PlatformProduct(u"Ondrix cabinet K34 F", 1), NoEntryFault(), {OneTable()}) + Ask(0, u"A") +
           Ask(0, u"CECriticalSEL") + Register(0) + Ask(0, u"A") + Signal() + Ask(0, u"A")},
      {"publication-fails", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 1), NoEntryFault(), {OneTable()}) +
                                Register(0) + SignalFailing(EFI_OUT_OF_RESOURCES) + Ask(0, u"A") + Signal() +
                                Ask(0, u"A")},
      {"entry-first-locate-fails", Boot(kAssert, PlatformProduct(u"Ondrix cabinet K21 C", 5),
                                        EntryFault(11, EFI_NOT_FOUND), {skuTable}) + Register(0) + Signal() +
                                       Ask(0, u"A")},
      {"entry-second-locate-fails", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 5),
                                         EntryFault(12, EFI_DEVICE_ERROR), {skuTable}) + Register(0) + Signal() +
                                        Ask(0, u"A")},
      {"entry-publish-event-fails", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 5),
                                         EntryFault(13, EFI_OUT_OF_RESOURCES), {OneTable()})},
      {"built-in-table", Boot(print, PlatformProduct(u"Ondrix shelf K21 B", 5), NoEntryFault(),
                              {skuTable, OneTable()}, BuiltIn(5, 0)) +
                             Ask(0, u"A") + Ask(0, u"CECriticalSEL") + Signal() + Register(1) + Ask(0, u"A") +
                             Register(2) + Ask(0, u"A")},
      {"built-in-table-lookup-install-fails", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 5),
                                                   EntryFault(14, EFI_INVALID_PARAMETER), {skuTable}, BuiltIn(5, 0)) +
                                                  Ask(0, u"A") + Signal() + Ask(0, u"B")},
      {"built-in-table-registration-install-fails",
       Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 5), EntryFault(15, EFI_OUT_OF_RESOURCES), {skuTable},
            BuiltIn(5, 0))},
      {"built-in-hook-status-decides", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 5), NoEntryFault(),
                                            {skuTable}, BuiltIn(6, 0)) + Ask(0, u"A") + Signal() + Ask(0, u"A")},
      {"built-in-hook-warning-is-no-table", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 5), NoEntryFault(),
                                                 {skuTable}, BuiltIn(7, 0)) + Signal() + Ask(0, u"A")},
      {"entry-registration-install-fails", Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 5),
                                                EntryFault(14, EFI_ALREADY_STARTED), {OneTable()})},
      {"values-of-every-shape",
       Boot(print, PlatformProduct(u"Ondrix cabinet K21 C", 1), NoEntryFault(),
            {Table(kVersion1,
                   {SkuTable(2, 0, 2, {Unterminated(u"A", u"Enabled"), Raw(u"B", {0x41, 0x00, 0x42}), Empty(u""),
                                       Raw(u"AB", {0xff, 0xfe, 0x0a, 0x00, 0x00, 0xd8, 0x41}), Raw(u"Ab", {0x7a}),
                                       Text(u"a", u"")})})}) +
           Register(0) + Signal() + Ask(2, u"A") + Ask(2, u"B") + Ask(2, u"") + Ask(2, u"AB") + Ask(2, u"Ab") +
           Ask(2, u"a")},
      {"buffers-kept-until-end", Boot(kPrint | kVerboseOnly, PlatformProduct(u"Ondrix shelf K34 F", 0xFFFF),
                                      NoEntryFault(), {skuTable}) + Register(0) + Signal() +
                                     Ask(0, u"B", 0, kKeepBuffer) + Ask(0, u"CECriticalSEL", 0, kKeepBuffer) +
                                     Ask(0, u"B") + Signal()},
      {"traces-off", Boot(0, PlatformProduct(u"Ondrix shelf K34 F", 0x1234), NoEntryFault(), {skuTable}) +
                         Register(0) + Signal() + Ask(0, u"A") + Ask(0, u"CECriticalSEL")},
  };
}

}  // namespace
}  // namespace zelk::fuzz

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
    return 1;
  }
  // Creates missing parent directories as well and accepts a directory that already exists. Files
  // already in it are not removed, so the file of a renamed or dropped seed stays until it is
  // deleted by hand.
  std::filesystem::create_directories(argv[1]);
  // The whole list is built before the first file is opened, so a seed with an unknown value
  // aborts the program without leaving a half-updated corpus.
  for (const zelk::fuzz::Seed &seed : zelk::fuzz::Seeds()) {
    // Binary mode matters because seeds contain bytes such as 0x0a, which text mode would expand
    // on Windows and so shift the later choices. Truncation keeps the tail of a longer earlier
    // seed from surviving.
    std::ofstream file(std::filesystem::path(argv[1]) / seed.name, std::ios::binary | std::ios::trunc);
    // The explicit length is needed because zero bytes are ordinary choices here and must not end
    // the output.
    file.write(reinterpret_cast<const char *>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
  }
  return 0;
}
