/** @file
  Writes a set of output files all or nothing: each file is written aside,
  in its own directory, and renamed into place only when every file of the
  set is complete. An existing file is thus never truncated, and a failed
  write leaves every earlier version where it was. Every failure is reported
  with the system's reason.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DescriptorStream.h"

namespace zelk::defaults {

class OutputFileSet {
 public:
  OutputFileSet() = default;
  ~OutputFileSet();  // removes what was written aside and not committed
  OutputFileSet(const OutputFileSet &) = delete;
  OutputFileSet &operator=(const OutputFileSet &) = delete;

  // A stream into the file that will become `path`; nullptr (and a message
  // on err) when it cannot be written, or when `path` is a symbolic link, has
  // other hard links or is read-only: those are refused, not replaced.
  std::ostream *Open(const std::string &path, std::ostream &err);

  // Closes every file and renames each into place; false (with a message)
  // when any of them could not be written, and then none is renamed.
  bool Commit(std::ostream &err);

 private:
  struct Pending {
    std::string path;
    std::string asidePath;
    std::unique_ptr<DescriptorStream> stream;
    std::atomic<const char *> *signalSlot;  // where the signal handler finds asidePath
  };
  // An exclusive flock on a directory, held until destroyed.
  class DirectoryLock {
   public:
    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(DirectoryLock &&other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
    DirectoryLock(const DirectoryLock &) = delete;
    DirectoryLock &operator=(const DirectoryLock &) = delete;
    DirectoryLock &operator=(DirectoryLock &&) = delete;
    bool Lock(const std::string &path, std::ostream &err);

   private:
    int descriptor_ = -1;
  };
  std::vector<Pending> pending_;
};

// Whether two paths name the same file: the same device and inode when both
// exist, the same absolute path otherwise.
bool SameFile(const std::string &a, const std::string &b);

// Standard output, written through a DescriptorBuffer so that a failure
// names its reason. Construct one before anything is written.
class StandardOutput {
 public:
  StandardOutput();
  ~StandardOutput();
  StandardOutput(const StandardOutput &) = delete;
  StandardOutput &operator=(const StandardOutput &) = delete;

  // Flushes; false (with the system's reason on err) when a write failed.
  bool Finish(std::ostream &err);

 private:
  DescriptorBuffer buffer_;
  std::streambuf *previous_;
};

}  // namespace zelk::defaults
