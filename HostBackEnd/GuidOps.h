// EFI_GUID by value for host code (the fake, tests, tools): comparison and printing (which GoogleTest
// picks up, so a failed EXPECT_EQ shows the GUID in 8-4-4-4-12 form).
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Base.h>
}

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

inline bool operator==(const GUID &a, const GUID &b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID &a, const GUID &b) { return !(a == b); }

namespace zelk::host {

// 8-4-4-4-12 in upper case, as the print library's %g prints it.
inline std::string GuidToString(const GUID &guid) {
  char text[37];
  std::snprintf(text, sizeof(text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

}  // namespace zelk::host

inline std::ostream &operator<<(std::ostream &out, const GUID &guid) { return out << zelk::host::GuidToString(guid); }
