// UTF-16 strings for tests: std::u16string holds them, CHAR16 pointers pass
// them to firmware code.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

extern "C" {
#include <Base.h>
}

#include <string>

namespace zelk::test {

inline const CHAR16 *W(const char16_t *text) { return reinterpret_cast<const CHAR16 *>(text); }
inline const CHAR16 *W(const std::u16string &text) { return reinterpret_cast<const CHAR16 *>(text.c_str()); }

// ASCII-only conversion, enough for test names and values.
inline std::u16string ToU16(const std::string &text) { return std::u16string(text.begin(), text.end()); }

}  // namespace zelk::test
