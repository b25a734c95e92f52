/** @file
  Where the findings of one table file go as they are made: warnings that
  the command line or the file suppresses are dropped at once, --werror
  makes the rest errors, and only the first findings of each severity are
  kept, so that a file of millions of faults costs a bounded amount of memory
  and output. The others are counted and said in one closing note.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "TableModel.h"

namespace zelk::defaults {

// What the command line asks of warnings.
struct FindingPolicy {
  std::set<std::string> suppressed;  // warning IDs (--suppress)
  bool warningsAreErrors = false;    // --werror
};

// The part of the file that a finding is about: the `suppress:` lists of
// its SKU table and of its attribute (kNoSuppression when it has none).
struct FindingScope {
  uint32_t skuTable = kNoSuppression;
  uint32_t attribute = kNoSuppression;
};

// The ID of the closing note that counts the findings not kept.
inline constexpr const char *kLimitNoteId = "limit";

class FindingSink {
 public:
  // Past these, findings are counted only. After the errors' limit the table
  // is unusable whatever follows, and the file is read on only to count.
  static constexpr size_t kErrorLimit = 100;
  static constexpr size_t kWarningLimit = 10000;

  explicit FindingSink(FindingPolicy policy = {}) : policy_(std::move(policy)) {}

  // A `suppress:` list of the file; its number for FindingScope.
  uint32_t AddSuppression(std::vector<std::string> ids);

  void Add(Severity severity, SourcePosition position, const char *id, std::string message, FindingScope scope = {});
  // A warning that is counted (unless suppressed) but never kept: for one
  // that comes after the first kWarningLimit of a piece read ahead, which
  // the limits would not keep (with --werror, the errors' limit is past).
  void CountWarning(const char *id, FindingScope scope);

  bool ErrorLimitReached() const { return errors_ >= kErrorLimit; }
  size_t Errors() const { return errors_; }
  size_t Warnings() const { return warnings_; }

  // The findings kept, in file order, and then the note of those not kept.
  std::vector<Diagnostic> TakeFindings();

 private:
  bool Suppressed(const char *id, uint32_t suppression) const;
  bool Dropped(const char *id, FindingScope scope) const;

  FindingPolicy policy_;
  std::vector<std::vector<std::string>> suppressions_;
  std::vector<Diagnostic> kept_;
  size_t errors_ = 0;
  size_t warnings_ = 0;
  size_t keptErrors_ = 0;
  size_t keptWarnings_ = 0;
};

}  // namespace zelk::defaults
