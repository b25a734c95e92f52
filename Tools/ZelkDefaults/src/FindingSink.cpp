/** @file
  Suppression, --werror and the limits of kept findings.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "FindingSink.h"

#include <algorithm>

namespace zelk::defaults {

// The returned index is the handle that a FindingScope carries: the first list gets 0, the second
// 1. Lists are only appended, so earlier handles stay valid.
uint32_t FindingSink::AddSuppression(std::vector<std::string> ids) {
  suppressions_.push_back(std::move(ids));
  return static_cast<uint32_t>(suppressions_.size() - 1);
}

bool FindingSink::Suppressed(const char *id, uint32_t suppression) const {
  if (suppression == kNoSuppression) {
    return false;
  }
  // The index isn't range-checked; it must come from AddSuppression.
  const std::vector<std::string> &ids = suppressions_[suppression];
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void FindingSink::Add(Severity severity, SourcePosition position, const char *id, std::string message,
                      FindingScope scope) {
  if (ErrorLimitReached()) {
    // The table is unusable: only its errors are counted still.
    errors_ += severity == Severity::Error ? 1 : 0;
    return;
  }
  if (severity == Severity::Warning) {
    // Suppression is tested before promotion, so a suppressed warning never turns into an error
    // under warningsAreErrors. Findings that arrive as errors skip this test and can't be
    // suppressed.
    if (Dropped(id, scope)) {
      return;
    }
    if (policy_.warningsAreErrors) {
      severity = Severity::Error;
    }
  }
  const bool error = severity == Severity::Error;
  (error ? errors_ : warnings_) += 1;
  // Totals go on rising after keeping stops, and TakeFindings reports the difference. Errors and
  // warnings have separate limits, so many warnings can't crowd out an error.
  size_t &kept = error ? keptErrors_ : keptWarnings_;
  if (kept < (error ? kErrorLimit : kWarningLimit)) {
    ++kept;
    kept_.push_back({severity, position, std::move(message), id});
  }
}

bool FindingSink::Dropped(const char *id, FindingScope scope) const {
  return policy_.suppressed.count(id) != 0 || Suppressed(id, scope.skuTable) || Suppressed(id, scope.attribute);
}

// Counts a warning by the same rules as Add but stores no message, so it surfaces only in the
// totals and in the closing note of TakeFindings.
void FindingSink::CountWarning(const char *id, FindingScope scope) {
  if (ErrorLimitReached() || Dropped(id, scope)) {
    return;
  }
  (policy_.warningsAreErrors ? errors_ : warnings_) += 1;
}

std::vector<Diagnostic> FindingSink::TakeFindings() {
  // Sorts by line, then column, so 3:9 comes before 4:1. Being stable, it leaves findings at one
  // position in the order they were added.
  std::stable_sort(kept_.begin(), kept_.end(), [](const Diagnostic &a, const Diagnostic &b) {
    return std::make_pair(a.position.line, a.position.column) < std::make_pair(b.position.line, b.position.column);
  });
  auto more = [](size_t number, const char *what) {
    return std::to_string(number) + " more " + what + (number == 1 ? "" : "s");
  };
  // Added after the sort so that the note, which has no position, stays last. When both kinds
  // overflow, only the errors are mentioned. With 2 errors past those kept it begins "2 more
  // errors", with 1 "1 more error".
  if (errors_ > keptErrors_) {
    kept_.push_back({Severity::Error, {}, more(errors_ - keptErrors_, "error") + " not shown (only the first " +
                                              std::to_string(kErrorLimit) +
                                              " are); past them the file is read only to count its errors",
                     kLimitNoteId});
  } else if (warnings_ > keptWarnings_) {
    kept_.push_back({Severity::Warning, {}, more(warnings_ - keptWarnings_, "warning") +
                                                " not shown (only the first " + std::to_string(kWarningLimit) +
                                                " are)",
                     kLimitNoteId});
  }
  // Hands the list over and leaves the counters as they are, so this should be the last step,
  // after all findings are added.
  return std::move(kept_);
}

}  // namespace zelk::defaults
