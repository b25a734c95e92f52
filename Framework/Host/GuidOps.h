// EFI_GUID by value for host code: comparison and printing (which GoogleTest
// picks up, so a failed EXPECT_EQ shows the GUID in 8-4-4-4-12 form).

#ifndef ZELK_HOST_GUID_OPS_H_
#define ZELK_HOST_GUID_OPS_H_

extern "C" {
#include <Base.h>
}

#include <cstring>
#include <ostream>

inline bool operator==(const GUID &a, const GUID &b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID &a, const GUID &b) { return !(a == b); }

// Defined with the fake (FakeBootServices.cpp).
std::ostream &operator<<(std::ostream &out, const GUID &guid);

#endif
