// The fuzz target: one input is one boot of the driver (see Scenario.cpp for
// how the bytes are read and BootRunner.cpp for what is checked).

#include <cstddef>
#include <cstdint>

#include "BootRunner.h"
#include "Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  zelk::fuzz::RunBoot(zelk::fuzz::DecodeScenario(data, size));
  return 0;
}
