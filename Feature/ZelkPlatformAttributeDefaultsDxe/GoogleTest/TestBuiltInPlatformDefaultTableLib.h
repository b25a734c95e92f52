// A built-in table hook whose answer a test chooses.

#ifndef ZELK_TEST_BUILT_IN_PLATFORM_DEFAULT_TABLE_LIB_H_
#define ZELK_TEST_BUILT_IN_PLATFORM_DEFAULT_TABLE_LIB_H_

extern "C" {
#include <ZelkPlatformDefaultTable.h>
}

namespace zelk::test {

void SetBuiltInTable(EFI_STATUS status, const PLATFORM_DEFAULT_ATTRIBUTE_TABLE *table);
unsigned BuiltInTableCalls();

}  // namespace zelk::test

#endif
