// Shared by the tool's tests: a scratch directory for table files, and the
// paths of the shipped tables.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zelk::defaults::test {

inline const std::string kSampleTable = ZELK_DEFAULTS_SAMPLE_TABLE;
inline const std::string kOddTable = ZELK_DEFAULTS_ODD_TABLE;

// The namespaces of the sample table.
inline const std::string kSetupNamespace = "3F8E2A61-94C7-4B1D-A0E5-7C2B9D4F1E36";
inline const std::string kServerManagementNamespace = "B5D14C92-2E7A-4F63-9C08-61A3E7F4D25B";

// A directory of its own for each test, removed with the object.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("zelk-defaults-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory &) = delete;
  ScratchDirectory &operator=(const ScratchDirectory &) = delete;

  std::string Path(const std::string &fileName) const { return (path_ / fileName).string(); }

  std::string Write(const std::string &fileName, const std::string &content) const {
    std::ofstream(Path(fileName), std::ios::binary) << content;
    return Path(fileName);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace zelk::defaults::test
