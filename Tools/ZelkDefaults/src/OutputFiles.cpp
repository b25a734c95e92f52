/** @file
  Output files written aside and renamed into place.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "OutputFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>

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

constexpr int kWatchedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A name beside `path` for a file written aside: `path` and `suffix`
// (".zelk-XXXXXX", for mkstemp), or where that would be longer than the file
// system's names may be, the directory and a hidden name of the suffix alone.
std::string AsideName(const std::string &path, const char *suffix) {
  const std::filesystem::path whole(path);
  const std::string name = whole.filename().string();
  const std::string directory = whole.parent_path().string();
  const long longest = pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  if (longest > 0 && name.size() + std::strlen(suffix) > static_cast<size_t>(longest)) {
    return (directory.empty() ? std::string() : directory + "/") + suffix;
  }
  return path + suffix;
}

// The files written aside and not yet renamed, for the signal handler: it
// may only read what no other code changes under it, so each slot holds a
// copy of the path that stays until the slot is cleared.
constexpr size_t kAsideSlots = 8;
std::atomic<const char *> gAside[kAsideSlots];

extern "C" void RemoveAsideFilesAndDie(int signalNumber) {
  for (std::atomic<const char *> &slot : gAside) {
    if (const char *path = slot.load()) {
      unlink(path);
    }
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

// A signal that the tool was started to ignore (nohup, a background job of
// a shell) stays ignored.
void WatchSignals() {
  static bool installed = false;
  if (!installed) {
    for (int signalNumber : kWatchedSignals) {
      if (std::signal(signalNumber, RemoveAsideFilesAndDie) == SIG_IGN) {
        std::signal(signalNumber, SIG_IGN);
      }
    }
    installed = true;
  }
}

// Takes a free slot for `path`; nullptr when every slot is taken (more
// files than a set ever holds).
std::atomic<const char *> *Remember(const std::string &path) {
  for (std::atomic<const char *> &slot : gAside) {
    if (slot.load() == nullptr) {
      slot.store(strdup(path.c_str()));
      return &slot;
    }
  }
  return nullptr;
}

void Forget(std::atomic<const char *> *slot) {
  if (slot != nullptr) {
    const char *path = slot->exchange(nullptr);
    std::free(const_cast<char *>(path));
  }
}

// The watched signals wait while the object lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signalNumber : kWatchedSignals) {
      sigaddset(&blocked, signalNumber);
    }
    sigprocmask(SIG_BLOCK, &blocked, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld &) = delete;
  SignalsHeld &operator=(const SignalsHeld &) = delete;

 private:
  sigset_t previous_;
};

// A file of the set renamed into place, and the name its earlier version is
// kept under until the whole set is in place (empty: there was none).
struct Replaced {
  std::string path;
  std::string kept;
};

// Keeps the file at `path` under a new name beside it (in `kept`), as a
// second hard link so that `path` never goes missing, or (where the file
// system has no hard links) renamed; `kept` stays empty when there is no
// such file. 0, or the reason why the file cannot be replaced.
int KeepOld(const std::string &path, std::string *kept) {
  struct stat existing {};
  if (lstat(path.c_str(), &existing) != 0) {
    return errno == ENOENT ? 0 : errno;
  }
  if (!S_ISREG(existing.st_mode)) {
    return S_ISDIR(existing.st_mode) ? EISDIR : EEXIST;  // it became one while the tool ran
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = AsideName(path, ".zelk-old-XXXXXX");
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0) {
      return errno;
    }
    close(descriptor);
    std::remove(name.c_str());
    if (link(path.c_str(), name.c_str()) == 0 || (errno != EEXIST && rename(path.c_str(), name.c_str()) == 0)) {
      *kept = name;
      return 0;
    }
    if (errno != EEXIST) {
      return errno;
    }
  }
  return EEXIST;
}

// Puts back the earlier version of each file, last renamed first.
void RollBack(const std::vector<Replaced> &replaced) {
  for (auto done = replaced.rbegin(); done != replaced.rend(); ++done) {
    if (done->kept.empty()) {
      std::remove(done->path.c_str());
    } else {
      std::rename(done->kept.c_str(), done->path.c_str());
    }
  }
}

}  // namespace

OutputFileSet::~OutputFileSet() {
  for (Pending &file : pending_) {
    file.stream.reset();
    if (!file.asidePath.empty()) {
      std::remove(file.asidePath.c_str());
    }
    Forget(file.signalSlot);
  }
}

std::ostream *OutputFileSet::Open(const std::string &path, std::ostream &err) {
  // Replacing such a file would surprise: the link would become a file of
  // its own, a hard link's other names would keep the old text, and a
  // read-only file would change all the same. The user decides instead.
  // Another run's commit keeps each file it replaces under a second name
  // for a moment: the file is looked at once that commit is done.
  struct stat existing {};
  DirectoryLock waited;
  waited.LockShared(std::filesystem::path(path).parent_path().string());
  if (lstat(path.c_str(), &existing) == 0) {
    const char *refusal = S_ISLNK(existing.st_mode)    ? "it is a symbolic link: give the file it names, or remove it"
                          : !S_ISREG(existing.st_mode) ? "it exists and is not a regular file"
                          : existing.st_nlink > 1      ? "it has other hard links, which would keep the old text: "
                                                         "remove them or the file"
                          : (existing.st_mode & 0222) == 0 ? "it is read-only: make it writable or remove it"
                                                           : nullptr;
    if (refusal != nullptr) {
      err << "error: cannot write " << path << ": " << refusal << "\n";
      return nullptr;
    }
  }
  std::string aside = AsideName(path, ".zelk-XXXXXX");
  WatchSignals();
  int descriptor;
  int error;
  std::atomic<const char *> *slot;
  {
    // Signals wait while the file is made and remembered, so that none can
    // come between the two.
    const SignalsHeld held;
    descriptor = mkstemp(aside.data());
    error = errno;
    slot = descriptor >= 0 ? Remember(aside) : nullptr;
  }
  if (descriptor < 0) {
    err << "error: cannot write " << path << ": " << Reason(error) << "\n";
    return nullptr;
  }
  pending_.push_back({path, aside, std::make_unique<DescriptorStream>(descriptor), slot});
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
  // The set is renamed into place as one: another run that writes the same
  // files waits for the lock on their directory, so that the files of the
  // set always come from one run.
  // flock locks an open directory, not a path: a second lock of this run on
  // the same directory would wait for its first, so each directory is locked
  // once, in one order for every run.
  std::set<std::string> directories;
  for (const Pending &file : pending_) {
    directories.insert(std::filesystem::path(file.path).parent_path().string());
  }
  std::vector<DirectoryLock> locks;
  for (const std::string &directory : directories) {
    locks.emplace_back();
    if (!locks.back().Lock(directory, err)) {
      return false;
    }
  }
  // The renames are one step for signals (those that come wait until the
  // set is in place or rolled back) and for failures: each file replaced is
  // first kept under another name, and a failed rename puts back every file
  // of the set already renamed.
  const SignalsHeld held;
  std::vector<Replaced> replaced;
  for (size_t index = 0; index < pending_.size(); ++index) {
    Pending &file = pending_[index];
    Replaced done{file.path, ""};
    int error = KeepOld(file.path, &done.kept);
    if (error == 0 && std::rename(file.asidePath.c_str(), file.path.c_str()) != 0) {
      error = errno;
    }
    if (error != 0) {
      if (!done.kept.empty()) {
        std::remove(done.kept.c_str());
      }
      RollBack(replaced);
      err << "error: cannot write " << file.path << ": " << Reason(error);
      for (const Replaced &back : replaced) {
        err << "; " << back.path << " is left as it was";
      }
      err << "\n";
      return false;  // the destructor removes what is still aside
    }
    file.asidePath.clear();
    Forget(file.signalSlot);
    file.signalSlot = nullptr;
    replaced.push_back(std::move(done));
    if (afterRename_) {
      afterRename_(index);
    }
  }
  for (const Replaced &done : replaced) {
    if (!done.kept.empty()) {
      std::remove(done.kept.c_str());
    }
  }
  pending_.clear();
  return true;
}

OutputFileSet::DirectoryLock::~DirectoryLock() {
  if (descriptor_ >= 0) {
    close(descriptor_);  // releases the lock
  }
}

bool OutputFileSet::DirectoryLock::Lock(const std::string &directory, std::ostream &err) {
  const std::string shown = directory.empty() ? "." : directory;
  descriptor_ = open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ >= 0 && flock(descriptor_, LOCK_EX) == 0) {
    return true;
  }
  err << "error: cannot lock the directory " << shown << " against another run writing there: " << Reason(errno)
      << "\n";
  return false;
}

bool OutputFileSet::DirectoryLock::LockShared(const std::string &directory) {
  descriptor_ = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return descriptor_ >= 0 && flock(descriptor_, LOCK_SH) == 0;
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

HeldOutput::HeldOutput() {
  if (std::FILE *file = std::tmpfile()) {
    readDescriptor_ = dup(fileno(file));
    const int writeDescriptor = readDescriptor_ >= 0 ? dup(readDescriptor_) : -1;
    std::fclose(file);  // the file stays while a descriptor is open
    if (writeDescriptor >= 0) {
      stream_ = std::make_unique<DescriptorStream>(writeDescriptor);
    } else if (readDescriptor_ >= 0) {
      close(readDescriptor_);
      readDescriptor_ = -1;
    }
  }
}

HeldOutput::~HeldOutput() {
  stream_.reset();
  if (readDescriptor_ >= 0) {
    close(readDescriptor_);
  }
}

bool HeldOutput::Release(std::ostream &out, std::ostream &err) {
  if (!stream_) {
    out << memory_.str();
    return true;
  }
  stream_->flush();
  if (!stream_->Buffer().Close()) {
    err << "error: cannot hold the output in a temporary file: " << Reason(stream_->Buffer().Error()) << "\n";
    return false;
  }
  char buffer[1 << 16];
  off_t offset = 0;
  for (ssize_t read; (read = pread(readDescriptor_, buffer, sizeof(buffer), offset)) != 0; offset += read) {
    if (read < 0) {
      if (errno == EINTR) {
        read = 0;
        continue;
      }
      err << "error: cannot read back the output held in a temporary file: " << Reason(errno) << "\n";
      return false;
    }
    out.write(buffer, read);
  }
  return true;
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
