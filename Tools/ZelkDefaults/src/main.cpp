// zelk-defaults: authors platform default tables in YAML for the platform
// attribute defaults driver, checks them, answers lookups with the real
// driver, and generates the C that a firmware build links.
//
// Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
// SPDX-License-Identifier: BSD-2-Clause-Patent

#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <iostream>
#include <new>

#include "CEmitter.h"
#include "OutputFiles.h"
#include "QueryRunner.h"
#include "TableChecker.h"
#include "TableParser.h"

using namespace zelk::defaults;

namespace {

int Run(int argc, char **argv) {
  CLI::App app{
      "Author, check and explain platform default tables of the platform attribute defaults driver.\n"
      "Exit status: 0 success; 1 findings (check) or a failed lookup (query); 2 unusable input."};
  app.name("zelk-defaults");
  app.require_subcommand(1);

  CLI::App *check = app.add_subcommand("check", "Report every error and warning of a table file as FILE:LINE:COLUMN.");
  std::string checkFile;
  check->add_option("FILE", checkFile, "The YAML table file")->required();

  CLI::App *query = app.add_subcommand(
      "query", "Boot the real driver on the host with the table registered and ask it for one attribute.");
  QueryOptions queryOptions;
  std::string skuText;
  query->add_option("FILE", queryOptions.file, "The YAML table file")->required();
  query->add_option("--namespace", queryOptions.nameSpace, "Namespace GUID, 8-4-4-4-12 hexadecimal")->required();
  query->add_option("--name", queryOptions.name, "Attribute name")->required();
  CLI::Option *skuOption = query->add_option("--sku", skuText, "The system's SKU, decimal or 0x hexadecimal");
  CLI::Option *allSkusOption = query->add_flag(
      "--all-skus", queryOptions.allSkus, "Ask for every SKU that an `only` SKU table names, and one that none names");
  skuOption->excludes(allSkusOption);
  query->add_option("--product", queryOptions.product,
                    "Product name that the platform reports (without it, the platform reports none)");
  query->add_flag("--trace", queryOptions.trace, "Print the driver's trace messages of each simulated boot");

  CLI::App *emit = app.add_subcommand("emit-c", "Generate the table as constant C data (EDK II style).");
  EmitOptions emitOptions;
  emit->add_option("FILE", emitOptions.file, "The YAML table file")->required();
  emit->add_option(
      "--name", emitOptions.symbol,
      "C name of the table (default gZelkPlatformDefaultTable, or mBuiltInPlatformDefaultTable with --hook)");
  emit->add_flag("--hook", emitOptions.hook,
                 "Generate an instance of BuiltInPlatformDefaultTableLib (the source and its .inf) instead of an "
                 "exported table (the source and its header)");
  emit->add_option("-o,--output", emitOptions.output,
                   "The .c file to write; its header or .inf goes beside it. Without it the source goes to stdout");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &error) {
    return app.exit(error) == 0 ? kExitSuccess : kExitUnusable;
  }

  if (check->parsed()) {
    return RunCheck(checkFile, std::cout);
  }
  if (query->parsed()) {
    if (!queryOptions.allSkus) {
      uint64_t sku = 0;
      if (skuOption->count() == 0) {
        std::cerr << "error: give --sku N or --all-skus\n";
        return kExitUnusable;
      }
      if (!ParseNumber(skuText, &sku) || sku > 0xFFFF) {
        std::cerr << "error: --sku must be a number from 0 to 0xFFFF, not `" << skuText << "`\n";
        return kExitUnusable;
      }
      queryOptions.skuId = static_cast<uint16_t>(sku);
    }
    return RunQuery(queryOptions, std::cout, std::cerr);
  }
  return RunEmitC(emitOptions, std::cout, std::cerr);
}

}  // namespace

// No input may crash the tool: whatever fails is a message and exit 2.
int main(int argc, char **argv) {
  // A closed pipe is a write error like any other, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  int status = kExitUnusable;
  try {
    status = Run(argc, argv);
  } catch (const std::bad_alloc &) {
    std::cerr << "zelk-defaults: error: out of memory\n";
    return kExitUnusable;
  } catch (const std::exception &error) {
    std::cerr << "zelk-defaults: error: " << error.what() << "\n";
    return kExitUnusable;
  } catch (...) {
    std::cerr << "zelk-defaults: error: an unexpected failure\n";
    return kExitUnusable;
  }
  return FinishStandardOutput(std::cout, std::cerr) ? status : kExitUnusable;
}
