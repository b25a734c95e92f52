// Shared by the tool's tests: a scratch directory for table files, and the
// paths of the shipped tables.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

struct ToolRun {
  int status;
  std::string output;  // stdout and stderr together, unless the command redirects one
};

inline std::string Quote(const std::string &argument) {
  std::string quoted = "'";
  for (char c : argument) {
    quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// Runs a shell command; the status is -1 when it died of a signal.
inline ToolRun RunShell(const std::string &shellCommand) {
  ToolRun run{-1, ""};
  FILE *pipe = popen(("{ " + shellCommand + "; } 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  for (size_t read; (read = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
    run.output.append(buffer, read);
  }
  const int waitStatus = pclose(pipe);
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  return run;
}

// Runs the tool through the shell: `before` and `after` are shell text
// around the command (a limit, a redirection, a pipe into it). The status is
// -1 when the tool died of a signal.
inline ToolRun RunTool(const std::vector<std::string> &arguments, const std::string &before = "",
                       const std::string &after = "") {
  std::string command = Quote(ZELK_DEFAULTS_TOOL);
  for (const std::string &argument : arguments) {
    command += " " + Quote(argument);
  }
  return RunShell(before + command + " " + after);
}

inline std::string ReadFile(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return text;
}

// What CheckJson.py finds wrong with a JSON document (with `sarif`, a SARIF
// 2.1.0 log), or empty when it parses as UTF-8 JSON and has no problem.
inline std::string JsonProblems(const std::string &document, bool sarif) {
  const std::string path = std::filesystem::temp_directory_path() /
                           ("zelk-defaults-json-" + std::to_string(getpid()) + ".json");
  std::ofstream(path, std::ios::binary) << document;
  std::string command = Quote(ZELK_DEFAULTS_PYTHON) + " " + Quote(ZELK_DEFAULTS_CHECK_JSON) + (sarif ? " --sarif " : " ") +
                        Quote(path) + " 2>&1";
  std::string problems;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
      problems.append(buffer, read);
    }
    const int status = pclose(pipe);
    if (problems.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      problems = "CheckJson.py did not run";
    }
  } else {
    problems = "CheckJson.py did not start";
  }
  std::remove(path.c_str());
  return problems;
}

}  // namespace zelk::defaults::test
