/** @file
  Output files written aside and renamed into place.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "OutputFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace zelk::defaults {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// The mode a new file gets (0666 less the umask), or that of the file it
// replaces.
mode_t ModeFor(const std::string &path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) {
    return existing.st_mode & 07777;
  }
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFileSet::~OutputFileSet() {
  for (Pending &file : pending_) {
    file.stream.reset();
    if (!file.asidePath.empty()) {
      std::remove(file.asidePath.c_str());
    }
  }
}

std::ostream *OutputFileSet::Open(const std::string &path, std::ostream &err) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    err << "error: cannot write " << path << ": it exists and is not a regular file\n";
    return nullptr;
  }
  std::string aside = path + ".zelk-XXXXXX";
  const int descriptor = mkstemp(aside.data());
  if (descriptor < 0) {
    err << "error: cannot write " << path << ": " << Reason(errno) << "\n";
    return nullptr;
  }
  pending_.push_back({path, aside, std::make_unique<DescriptorStream>(descriptor)});
  if (fchmod(descriptor, ModeFor(path)) != 0) {
    err << "error: cannot write " << path << ": " << Reason(errno) << "\n";
    return nullptr;
  }
  return pending_.back().stream.get();
}

bool OutputFileSet::Commit(std::ostream &err) {
  bool ok = true;
  for (Pending &file : pending_) {
    if (!file.stream->Buffer().Close()) {
      err << "error: cannot write " << file.path << ": " << Reason(file.stream->Buffer().Error()) << "\n";
      ok = false;
    }
  }
  if (!ok) {
    return false;
  }
  for (Pending &file : pending_) {
    if (std::rename(file.asidePath.c_str(), file.path.c_str()) != 0) {
      err << "error: cannot write " << file.path << ": " << Reason(errno) << "\n";
      return false;  // the destructor removes what is still aside
    }
    file.asidePath.clear();
  }
  pending_.clear();
  return true;
}

bool SameFile(const std::string &a, const std::string &b) {
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  // A path that cannot be resolved (too long, say) is compared as written.
  auto resolved = [](const std::string &path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::path(path).lexically_normal() : canonical;
  };
  return resolved(a) == resolved(b);
}

StandardOutput::StandardOutput() : buffer_(STDOUT_FILENO), previous_(std::cout.rdbuf(&buffer_)) {}

StandardOutput::~StandardOutput() { std::cout.rdbuf(previous_); }

bool StandardOutput::Finish(std::ostream &err) {
  std::cout.flush();
  if (!buffer_.Flush()) {
    err << "zelk-defaults: error: cannot write the standard output: " << Reason(buffer_.Error()) << "\n";
    return false;
  }
  return true;
}

}  // namespace zelk::defaults
