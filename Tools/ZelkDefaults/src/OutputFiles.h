/** @file
  Writes a set of output files all or nothing: each file is written aside,
  in its own directory, and renamed into place only when every file of the
  set is complete, the set as one: an existing file is thus never truncated,
  and a failed write or rename leaves every earlier version where it was. Every failure is reported
  with the system's reason.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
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

  // Closes every file and renames each into place, as one step: signals
  // wait until it is done, and when any file cannot be written or renamed,
  // false (with a message) and every file of the set is as it was.
  bool Commit(std::ostream &err);

  // Called after the rename of the file opened `index`th, inside the
  // commit: where tests inject a fault between two renames.
  void AfterEachRename(std::function<void(size_t index)> hook) { afterRename_ = std::move(hook); }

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
    // A shared lock: waits while another run commits there; false, without
    // a message, when the directory cannot be locked.
    bool LockShared(const std::string &path);

   private:
    int descriptor_ = -1;
  };
  std::vector<Pending> pending_;
  std::function<void(size_t)> afterRename_;
};

// Whether two paths name the same file: the same device and inode when both
// exist, the same absolute path otherwise.
bool SameFile(const std::string &a, const std::string &b);

// Output held back until the command knows that it succeeded, so that a
// failure writes none of it: kept in an unlinked temporary file (in memory
// when none can be made), so that memory stays in proportion to one piece.
class HeldOutput {
 public:
  HeldOutput();
  ~HeldOutput();
  HeldOutput(const HeldOutput &) = delete;
  HeldOutput &operator=(const HeldOutput &) = delete;

  std::ostream &Stream() { return stream_ ? static_cast<std::ostream &>(*stream_) : memory_; }
  // Copies everything written to `out`; false, with the reason on err, when
  // the temporary file failed.
  bool Release(std::ostream &out, std::ostream &err);

 private:
  int readDescriptor_ = -1;
  std::unique_ptr<DescriptorStream> stream_;
  std::ostringstream memory_;
};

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
