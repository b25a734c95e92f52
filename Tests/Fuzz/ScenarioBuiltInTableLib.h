// The fuzzer's instance of the built-in table hook: each boot tells it what
// to answer, so that the entry's immediate path (a table linked into the
// driver) is fuzzed as well as the event path.

#ifndef ZELK_FUZZ_SCENARIO_BUILT_IN_TABLE_LIB_H_
#define ZELK_FUZZ_SCENARIO_BUILT_IN_TABLE_LIB_H_

extern "C" {
#include <Library/BuiltInPlatformDefaultTableLib.h>
}

namespace zelk::fuzz {

// The next call of GetBuiltInPlatformDefaultTable stores table in *Table and
// returns status (EFI_NOT_FOUND with a NULL table is the default hook's answer).
void SetBuiltInTableAnswer(EFI_STATUS status, const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table);

}  // namespace zelk::fuzz

#endif
