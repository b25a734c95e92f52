// Private to the fake: the values it hands out as handles and events.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <cstdint>

namespace zelk::host::fake {

// Handles and events are numbers dressed as pointers. A serial that never
// repeats in the process keeps a stale token from ever becoming valid again,
// and the non-canonical x64 address range makes any dereference fault at once.
enum class TokenKind : std::uintptr_t {
  Handle = 0x0000F0A000000000,
  Event = 0x0000F0E000000000,
  Registration = 0x0000F0B000000000,
};

inline void *NewToken(TokenKind kind) {
  static std::uintptr_t serial = 0;
  ++serial;
  return reinterpret_cast<void *>(static_cast<std::uintptr_t>(kind) + serial * 16);
}

}  // namespace zelk::host::fake
