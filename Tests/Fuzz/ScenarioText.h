// Readable text of a scenario, an operation, an answer and trace lines, for
// the report that a mismatch prints before the fuzzer stops.

#ifndef ZELK_FUZZ_SCENARIO_TEXT_H_
#define ZELK_FUZZ_SCENARIO_TEXT_H_

#include <string>
#include <vector>

#include "ModelTraces.h"
#include "ReferenceModel.h"
#include "Scenario.h"

namespace zelk::fuzz {

std::string Describe(const Scenario &scenario);
std::string Describe(const Operation &operation);
std::string Describe(const Answer &answer);
std::string Describe(const std::vector<ExpectedTrace> &traces);

}  // namespace zelk::fuzz

#endif
