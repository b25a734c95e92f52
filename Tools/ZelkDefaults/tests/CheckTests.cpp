// `check` on small faulty files: each case states the whole output that an
// integrator sees, FILE standing for the file's path, and the exit status.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TableChecker.h"
#include "TestSupport.h"

namespace zelk::defaults::test {
namespace {

// Runs `check` on YAML text written to a scratch file and compares what it prints and returns with
// what is expected. Two table-driven suites do most of the work: one states the complete output of
// each faulty or clean file, the other only the last line and one fragment, for inputs that are
// large or bulky to list. Small builder functions make the text where a case needs a given size,
// nesting or encoding. The line, column and byte numbers in the expectations follow from the exact
// text of these builders, so an altered indent or header there shifts many of them at once.
struct CheckCase {
  // Doubles as the last part of the gtest name, so it must be unique among the cases and hold only
  // letters, digits and underscores. It is a bare pointer, which suffices because the cases give
  // string literals.
  const char *title;
  // A std::string and not a C string, since some cases carry NUL bytes: RawNulInPlainText has one
  // in its text, and the UTF-16 cases have one in each code unit. A `const char *` would end the
  // file at the first of them.
  std::string yaml;
  // One element for each printed line, in printed order; the last is the summary. The comparison
  // covers the whole list, so a finding too many fails a case just as a missing one does. In the
  // cases below the findings stand in order of line and then column, whatever their severity.
  std::vector<std::string> output;  // "FILE" stands for the path
  // Follows the worst finding: 2 as soon as there is one error, 1 for warnings alone, 0 for a file
  // without findings. TwoDocuments, with one error and one warning, therefore expects 2.
  int exitStatus;
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of CheckCase. Without it a failure would show the raw bytes of the struct in place
// of the case's title.
void PrintTo(const CheckCase &testCase, std::ostream *out) { *out << testCase.title; }

// A SKU table of one attribute per line of `attributes`, for the cases
// that are about attributes and values.
std::string OneTable(const std::string &attributes) {
  return "sku-tables:\n"
         "  - match: all\n"
         "    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
         "    attributes:\n" +
         attributes;
}

// Makes `count` attributes named A0, A1 and so on, each valid by itself. The case uses 65536, one
// more than AttributeCount holds, so the count is the one thing wrong with the file.
std::string ManyAttributes(size_t count) {
  std::string attributes;
  for (size_t i = 0; i < count; ++i) {
    // The number keeps the names apart. Equal names would bring in the shadowed-in-table warning
    // of DuplicateInSkuTable, while the case expects 0 warnings.
    attributes += "      - {name: A" + std::to_string(i) + ", value: x}\n";
  }
  return OneTable(attributes);
}

// The counterpart of ManyAttributes for whole SKU tables, used with 65536 to pass the limit of
// 65535 by one. An entry takes a single line in flow style, so SKU table i stands on line i + 2.
std::string ManySkuTables(size_t count) {
  std::string yaml = "sku-tables:\n";
  for (size_t i = 0; i < count; ++i) {
    // The tables share one namespace and all match every SKU, so a repeated name would be the
    // situation of AllShadowedByEarlierAll. Numbering the names avoids it.
    yaml += "  - {match: all, namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41, attributes: [{name: A" +
            std::to_string(i) + ", value: x}]}\n";
  }
  return yaml;
}

// Each level lists the one before it ten times: 10^levels strings from a few
// hundred bytes.
std::string AliasBomb(int levels) {
  // The innermost list holds real text, not aliases. Its anchor `&a0` is what level 1 refers to;
  // an alias may only name an anchor that comes before it, so the levels have to be written from
  // the inside out.
  std::string yaml = "a0: &a0 [xxxxxxxxxxxxxxxx";
  // Starts at 1 because the first string is already written, which makes ten in all and keeps the
  // comma between items only.
  for (int i = 1; i < 10; ++i) {
    yaml += ", xxxxxxxxxxxxxxxx";
  }
  yaml += "]\n";
  // Level 0 exists already, so `levels` counts it too: with 3 the file has a0 (10 strings), a1
  // (100) and a2 (1000). With the 12 of the case, 867 bytes stand for 10^12 strings, so a reader
  // that expanded them all before checking the size would not finish in practice.
  for (int level = 1; level < levels; ++level) {
    const std::string before = "*a" + std::to_string(level - 1);
    yaml += "a" + std::to_string(level) + ": &a" + std::to_string(level) + " [" + before;
    for (int i = 1; i < 10; ++i) {
      yaml += ", " + before;
    }
    yaml += "]\n";
  }
  return yaml + "sku-tables: []\n";
}

// The text as UTF-16 with a byte-order mark, little- or big-endian (ASCII
// only: every character is one code unit).
std::string Utf16(const std::string &ascii, bool bigEndian) {
  // The byte-order mark is U+FEFF in the chosen byte order, and it is what tells a YAML reader the
  // encoding. It adds two bytes to the file but no column to the first line.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    // Braces with two characters build a string of exactly these two, the NUL included; a C string
    // literal would lose it. The letter `s` (0x73) becomes 00 73 in big-endian and 73 00 in
    // little-endian order. The byte numbers follow: the control character in the UTF-16 cases has
    // 130 characters before it, so it lies at 2 + 2 * 130 = 262, while its column stays 20 as in
    // plain ASCII.
    bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return bytes;
}

// Returns the one list, built at the first call and alive until the program ends, so the reference
// stays valid. For reading the expectations: lines and columns count from 1 and in characters,
// byte numbers count from 0. In ReaderErrorAfterCharactersOfSeveralBytes the control character
// follows ten ASCII characters and three others of 2, 3 and 4 bytes, so its column is 14; its byte
// is 3 (mark) + 16 (first line) + 10 + 9 = 38.
const std::vector<CheckCase> &Cases() {
  // Several cases sit right at a limit, so their sizes must not be rounded. Text of 32767
  // characters plus its terminator takes 32768 * 2 = 65536 bytes, one too many, while the 32766 of
  // LongestValues take 65534. Hex text needs two digits a byte, so 65536 * 2 digits fail and 65535
  // * 2 pass. In NestedTooDeep the first bracket is at column 13 and the root mapping is level 1,
  // so the 64th bracket, at column 76, opens level 65.
  static const std::vector<CheckCase> cases = {
      // ---- Errors: the file is unusable ----
      {"MalformedYaml",
       "sku-tables: [\n  - match: all\n",
       {"FILE:2:3: error: malformed YAML: did not find expected node content (while parsing a flow node that begins on "
        "line 2, column 3)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"SurrogateEscape",
       OneTable("      - name: A\n        value: \"\\uD83D\\uDE00\"\n"),
       {"FILE:6:19: error: malformed YAML: found invalid Unicode character escape code (a \\u escape cannot name half "
        "of a UTF-16 surrogate pair: write the character itself, or a \\U escape with all eight digits) (while "
        "parsing a quoted scalar that begins on line 6, column 16)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"EmptyFile",
       "# nothing but a comment\n",
       {"FILE:1:1: error: the file holds no table: expected a mapping with `sku-tables`", "FILE: 1 error, 0 warnings"},
       2},
      {"TwoDocuments",
       "sku-tables: []\n---\nsku-tables: []\n",
       {"FILE:1:1: warning: the table has no SKU tables: every lookup is answered EFI_NOT_FOUND [empty-table]",
        "FILE:3:1: error: the file holds more than one YAML document; a table file holds one table",
        "FILE: 1 error, 1 warning"},
       2},
      {"RootIsAList",
       "- match: all\n",
       {"FILE:1:1: error: the file must hold a mapping with `sku-tables`", "FILE: 1 error, 0 warnings"},
       2},
      {"NoSkuTables",
       "version: 1\n",
       {"FILE:1:1: error: the table has no `sku-tables`", "FILE: 1 error, 0 warnings"},
       2},
      {"UnknownTopLevelKey",
       "sku-table: []\n",
       {"FILE:1:1: error: unknown key `sku-table` in the table (expected version, sku-tables)",
        "FILE:1:1: error: the table has no `sku-tables`", "FILE: 2 errors, 0 warnings"},
       2},
      {"MisspelledSkuTableKey",
       "sku-tables:\n  - match: all\n    namepsace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes: []\n",
       {"FILE:2:5: error: the SKU table has no `namespace`",
        "FILE:3:5: error: unknown key `namepsace` in a SKU table (expected match, match-type, sku, namespace, "
        "attributes, suppress)",
        "FILE: 2 errors, 0 warnings"},
       2},
      {"DuplicateKey",
       OneTable("      - name: A\n        value: x\n        value: y\n"),
       {"FILE:7:9: error: duplicate key `value` (first given on line 6)", "FILE: 1 error, 0 warnings"},
       2},
      {"UnknownMatchKind",
       "sku-tables:\n  - match: some\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes: []\n",
       {"FILE:2:12: error: `match` must be `all` or `only`, not `some`", "FILE: 1 error, 0 warnings"},
       2},
      {"MatchAndMatchType",
       "sku-tables:\n  - match: all\n    match-type: 2\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: []\n",
       {"FILE:3:5: error: a SKU table has either `match` or `match-type`, not both", "FILE: 1 error, 0 warnings"},
       2},
      {"NoMatch",
       "sku-tables:\n  - namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes: []\n",
       {"FILE:2:5: error: the SKU table has no `match` (`all` or `only`)", "FILE: 1 error, 0 warnings"},
       2},
      {"OnlyWithoutSku",
       "sku-tables:\n  - match: only\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes: []\n",
       {"FILE:2:5: error: an `only` SKU table needs a `sku`", "FILE: 1 error, 0 warnings"},
       2},
      {"SkuBeyond16Bits",
       "sku-tables:\n  - match: only\n    sku: 0x10000\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: []\n",
       {"FILE:3:10: error: `sku` 0x10000 does not fit in 16 bits (0 to 0xFFFF)", "FILE: 1 error, 0 warnings"},
       2},
      {"SkuNotANumber",
       "sku-tables:\n  - match: only\n    sku: -1\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: []\n",
       {"FILE:3:10: error: `sku` must be a number from 0 to 0xFFFF (decimal or 0x hexadecimal), not `-1`",
        "FILE: 1 error, 0 warnings"},
       2},
      {"MatchTypeBeyond32Bits",
       "sku-tables:\n  - match-type: 4294967296\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: []\n",
       {"FILE:2:17: error: `match-type` 4294967296 does not fit in 32 bits (0 to 0xFFFFFFFF)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"VersionBeyond16Bits",
       "version: 65536\nsku-tables: []\n",
       {"FILE:1:10: error: `version` 65536 does not fit in 16 bits (0 to 0xFFFF)",
        "FILE:2:1: warning: the table has no SKU tables: every lookup is answered EFI_NOT_FOUND [empty-table]",
        "FILE: 1 error, 1 warning"},
       2},
      {"BadGuid",
       "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E4\n    attributes: []\n",
       {"FILE:3:16: error: `namespace` must be a GUID such as 5B1E6C0A-2F3D-4E8B-9A71-0C4D2E6F8A13, not "
        "`9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E4`",
        "FILE: 1 error, 0 warnings"},
       2},
      {"GuidInBracesUnquoted",
       "sku-tables:\n  - match: all\n    namespace: {9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41}\n    attributes: []\n",
       {"FILE:3:16: error: `namespace` must be a GUID such as 5B1E6C0A-2F3D-4E8B-9A71-0C4D2E6F8A13 (quote a GUID "
        "in braces: YAML reads {...} as a mapping)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"AttributesNotAList",
       "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes:\n",
       {"FILE:4:5: error: `attributes` must be a list of attributes (write `attributes: []` for none)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"TooManySkuTables",
       ManySkuTables(65536),
       {"FILE:1:1: error: the table has 65536 SKU tables; SkuTableCount holds at most 65535",
        "FILE: 1 error, 0 warnings"},
       2},
      {"TooManyAttributes",
       ManyAttributes(65536),
       {"FILE:4:5: error: the SKU table has 65536 attributes; AttributeCount holds at most 65535",
        "FILE: 1 error, 0 warnings"},
       2},
      {"EmptyName",
       OneTable("      - name: \"\"\n        value: x\n"),
       {"FILE:5:15: error: the attribute name is empty", "FILE: 1 error, 0 warnings"},
       2},
      {"NoName",
       OneTable("      - value: x\n"),
       {"FILE:5:9: error: the attribute has no `name`", "FILE: 1 error, 0 warnings"},
       2},
      {"NulInName",
       OneTable("      - name: \"Quiet\\0Boot\"\n        value: x\n"),
       {"FILE:5:15: error: the attribute name holds a NUL character after \"Quiet\"", "FILE: 1 error, 0 warnings"},
       2},
      {"ValueNotUtf8",
       OneTable("      - name: A\n        value: \"Ena\xff\"\n"),
       {"FILE:6:20: error: malformed YAML: invalid leading UTF-8 octet: 0xFF (byte 130 of the file)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"ValueAndBytes",
       OneTable("      - name: A\n        value: x\n        bytes: [1]\n"),
       {"FILE:7:9: error: the attribute has both `value` and `bytes`; give one", "FILE: 1 error, 0 warnings"},
       2},
      {"NoValue",
       OneTable("      - name: A\n"),
       {"FILE:5:9: error: the attribute has no value: give `value` (text) or `bytes`", "FILE: 1 error, 0 warnings"},
       2},
      {"NullValue",
       OneTable("      - name: A\n        value:\n"),
       {"FILE:6:9: error: `value` is empty: write \"\" for an empty string, or `bytes: []` for no bytes",
        "FILE: 1 error, 0 warnings"},
       2},
      {"ValueIsAList",
       OneTable("      - name: A\n        value: [1, 2]\n"),
       {"FILE:6:16: error: `value` must be text; give raw bytes under `bytes`", "FILE: 1 error, 0 warnings"},
       2},
      {"ByteOutOfRange",
       OneTable("      - name: A\n        bytes: [0x01, 256]\n"),
       {"FILE:6:23: error: a byte must be a number from 0 to 0xFF, not `256`", "FILE: 1 error, 0 warnings"},
       2},
      {"HexTextOddDigits",
       OneTable("      - name: A\n        bytes: \"01 0\"\n"),
       {"FILE:6:16: error: `bytes` text must be pairs of hex digits; it has an odd number of digits",
        "FILE: 1 error, 0 warnings"},
       2},
      {"HexTextSplitPair",
       OneTable("      - name: A\n        bytes: \"0 1\"\n"),
       {"FILE:6:16: error: `bytes` text must be pairs of hex digits; a blank splits the pair at character 2",
        "FILE: 1 error, 0 warnings"},
       2},
      {"HexTextBadDigit",
       OneTable("      - name: A\n        bytes: 01 0g\n"),
       {"FILE:6:16: error: `bytes` text must be pairs of hex digits, not `g` at character 5",
        "FILE: 1 error, 0 warnings"},
       2},
      {"TextValueTooLong",
       OneTable("      - name: A\n        value: \"" + std::string(32767, 'x') + "\"\n"),
       {"FILE:6:16: error: the text takes 65536 bytes as UTF-16 with its terminator; ValueSize holds at most 65535",
        "FILE: 1 error, 0 warnings"},
       2},
      {"BytesValueTooLong",
       OneTable("      - name: A\n        bytes: " + std::string(65536 * 2, 'a') + "\n"),
       {"FILE:6:16: error: the value has 65536 bytes; ValueSize holds at most 65535", "FILE: 1 error, 0 warnings"},
       2},

      // ---- Reader errors are placed where an editor shows them ----
      {"ReaderErrorInUtf16LittleEndian",
       Utf16(OneTable("      - name: A\n        value: \"abc\x01\"\n"), false),
       {"FILE:6:20: error: malformed YAML: control characters are not allowed: 0x1 (byte 262 of the file)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"ReaderErrorInUtf16BigEndian",
       Utf16(OneTable("      - name: A\n        value: \"abc\x01\"\n"), true),
       {"FILE:6:20: error: malformed YAML: control characters are not allowed: 0x1 (byte 262 of the file)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"ReaderErrorFarIntoALongLine",
       "sku-tables: []\nversion: \"" + std::string(100000, 'x') + "\x01\"\n",
       {"FILE:2:100011: error: malformed YAML: control characters are not allowed: 0x1 (byte 100025 of the file)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"ReaderErrorAfterCharactersOfSeveralBytes",
       "\xEF\xBB\xBFsku-tables: []\r\nversion: \"\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80\x01\"\r\n",
       {"FILE:2:14: error: malformed YAML: control characters are not allowed: 0x1 (byte 38 of the file)",
        "FILE: 1 error, 0 warnings"},
       2},

      // ---- Escapes that name no character, each with its own hint ----
      {"EscapeBeyondUnicode",
       OneTable("      - name: A\n        value: \"\\U00110000\"\n"),
       {"FILE:6:19: error: malformed YAML: found invalid Unicode character escape code (\\U00110000 lies beyond "
        "Unicode, whose last character is \\U0010FFFF) (while parsing a quoted scalar that begins on line 6, column "
        "16)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"LongEscapeOfASurrogate",
       OneTable("      - name: A\n        value: \"\\U0000DBFF\"\n"),
       {"FILE:6:19: error: malformed YAML: found invalid Unicode character escape code (\\U0000DBFF names half of a "
        "UTF-16 surrogate pair, which is no character: write the character itself, or a \\U escape of its code "
        "point) (while parsing a quoted scalar that begins on line 6, column 16)",
        "FILE: 1 error, 0 warnings"},
       2},

      // ---- Errors: bytes and constructs that YAML does not allow or the tool does not read ----
      // Each would otherwise reach the table changed, or as a guess.
      {"RawSurrogateInText",
       OneTable("      - name: A\n        value: \"x\xed\xa0\x80y\"\n"),
       {"FILE:6:18: error: malformed YAML: invalid Unicode character: 0xD800 (byte 128 of the file)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"RawSurrogateInName",
       OneTable("      - name: \"\xed\xb0\x80\"\n        value: x\n"),
       {"FILE:5:16: error: malformed YAML: invalid Unicode character: 0xDC00 (byte 110 of the file)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"RawNulInPlainText",
       OneTable(std::string("      - name: A\n        value: Ab\0bc\n", 34)),
       {"FILE:6:18: error: malformed YAML: control characters are not allowed: 0x0 (byte 128 of the file)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"QuotedTextLeftOpen",
       OneTable("      - name: A\n        value: \"Abc\n"),
       {"FILE:7:1: error: malformed YAML: found unexpected end of stream (while scanning a quoted scalar that begins "
        "on line 6, column 16)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"BinaryTag",
       OneTable("      - name: A\n        value: !!binary AQID\n"),
       {"FILE:6:16: error: the YAML tag `tag:yaml.org,2002:binary` is not supported: a table file holds plain text, "
        "numbers and lists (give raw bytes under `bytes`)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"LocalTagOnAMapping",
       OneTable("      - !local {name: A, value: x}\n"),
       {"FILE:5:9: error: the YAML tag `!local` is not supported: a table file holds plain text, numbers and lists "
        "(give raw bytes under `bytes`)",
        "FILE: 1 error, 0 warnings"},
       2},
      {"AliasWithoutAnchor",
       OneTable("      - {name: A, value: *missing}\n"),
       {"FILE:5:26: error: the alias `*missing` names no anchor `&missing` before it", "FILE: 1 error, 0 warnings"},
       2},
      {"NestedTooDeep",
       "sku-tables: " + std::string(100, '[') + std::string(100, ']') + "\n",
       {"FILE:1:76: error: the YAML nests deeper than 64 levels", "FILE: 1 error, 0 warnings"},
       2},
      {"AliasesThatExpandWithoutEnd",
       AliasBomb(12),
       {"FILE:1:1: error: unknown key `a0` in the table (expected version, sku-tables)",
        "FILE:2:1: error: unknown key `a1` in the table (expected version, sku-tables)",
        "FILE:3:1: error: unknown key `a2` in the table (expected version, sku-tables)",
        "FILE:4:1: error: unknown key `a3` in the table (expected version, sku-tables)",
        "FILE:5:1: error: unknown key `a4` in the table (expected version, sku-tables)",
        "FILE:5:30: error: the aliases up to `*a3` repeat 1126870 bytes of YAML, more than 64 times what the file "
        "holds itself (399 bytes read) plus 1048576, at most 268435456: a table file may not expand that far",
        "FILE: 6 errors, 0 warnings"},
       2},

      // ---- What YAML would read otherwise, said once and plainly ----
      {"MergeKeyInASkuTable",
       "sku-tables:\n  - &base\n    match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: []\n  - <<: *base\n    match: all\n",
       {"FILE:2:5: warning: SKU table 0 (all) has no attributes: it never answers a lookup [empty-sku-table]",
        "FILE:6:5: error: merge keys (`<<`) are not supported: write the keys out, or let an alias stand for the "
        "whole entry",
        "FILE: 1 error, 1 warning"},
       2},
      {"MergeKeyInAnAttribute",
       OneTable("      - &a {name: A, value: x}\n      - {<<: *a, name: B}\n"),
       {"FILE:6:10: error: merge keys (`<<`) are not supported: write the keys out, or let an alias stand for the "
        "whole entry",
        "FILE: 1 error, 0 warnings"},
       2},
      {"MergeKeyInTheTable",
       "<<: {sku-tables: []}\n",
       {"FILE:1:1: error: merge keys (`<<`) are not supported: write the keys out, or let an alias stand for the "
        "whole table",
        "FILE: 1 error, 0 warnings"},
       2},
      // YAML 1.1's Yes, On, Off... are firmware's setup values: no warning.
      {"PlainValuesThatYamlReadsAsNumbersOrBooleans",
       OneTable("      - {name: A, value: 0x10}\n      - {name: B, value: true}\n      - {name: C, value: 1.5e3}\n"
                "      - {name: D, value: 0o17}\n      - {name: E, value: \"0x10\"}\n      - {name: F, value: 1:30}\n"
                "      - {name: G, value: -.5}\n      - {name: H, value: 0x1G}\n      - {name: I, value: On}\n"
                "      - {name: J, value: Off}\n      - {name: K, value: Yes}\n      - {name: L, value: no}\n"
                "      - {name: M, value: Y}\n"),
       {"FILE:5:26: warning: `value` 0x10 is stored as the text `0x10`, though YAML reads it as a number: did you "
        "mean `bytes:`? (quote it to keep the text) [value-looks-typed]",
        "FILE:6:26: warning: `value` true is stored as the text `true`, though YAML reads it as a boolean: did you "
        "mean `bytes:`? (quote it to keep the text) [value-looks-typed]",
        "FILE:7:26: warning: `value` 1.5e3 is stored as the text `1.5e3`, though YAML reads it as a number: did you "
        "mean `bytes:`? (quote it to keep the text) [value-looks-typed]",
        "FILE:8:26: warning: `value` 0o17 is stored as the text `0o17`, though YAML reads it as a number: did you "
        "mean `bytes:`? (quote it to keep the text) [value-looks-typed]",
        "FILE:11:26: warning: `value` -.5 is stored as the text `-.5`, though YAML reads it as a number: did you "
        "mean `bytes:`? (quote it to keep the text) [value-looks-typed]",
        "FILE: 0 errors, 5 warnings"},
       1},
      {"NumbersWithALeadingZero",
       "sku-tables:\n  - match: only\n    sku: 010\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: [{name: A, bytes: [07, 017, 09, \"2\"]}]\n",
       {"FILE:3:10: warning: `sku` 010 is read as decimal 10: a leading 0 does not make a number octal here (write 0x8 "
        "for octal 010) [octal-looking-number]",
        "FILE:5:40: warning: the byte 017 is read as decimal 17: a leading 0 does not make a number octal here "
        "(write 0xF for octal 017) [octal-looking-number]",
        "FILE:5:45: warning: the byte 09 is read as decimal 9: a leading 0 does not make a number octal here, and C "
        "refuses 09 as an octal number (write 9) [octal-looking-number]",
        "FILE: 0 errors, 3 warnings"},
       1},
      {"AnErrorInATableHidesNoWarningOfIt",
       OneTable("      - {name: QuietBoot, value: Enabled}\n      - {name: quietboot, value: Disabled, vale: x}\n"
                "      - {name: QuietBoot, valeu: x}\n") +
           "    colour: blue\n",
       {"FILE:6:16: warning: attribute \"quietboot\" differs from \"QuietBoot\" (line 5) only in case, in blanks at "
        "its ends or in characters of no width: the driver compares names exactly, so a lookup of one never finds the other [near-miss-name]",
        "FILE:6:44: error: unknown key `vale` in an attribute (expected name, value, bytes, suppress)",
        "FILE:7:9: error: the attribute has no value: give `value` (text) or `bytes`",
        "FILE:7:16: warning: attribute \"QuietBoot\" is never answered: an earlier attribute of this SKU table "
        "(line 5) has the same name [shadowed-in-table]",
        "FILE:7:27: error: unknown key `valeu` in an attribute (expected name, value, bytes, suppress)",
        "FILE:8:5: error: unknown key `colour` in a SKU table (expected match, match-type, sku, namespace, "
        "attributes, suppress)",
        "FILE: 4 errors, 2 warnings"},
       2},

      // ---- Warnings: valid, but not what the author can have meant ----
      {"DuplicateInSkuTable",
       OneTable("      - {name: QuietBoot, value: Enabled}\n      - {name: QuietBoot, value: Disabled}\n"),
       {"FILE:6:16: warning: attribute \"QuietBoot\" is never answered: an earlier attribute of this SKU table "
        "(line 5) has the same name [shadowed-in-table]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"AllShadowedByEarlierAll",
       "sku-tables:\n"
       "  - match: all\n    namespace: &ns 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: [{name: QuietBoot, value: Enabled}]\n"
       "  - match: all\n    namespace: *ns\n"
       "    attributes: [{name: QuietBoot, value: Disabled}, {name: Other, value: x}]\n",
       {"FILE:7:25: warning: attribute \"QuietBoot\" is never answered: SKU table 0 (all, line 2) answers it first "
        "for every SKU [shadowed-by-all]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"OnlyAfterAllIsNeverAnswered",
       "sku-tables:\n"
       "  - match: all\n    namespace: &ns 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: [{name: QuietBoot, value: Enabled}]\n"
       "  - match: only\n    sku: 0x21\n    namespace: *ns\n"
       "    attributes: [{name: QuietBoot, value: Disabled}]\n",
       {"FILE:8:25: warning: attribute \"QuietBoot\" is never answered: for SKU 0x21, the only SKU this table "
        "serves, SKU table 0 (all, line 2) answers it first [shadowed-for-sku]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"OnlyAfterOnlyOfTheSameSku",
       "sku-tables:\n"
       "  - match: only\n    sku: 33\n    namespace: &ns 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: [{name: QuietBoot, value: Enabled}]\n"
       "  - match: only\n    sku: 0x21\n    namespace: *ns\n"
       "    attributes: [{name: QuietBoot, value: Disabled}]\n",
       {"FILE:9:25: warning: attribute \"QuietBoot\" is never answered: for SKU 0x21, the only SKU this table "
        "serves, SKU table 0 (only SKU 0x21, line 2) answers it first [shadowed-for-sku]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"UnknownMatchTypeNeverApplies",
       "sku-tables:\n  - match-type: 3\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: [{name: A, value: x}]\n",
       {"FILE:2:5: warning: SKU table 0 has MatchType 3, which is neither `only` (1) nor `all` (2): the driver never "
        "applies it, so none of its attributes is ever answered [match-type-never-applies]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"SkuTableWithoutAttributes",
       "sku-tables:\n  - match: only\n    sku: 5\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: []\n",
       {"FILE:2:5: warning: SKU table 0 (only SKU 0x5) has no attributes: it never answers a lookup [empty-sku-table]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"TableWithoutSkuTables",
       "sku-tables: []\n",
       {"FILE:1:1: warning: the table has no SKU tables: every lookup is answered EFI_NOT_FOUND [empty-table]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"VersionTwo",
       "version: 2\n" + OneTable("      - {name: A, value: x}\n"),
       {"FILE:1:10: warning: table version 2: the driver reads version 1 only and answers every lookup in this "
        "table with EFI_INCOMPATIBLE_VERSION [version-not-1]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"NulInText",
       OneTable("      - name: A\n        value: \"Ab\\0cd\"\n"),
       {"FILE:6:16: warning: the text holds a NUL character after \"Ab\": readers of the string stop there, though "
        "all 12 bytes are handed out [nul-in-text]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"EmptyBytes",
       OneTable("      - name: A\n        bytes: []\n"),
       {"FILE:6:16: warning: the value has no bytes: the driver asks the pool for a buffer of 0 bytes, and the "
        "firmware's pool decides whether the lookup succeeds [empty-value]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"SkuOnAllTable",
       "sku-tables:\n  - match: all\n    sku: 5\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: [{name: A, value: x}]\n",
       {"FILE:3:5: warning: `sku` has no effect on an `all` SKU table: it applies to every SKU (the SKU only shows in "
        "traces) [sku-without-effect]",
        "FILE: 0 errors, 1 warning"},
       1},

      {"NamesDifferingInCase",
       OneTable("      - {name: QuietBoot, value: Enabled}\n      - {name: quietboot, value: Disabled}\n"),
       {"FILE:6:16: warning: attribute \"quietboot\" differs from \"QuietBoot\" (line 5) only in case, in blanks at "
        "its ends or in characters of no width: the driver compares names exactly, so a lookup of one never finds the other [near-miss-name]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"NamesDifferingInBlanksAtTheirEnds",
       OneTable("      - {name: QuietBoot, value: Enabled}\n      - {name: \"QuietBoot \", value: Disabled}\n"),
       {"FILE:6:16: warning: attribute \"QuietBoot \" differs from \"QuietBoot\" (line 5) only in case, in blanks "
        "at its ends or in characters of no width: the driver compares names exactly, so a lookup of one never finds "
        "the other [near-miss-name]",
        "FILE: 0 errors, 1 warning"},
       1},
      {"NamesDifferingInAZeroWidthSpace",
       OneTable("      - {name: Turbo, value: Enabled}\n      - {name: \"Turbo\\u200B\", value: Disabled}\n"),
       {"FILE:6:16: warning: attribute \"Turbo\\u200B\" differs from \"Turbo\" (line 5) only in case, in blanks at "
        "its ends or in characters of no width: the driver compares names exactly, so a lookup of one never finds "
        "the other [near-miss-name]",
        "FILE: 0 errors, 1 warning"},
       1},

      // ---- Clean: the layouts that must not be flagged ----
      {"SameNameInCaseVariantsOfOtherNamespaces",
       "sku-tables:\n"
       "  - {match: all, namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41, attributes: [{name: QuietBoot, value: x}]}\n"
       "  - {match: all, namespace: 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046, attributes: [{name: quietboot, value: x}]}\n",
       {"FILE: no findings (2 SKU tables, 2 attributes)"},
       0},
      {"OnlyBeforeAllRefinesIt",
       "sku-tables:\n"
       "  - match: only\n    sku: 0x21\n    namespace: &ns 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
       "    attributes: [{name: QuietBoot, value: Disabled}]\n"
       "  - match: all\n    namespace: *ns\n"
       "    attributes: [{name: QuietBoot, value: Enabled}]\n"
       "  - match: all\n    namespace: 4E7C2B90-6A1D-4F35-B8C2-91D3E5A7F046\n"
       "    attributes: [{name: QuietBoot, value: Enabled}]\n",
       {"FILE: no findings (3 SKU tables, 3 attributes)"},
       0},
      {"LongestValues",
       OneTable("      - name: A\n        value: \"" + std::string(32766, 'x') + "\"\n" +
                "      - name: B\n        bytes: " + std::string(65535 * 2, 'a') + "\n"),
       {"FILE: no findings (1 SKU table, 2 attributes)"},
       0},
  };
  return cases;
}

// gtest builds a new fixture object for each case, so cases share no scratch directory object and
// can run alone or in any order.
class CheckTest : public ::testing::TestWithParam<CheckCase> {
 protected:
  // A member and not a temporary, so that the directory object lives through the whole test body,
  // and the file is still there when RunCheck opens it.
  ScratchDirectory scratch_;
};

// Takes a case through the real entry point: the text goes to disk, RunCheck reads it back by its
// path, and the output is split into lines for comparison. Nothing is mocked between the file's
// bytes and the printed text, which is why encodings and malformed bytes can be tested here as
// well.
TEST_P(CheckTest, ReportsEveryFindingWithItsPlace) {
  const CheckCase &testCase = GetParam();
  const std::string path = scratch_.Write("table.yaml", testCase.yaml);

  // RunCheck writes to the stream it is given, so the output can be captured without redirecting
  // the process's own.
  std::ostringstream out;
  const int status = RunCheck(path, out);

  std::vector<std::string> lines;
  std::istringstream text(out.str());
  // std::getline drops the line end and accepts a last line without one, so this comparison says
  // nothing about the final newline. The tests that compare whole text, such as
  // UnreadableFileIsUnusable, pin that down.
  for (std::string line; std::getline(text, line);) {
    // The scratch path is not known when the cases are written, so each occurrence is replaced by
    // FILE, also a second one within a line. The search starts from the front again after a
    // replacement, because the line has changed its length and the old position no longer fits; it
    // ends once no path is left.
    for (size_t at = line.find(path); at != std::string::npos; at = line.find(path)) {
      line.replace(at, path.size(), "FILE");
    }
    lines.push_back(line);
  }
  // EXPECT and not ASSERT, here and for the status: a case that fails in its text still reports
  // whether the exit status was right. Comparing whole vectors lets gtest print both lists side by
  // side.
  EXPECT_EQ(lines, testCase.output);
  EXPECT_EQ(status, testCase.exitStatus);
}

// The last argument names each test after its title, giving names such as
// Files/CheckTest.ReportsEveryFindingWithItsPlace/EmptyFile. Without it the cases would be
// numbered, and inserting one would rename those after it.
INSTANTIATE_TEST_SUITE_P(Files, CheckTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CheckCase> &info) { return info.param.title; });

// A file that cannot be opened is reported like an error in the file and ends with the same status
// as unusable content, so a caller has a single status to test for. The finding has no line or
// column, since nothing was read.
TEST(CheckFileTest, UnreadableFileIsUnusable) {
  std::ostringstream out;
  // The directory must not exist on the machine that runs the test; no scratch directory is used,
  // as there is no file to write.
  EXPECT_EQ(RunCheck("/nonexistent/table.yaml", out), kExitUnusable);
  // Compares the text as a whole, final newline included. The reason at the end of the first line
  // is the system's own wording for a missing file, so this expectation depends on the platform
  // and its language settings.
  EXPECT_EQ(out.str(),
            "/nonexistent/table.yaml: error: cannot read the file: No such file or directory\n"
            "/nonexistent/table.yaml: 1 error, 0 warnings\n");
}

// Past the limit, errors are counted, not kept: the output of a file of a
// million faults is as long as that of a few hundred.
TEST(CheckFileTest, StopsShowingErrorsAtTheLimit) {
  ScratchDirectory scratch;
  std::string yaml = "sku-tables:\n";
  // 300 entries with three errors each make 900, well past the limit. Entry i stands on line i +
  // 2, after the `sku-tables:` line, which the place checked below relies on.
  for (int i = 0; i < 300; ++i) {
    yaml += "  - {}\n";  // three errors each
  }
  const std::string path = scratch.Write("table.yaml", yaml);
  std::ostringstream out;
  EXPECT_EQ(RunCheck(path, out), kExitUnusable);
  std::vector<std::string> lines;
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) {
    lines.push_back(line);
  }
  // An ASSERT, because the next lines index into the vector and would read past its end if the
  // output were shorter. The two extra lines are the note on errors not shown and the summary.
  ASSERT_EQ(lines.size(), FindingSink::kErrorLimit + 2);
  EXPECT_EQ(lines[FindingSink::kErrorLimit - 1], path + ":35:5: error: the SKU table has no `match` (`all` or `only`)");
  // 900 errors less the 100 shown leaves 800. The note carries the path but no line, as it speaks
  // for the whole file; its numbers are literals too and have to move with kErrorLimit.
  EXPECT_EQ(lines[FindingSink::kErrorLimit],
            path + ": error: 800 more errors not shown (only the first 100 are); past them the file is read only to "
                   "count its errors");
  // Past the limit only errors are counted, and the summary says so.
  EXPECT_EQ(lines.back(), path + ": 900 errors, 0 warnings (past the 100th error only errors are counted, and no "
                                 "check across SKU tables runs)");
}

// What the counts count, said in the output: items past a list's 65,536th
// are counted only, and an error says how many; past the limit of errors
// only errors are counted.
struct CountCase {
  // Used as the test's name like the title of a CheckCase, with the same demand: unique, and made
  // of letters, digits and underscores.
  const char *title;
  // Can be large: the list of EveryAttributeIsRead alone is about 280,000 characters. That is why
  // these cases do not state their whole output.
  std::string yaml;
  // Given without the leading path and colon and without the newline, which the test adds. It must
  // match the last line completely, not just in part.
  std::string summary;  // the last line of `check`
  // Searched for anywhere in the output, so a part of a line is enough and the place before it can
  // be left out. In the cases without findings it is a piece of the summary itself.
  std::string holds;    // a finding among those printed
};

// A separate overload is needed because gtest picks the printer by the parameter's type; the one
// for CheckCase does not apply here.
void PrintTo(const CountCase &testCase, std::ostream *out) { *out << testCase.title; }

// Holds no state of its own: the test creates its scratch directory locally. The class exists to
// tie the parameter type to the suite.
class CountTest : public ::testing::TestWithParam<CountCase> {};

// Joins `times` copies of `text`, with the separator only between them: Repeated("{}", 3, ", ")
// gives `{}, {}, {}`. With 0 the result is empty, and with 1 the separator does not appear.
// Callers add the brackets or the final newline themselves.
std::string Repeated(const std::string &text, int times, const std::string &separator) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    // The separator goes before each item but the first, so no trailing one has to be cut off at
    // the end.
    out += (i == 0 ? "" : separator) + text;
  }
  return out;
}

// Checks the summary exactly and one finding loosely. The exit status is not compared here;
// CheckTest does that for each of its cases.
TEST_P(CountTest, SaysWhatIsCounted) {
  ScratchDirectory scratch;
  const std::string path = scratch.Write("table.yaml", GetParam().yaml);
  std::ostringstream out;
  RunCheck(path, out);
  const std::string text = out.str();
  // The output ends in a newline, so the search starts one character before it to find the end of
  // the line before the last. For "a\nb\n" it starts at index 2 and finds index 1. When the output
  // is a single line there is no such newline and the result is npos.
  const size_t last = text.rfind('\n', text.size() - 2);
  // Adding 1 moves past the newline found. It also serves the single-line output of the cases
  // without findings: npos is the largest size_t, so npos + 1 wraps to 0 and the whole text is
  // compared.
  EXPECT_EQ(text.substr(last + 1), path + ": " + GetParam().summary + "\n");
  // On a failure only the first 2000 characters are shown, since a run with a hundred findings
  // would bury the message.
  EXPECT_NE(text.find(GetParam().holds), std::string::npos) << text.substr(0, 2000);
}

// The totals can be worked out from the inputs. EveryAttributeIsRead has 70000 * 2 errors and one
// for the list's count, 140001, of which 139901 are not shown. SuppressionsPastTheKeptItems has
// 65540 - 65536 = 4 items left over, and its one warning is for the empty attribute list, which
// suppressing `empty-value` does not cover. WarningsBeforeTheErrorLimit has 40 entries with three
// errors each, so 120.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountTest,
    ::testing::Values(
        // A SKU table's attributes are all read: two errors for each `{}`,
        // and the list's count.
        CountCase{"EveryAttributeIsRead",
                  "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
                  "    attributes: [" + Repeated("{}", 70000, ", ") + "]\n",
                  "140001 errors, 0 warnings (past the 100th error only errors are counted, and no check across "
                  "SKU tables runs)",
                  "error: 139901 more errors not shown (only the first 100 are)"},
        CountCase{"SuppressionsPastTheKeptItems",
                  "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
                  "    suppress: [" + Repeated("empty-value", 65540, ", ") + "]\n    attributes: []\n",
                  "1 error, 1 warning",
                  "error: the list has 65540 items: the first 65536 are read and checked, the 4 past them are "
                  "counted only"},
        // One anchored list of 2,000 attributes reused by 40 SKU tables: the
        // aliases repeat 20 times the file, which a table may.
        CountCase{"AnAnchoredListInEverySkuTable",
                  [] {
                    // A lambda called on the spot, because the text needs loops and the case is
                    // built within a macro's argument list. The first SKU table is written out in
                    // block style, as it is the one that defines the anchor `&list` which the
                    // others reuse.
                    std::string yaml = "sku-tables:\n  - match: only\n    sku: 0\n    namespace: "
                                       "9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n    attributes: &list\n";
                    // Setting0 to Setting1999 are distinct, so the list has no name that shadows
                    // another within a table. The six spaces put the items under `attributes:`, as
                    // in OneTable.
                    for (int i = 0; i < 2000; ++i) {
                      yaml += "      - {name: Setting" + std::to_string(i) + ", value: Enabled}\n";
                    }
                    // Starts at 1 because SKU 0 belongs to the first table; 39 more make the 40 of
                    // the summary, and 40 * 2000 the 80000 attributes. The SKUs differ, so no
                    // table hides another as in OnlyAfterOnlyOfTheSameSku. The 39 copies of a list
                    // that is itself smaller than the file stay below the 64 times that
                    // AliasesThatExpandWithoutEnd runs into.
                    for (int sku = 1; sku < 40; ++sku) {
                      yaml += "  - {match: only, sku: " + std::to_string(sku) +
                              ", namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41, attributes: *list}\n";
                    }
                    return yaml;
                  }(),
                  "no findings (40 SKU tables, 80000 attributes)", "no findings"},
        // The attributes are read before a `suppress:` that follows them, and
        // their warnings wait for it.
        CountCase{"SuppressionAfterTheAttributes",
                  "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
                  "    attributes: [{name: A, bytes: []}, {name: B, bytes: []}]\n    suppress: empty-value\n",
                  "no findings (1 SKU table, 2 attributes)", "no findings"},
        // The warnings come before the 100th error; past it none is looked for.
        CountCase{"WarningsBeforeTheErrorLimit",
                  "sku-tables:\n  - match: all\n    namespace: 9D5A5B8E-3C44-4B8F-9E2A-6F1C0B7D2E41\n"
                  "    attributes: [{name: A, bytes: []}]\n" + Repeated("  - {}", 40, "\n") + "\n",
                  "120 errors, 1 warning (past the 100th error only errors are counted, and no check across SKU "
                  "tables runs)",
                  "[empty-value]"}),
    [](const ::testing::TestParamInfo<CountCase> &info) { return info.param.title; });

// Ties the sample table to the checker: a new or stricter warning that hits the sample, or an edit
// of the sample that earns a finding, fails here.
TEST(CheckFileTest, ShippedSampleIsClean) {
  std::ostringstream out;
  // Reads the sample from its own place, without copying it to a scratch directory, so the path in
  // the output is the constant itself.
  EXPECT_EQ(RunCheck(kSampleTable, out), kExitSuccess);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix
  // without scanning the rest. The counts in the brackets are left out on purpose of the
  // comparison, which lets the sample gain tables or attributes without a change here; the full
  // output is printed if the prefix differs.
  EXPECT_EQ(out.str().rfind(kSampleTable + ": no findings (", 0), 0u) << out.str();
}

}  // namespace
}  // namespace zelk::defaults::test
