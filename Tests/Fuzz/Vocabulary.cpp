// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include "Vocabulary.h"

namespace zelk::fuzz {

// Holds the fixed lists from which the scenario decoder picks namespaces, names, SKUs, products,
// words and statuses. A list is a function-local static, built on the first call and returned by
// reference, so it stays valid for later calls. The decoder reduces an input byte modulo the
// list's size and uses the result as an index, so adding, removing or reordering entries changes
// what existing fuzz inputs decode to.
const std::vector<EFI_GUID> &NamespaceChoices() {
  static const std::vector<EFI_GUID> choices = {
      {0x3f1e2d4c, 0x5b6a, 0x4798, {0x86, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1, 0xf0, 0x0f}},
      {0x71829304, 0xa5b6, 0x4c7d, {0x8e, 0x9f, 0x01, 0x12, 0x23, 0x34, 0x45, 0x56}},
      {0x0000c0de, 0x0001, 0x4002, {0x80, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}},
      {0x3f1e2d4c, 0x5b6a, 0x4798, {0x86, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1, 0xf0, 0x0e}},
  };
  return choices;
}

const std::vector<std::u16string> &AttributeNameChoices() {
  // A request draws from one option more than the list holds: with these eleven names, byte 11
  // gives index 11 and leaves the name unset (NULL), while byte 5 gives the empty string.
  static const std::vector<std::u16string> choices = {
      u"A",
      u"a",
      u"AB",
      u"Ab",
      u"B",
      u"",
      u"CECriticalSEL",
      u"cecriticalsel",
      u"CECriticalSELX",
      u"CECriticalSE",
      u"CECriticalSEL and a tail beyond thirty-one characters",
  };
  return choices;
}

const std::vector<UINT16> &SkuChoices() {
  static const std::vector<UINT16> choices = {0, 1, 5, 0x1234, 0xFFFF};
  return choices;
}

const std::vector<std::u16string> &OverrideListedProducts() {
  // The included list expands through the two macros. An empty near-miss macro drops those
  // entries, and the u"" prefix joins with the narrow literal to form a UTF-16 one.
  static const std::vector<std::u16string> products = {
#define TEST_LISTED_PRODUCT(Name) u"" Name,
#define TEST_NEAR_MISS_PRODUCT(Name)
#include "ProductOverrideList.h"
#undef TEST_LISTED_PRODUCT
#undef TEST_NEAR_MISS_PRODUCT
  };
  return products;
}

const std::vector<std::u16string> &ProductChoices() {
  static const std::vector<std::u16string> choices = [] {
    // Works on a copy, so appending the near misses leaves OverrideListedProducts() with the
    // listed products alone.
    std::vector<std::u16string> all = OverrideListedProducts();
    const std::u16string nearMisses[] = {
        u"Ondrix cabinet K21 AX",
        u"Ondrix cabinet K21 ",
        u"ondrix cabinet K21 A",
        u"Ondrix cabinet K21 a",
        u"Ondrix cabinet K21 C",
        u"Ondrix shelf K21 FX",
        u"Ondrix shelf K21 FXNX",
        u"Ondrix shelf K21 FXn",
        u"Ondrix field unit K34 F ",
        u"Ondrix field unit K34 F, a name beyond thirty-two characters",
        u"",
    };
    all.insert(all.end(), std::begin(nearMisses), std::end(nearMisses));
    return all;
  }();
  return choices;
}

const std::vector<std::u16string> &ValueWordChoices() {
  static const std::vector<std::u16string> choices = {u"Enabled", u"Disabled", u"Auto", u"1", u""};
  return choices;
}

const std::vector<EFI_STATUS> &FailureStatusChoices() {
  // Error codes only, since the decoder stores these as the status of an injected failure; a
  // success code here would turn the fault into a normal return.
  static const std::vector<EFI_STATUS> choices = {EFI_NOT_FOUND,         EFI_DEVICE_ERROR, EFI_OUT_OF_RESOURCES,
                                                  EFI_INVALID_PARAMETER, EFI_UNSUPPORTED,  EFI_ALREADY_STARTED};
  return choices;
}

}  // namespace zelk::fuzz
