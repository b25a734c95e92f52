/** @file
  `emit-c --check`: whether committed generated files are what the table
  generates now, so that a platform's CI catches C that its YAML has left
  behind (EDK II's build has no rule that regenerates it). Each file is
  compared as the generator writes it, never held whole as text; a committed
  line may end in CR LF where the generated one ends in LF.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace zelk::defaults {

struct GeneratedFile {
  std::string path;                          // the committed file
  std::function<void(std::ostream &)> write;  // writes what the table generates now
};

// Exit 0 when every file is what is generated now (one line on out unless
// quiet), 1 when one is missing or differs (its first differing line, as
// committed and as generated, on out), 2 when one cannot be read.
int CheckGeneratedFiles(const std::vector<GeneratedFile> &files, const std::string &tableFile, bool quiet,
                        std::ostream &out, std::ostream &err);

}  // namespace zelk::defaults
