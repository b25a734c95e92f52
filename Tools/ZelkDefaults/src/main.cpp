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
#include "DiffRunner.h"
#include "EscapedErrorOutput.h"
#include "FindingIds.h"
#include "FindingOutput.h"
#include "OutputFiles.h"
#include "QueryRunner.h"
#include "ReportRunner.h"
#include "TableChecker.h"
#include "TableParser.h"
#include "Utf16Text.h"
#include "VerifyRunner.h"

using namespace zelk::defaults;

namespace {

// Declares the command line with CLI11, parses it and passes the options of the one chosen command
// to its runner, whose result becomes the exit status. Options are bound to local variables of Run
// that only app.parse fills, so nothing may be read from them before it. Checks that span several
// options, and the conversion of SKUs, follow the parse. main sets up both output streams before
// Run and turns every exception into a message and a failure status.
constexpr const char *kExitCodes =
    "Exit status:\n"
    "  check    0 no findings, 1 warnings only, 2 errors\n"
    "  query    0 every lookup succeeded, 1 a lookup did not (Not Found, ...), 2 failure\n"
    "  report   0 every answer succeeded, 1 an answer did not, 2 failure\n"
    "  diff     0 the same answers, 1 answers differ, 2 failure\n"
    "  verify   0 the firmware agrees with the table, 1 an answer differs or a name was not asked, 2 failure\n"
    "  emit-c   0 written (--check: up to date), 1 with --check: a file differs or is missing, 2 failure\n"
    "A failure (2) is an unusable table (errors, or warnings with --werror), a bad argument, or a file that cannot\n"
    "be read or written. FILE may be - for standard input, and -o - is standard output.";

// The options every command that reads a table takes.
struct CommonOptions {
  // Stays "text" for emit-c and verify, which offer no --format and take only the policy and the
  // quiet flag from this struct.
  std::string format = "text";
  bool quiet = false;
  bool werror = false;
  std::vector<std::string> suppress;
};

// What --suppress accepts: a warning's ID (an empty text means valid).
std::string WarningIdCheck(const std::string &id) {
  return IsWarningId(id) ? std::string() : "not a warning ID: " + id;
}

// CLI11 keeps references to the fields of `options`, so the struct must live until the command
// line is parsed. `sarif` decides whether that format is accepted as well as named in the help.
void AddCommonOptions(CLI::App *command, CommonOptions &options, bool sarif) {
  command->add_option("--format", options.format, sarif ? "Output: text, json or sarif" : "Output: text or json")
      ->check(sarif ? CLI::IsMember({"text", "json", "sarif"}) : CLI::IsMember({"text", "json"}));
  command->add_flag("--quiet", options.quiet,
                    "Print errors only: no warnings (in JSON and SARIF too), and no summary line");
  command->add_flag("--werror", options.werror, "Treat warnings as errors");
  // One ID per --suppress, so that a FILE after it stays the FILE, in every
  // order of options and arguments.
  command
      ->add_option("--suppress", options.suppress, "Do not report warnings of this ID (repeatable): " + WarningIdList())
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(WarningIdCheck);
}

// Call this only after parsing. The IDs need no further check, since WarningIdCheck has refused
// unknown ones by then.
FindingPolicy PolicyOf(const CommonOptions &options) {
  FindingPolicy policy;
  policy.suppressed.insert(options.suppress.begin(), options.suppress.end());
  policy.warningsAreErrors = options.werror;
  return policy;
}

OutputOptions OutputOf(const CommonOptions &options) {
  OutputOptions output;
  // Text is the fallback for any other word, but the IsMember check on --format lets only "text"
  // get that far.
  output.format = options.format == "json"    ? OutputFormat::Json
                  : options.format == "sarif" ? OutputFormat::Sarif
                                              : OutputFormat::Text;
  output.quiet = options.quiet;
  return output;
}

bool ReadSku(const std::string &text, uint16_t *sku) {
  uint64_t number = 0;
  // The range is checked on the 64-bit number, before the cast: 0x10000 would otherwise turn into
  // SKU 0. On failure *sku is left as it was.
  if (!ParseNumber(text, &number) || number > 0xFFFF) {
    std::cerr << "error: --sku must be a number from 0 to 0xFFFF, not `" << text << "`\n";
    return false;
  }
  *sku = static_cast<uint16_t>(number);
  return true;
}

int Run(int argc, char **argv) {
  CLI::App app{"Author, check and explain platform default tables of the platform attribute defaults driver."};
  app.name("zelk-defaults");
  app.footer(kExitCodes);
  app.set_version_flag("--version", std::string("zelk-defaults ") + ToolVersion());
  // Exactly one command must be given; the end of Run relies on this when it takes emit-c as the
  // only one left.
  app.require_subcommand(1);

  CLI::App *check = app.add_subcommand("check", "Report every error and warning of a table file as FILE:LINE:COLUMN.");
  std::string checkFile;
  CommonOptions checkCommon;
  check->add_option("FILE", checkFile, "The YAML table file (- for standard input)")->required();
  AddCommonOptions(check, checkCommon, true);

  CLI::App *query = app.add_subcommand(
      "query", "Boot the real driver on the host with the table registered and ask it for one attribute.");
  QueryOptions queryOptions;
  CommonOptions queryCommon;
  // Kept as text, so that ReadSku judges the number and its range after the parse and words the
  // error itself.
  std::string skuText;
  query->add_option("FILE", queryOptions.file, "The YAML table file (- for standard input)")->required();
  query->add_option("--namespace", queryOptions.nameSpace, "Namespace GUID, 8-4-4-4-12 hexadecimal")->required();
  query->add_option("--name", queryOptions.name, "Attribute name")->required();
  // The handle is kept for two uses: the exclusion below, and the test after the parse of whether
  // --sku was given at all.
  CLI::Option *skuOption = query->add_option("--sku", skuText, "The system's SKU, decimal or 0x hexadecimal");
  CLI::Option *allSkusOption = query->add_flag(
      "--all-skus", queryOptions.allSkus, "Ask for every SKU that an `only` SKU table names, and one that none names");
  // Giving both is a parse error. Giving neither passes the parser and is caught where the query
  // is run.
  skuOption->excludes(allSkusOption);
  query->add_option("--product", queryOptions.product,
                    "Product name that the platform reports (without it, the platform reports none)");
  query->add_flag("--trace", queryOptions.trace, "Print the driver's trace messages of each simulated boot");
  AddCommonOptions(query, queryCommon, false);

  CLI::App *report = app.add_subcommand(
      "report", "The driver's whole answer for one SKU and product: every namespace and name, its value and rule.");
  ReportOptions reportOptions;
  CommonOptions reportCommon;
  std::string reportSku;
  report->add_option("FILE", reportOptions.file, "The YAML table file (- for standard input)")->required();
  // Required here, unlike in query, because report has no --all-skus to take its place; no test
  // for its absence is needed later.
  report->add_option("--sku", reportSku, "The system's SKU, decimal or 0x hexadecimal")->required();
  report->add_option("--product", reportOptions.product,
                     "Product name that the platform reports (without it, the platform reports none)");
  report->add_option("--names-file", reportOptions.namesFile,
                     "Also write every namespace and name of the table to this file, for ZelkDefaultsQuery.efi -f");
  // `false` leaves SARIF out: of all the commands only check offers it.
  AddCommonOptions(report, reportCommon, false);

  CLI::App *diff =
      app.add_subcommand("diff", "Compare two tables by the driver's answers, SKU by SKU: what changes for which SKU.");
  DiffOptions diffOptions;
  CommonOptions diffCommon;
  diff->add_option("A", diffOptions.before, "The first YAML table file (- for standard input)")->required();
  diff->add_option("B", diffOptions.after, "The second YAML table file (- for standard input, if A is not)")
      ->required();
  AddCommonOptions(diff, diffCommon, false);

  CLI::App *emit = app.add_subcommand("emit-c", "Generate the table as constant C data (EDK II style).");
  EmitOptions emitOptions;
  CommonOptions emitCommon;
  emit->add_option("FILE", emitOptions.file, "The YAML table file (- for standard input)")->required();
  emit->add_option(
      "--name", emitOptions.symbol,
      "C name of the table (default gZelkPlatformDefaultTable, or mBuiltInPlatformDefaultTable with --hook)");
  emit->add_flag("--hook", emitOptions.hook,
                 "Generate an instance of BuiltInPlatformDefaultTableLib (the source and its .inf) instead of an "
                 "exported table (the source and its header)");
  emit->add_option("-o,--output", emitOptions.output,
                   "The .c file to write; its header or .inf goes beside it. Without it (or with -) the source goes "
                   "to standard output");
  emit->add_option("--header-comment", emitOptions.headerComment,
                   "A file of text (a copyright and SPDX line, say) for the comment that heads each written file");
  emit->add_flag("--check", emitOptions.check,
                 "Write nothing: exit 1, naming the first differing line, when the files that -o names are not what "
                 "the table generates now");
  // Written out instead of calling AddCommonOptions, which would add --format too. An option added
  // to that function therefore does not reach emit-c or verify by itself.
  emit->add_flag("--quiet", emitCommon.quiet, "Print errors only: no warnings");
  emit->add_flag("--werror", emitCommon.werror, "Treat warnings as errors: generate nothing from a table with any");
  emit->add_option("--suppress", emitCommon.suppress, "Do not report warnings of this ID (repeatable)")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(WarningIdCheck);

  CLI::App *verify = app.add_subcommand(
      "verify", "Hold the firmware's answers (ZelkDefaultsQuery.efi -f) to the table's, for the SKU and product that "
                "the firmware reported.");
  VerifyOptions verifyOptions;
  CommonOptions verifyCommon;
  verify->add_option("FILE", verifyOptions.file, "The YAML table file (- for standard input)")->required();
  verify
      ->add_option("ANSWERS", verifyOptions.answers,
                   "The firmware's answer file, or a console log that holds it (- for standard input, if FILE is not)")
      ->required();
  // As with emit-c, there is no --format here: RunVerify takes the quiet flag itself rather than
  // an OutputOptions.
  verify->add_flag("--quiet", verifyCommon.quiet, "Print errors only: no warnings");
  verify->add_flag("--werror", verifyCommon.werror, "Treat warnings as errors");
  verify->add_option("--suppress", verifyCommon.suppress, "Do not report warnings of this ID (repeatable)")
      ->check(WarningIdCheck);

  // CLI11 would only say that a subcommand is required.
  if (argc > 1 && argv[1][0] != '-') {
    std::string names;
    bool known = false;
    // With a filter, get_subcommands lists the declared commands; without one it would list those
    // already parsed, and nothing has been parsed yet.
    for (const CLI::App *command : app.get_subcommands([](const CLI::App *) { return true; })) {
      known = known || command->get_name() == argv[1];
      names += (names.empty() ? "" : ", ") + command->get_name();
    }
    if (!known) {
      // The argument can hold any bytes, so control characters are escaped, line ends included, to
      // keep the message on one line.
      std::cerr << "error: unknown command `" << TerminalText(argv[1], false) << "`; the commands are " << names
                << " (see --help)\n";
      return kExitUnusable;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &error) {
    // CLI11 also throws for --help and --version, with an exit code of 0. app.exit prints the text
    // that belongs to the error, and CLI11's various nonzero codes all become the one failure
    // status that the help describes.
    return app.exit(error) == 0 ? kExitSuccess : kExitUnusable;
  }

  if (check->parsed()) {
    return RunCheck(checkFile, std::cout, PolicyOf(checkCommon), OutputOf(checkCommon));
  }
  if (query->parsed()) {
    if (!queryOptions.allSkus) {
      uint16_t sku = 0;
      // The count tells a missing --sku from one with an unusable value, so each gets its own
      // message.
      if (skuOption->count() == 0) {
        std::cerr << "error: give --sku N or --all-skus\n";
        return kExitUnusable;
      }
      if (!ReadSku(skuText, &sku)) {
        return kExitUnusable;
      }
      // With --all-skus this is skipped and skuId keeps its initial value.
      queryOptions.skuId = sku;
    }
    return RunQuery(queryOptions, PolicyOf(queryCommon), OutputOf(queryCommon), std::cout, std::cerr);
  }
  if (report->parsed()) {
    if (!ReadSku(reportSku, &reportOptions.skuId)) {
      return kExitUnusable;
    }
    return RunReport(reportOptions, PolicyOf(reportCommon), OutputOf(reportCommon), std::cout, std::cerr);
  }
  if (diff->parsed()) {
    // The first table would use up standard input and leave nothing for the second, so this is
    // refused before either is read.
    if (diffOptions.before == kStandardStream && diffOptions.after == kStandardStream) {
      std::cerr << "error: standard input can be read only once: give - for one of A and B, not both\n";
      return kExitUnusable;
    }
    return RunDiff(diffOptions, PolicyOf(diffCommon), OutputOf(diffCommon), std::cout, std::cerr);
  }
  if (verify->parsed()) {
    // The same rule as for diff: the table and the answers cannot both come from one stream.
    if (verifyOptions.file == kStandardStream && verifyOptions.answers == kStandardStream) {
      std::cerr << "error: standard input can be read only once: give - for one of FILE and ANSWERS, not both\n";
      return kExitUnusable;
    }
    return RunVerify(verifyOptions, PolicyOf(verifyCommon), verifyCommon.quiet, std::cout, std::cerr);
  }
  // No test is needed: one command was required, and the other five have returned above.
  return RunEmitC(emitOptions, PolicyOf(emitCommon), emitCommon.quiet, std::cout, std::cerr);
}

}  // namespace

// No input may crash the tool: whatever fails is a message and exit 2.
int main(int argc, char **argv) {
  // A closed pipe is seen as a failed write, not a signal: standard output
  // then ends the tool with SIGPIPE (as Unix tools end), and any other file
  // is a write error like every other.
  std::signal(SIGPIPE, SIG_IGN);
  // Declared outside the try block, so that it outlives Run and Finish can be called on it
  // afterwards.
  StandardOutput standardOutput;
  // Also outside the try block, so that it is still in place when the handlers below write their
  // messages. It needs a name: a temporary would be gone at the end of the statement.
  const EscapedErrorOutput escapedErrors;
  int status = kExitUnusable;
  try {
    // Run's result is not returned at once, because output that cannot be completed may still
    // change it.
    status = Run(argc, argv);
  } catch (const std::bad_alloc &) {
    // This handler has to come before the one for std::exception, the base class of
    // std::bad_alloc, which would otherwise catch it.
    std::cerr << "zelk-defaults: error: out of memory\n";
    return kExitUnusable;
  } catch (const std::exception &error) {
    std::cerr << "zelk-defaults: error: " << error.what() << "\n";
    return kExitUnusable;
  } catch (...) {
    // Catches whatever does not derive from std::exception; left uncaught, it would end the
    // process through std::terminate.
    std::cerr << "zelk-defaults: error: an unexpected failure\n";
    return kExitUnusable;
  }
  // Failing to finish standard output outranks the command's own result: a diff that found
  // differences, status 1, still exits with 2 when its report could not be written out.
  return standardOutput.Finish(std::cerr) ? status : kExitUnusable;
}
