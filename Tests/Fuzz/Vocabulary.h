// The small sets that fuzz inputs choose from. They are kept small on purpose:
// duplicates, shared prefixes, case variants and near misses of the override
// list then turn up in almost every input.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Uefi.h>
}

#include <string>
#include <vector>

namespace zelk::fuzz {

// Namespaces of tables and requests. The last one differs from the first in
// its last byte only, so a GUID compare that stops early shows.
const std::vector<EFI_GUID> &NamespaceChoices();

// Attribute names of tables and requests.
const std::vector<std::u16string> &AttributeNameChoices();

// SKUs of SKU tables and of the platform, 0 and 0xFFFF included.
const std::vector<UINT16> &SkuChoices();

// The products on which "CECriticalSEL" defaults to "Enabled", as documented,
// in list order (the test side's statement, Tests/Facts/ProductOverrideList.h).
const std::vector<std::u16string> &OverrideListedProducts();

// Product names a platform reports: every listed one, then near misses of
// them (one character more or less, another letter case, a trailing blank, a
// name longer than the 32 characters the list is read with, an empty name).
const std::vector<std::u16string> &ProductChoices();

// Words that text values are made of.
const std::vector<std::u16string> &ValueWordChoices();

// Statuses that injected boot-service failures return; each has a %r text.
const std::vector<EFI_STATUS> &FailureStatusChoices();

}  // namespace zelk::fuzz
