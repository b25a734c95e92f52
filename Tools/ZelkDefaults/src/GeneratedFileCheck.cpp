/** @file
  Committed generated files held to what the table generates now.

  Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
  SPDX-License-Identifier: BSD-2-Clause-Patent
**/

#include "GeneratedFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>

#include "TableChecker.h"
#include "Utf16Text.h"

namespace zelk::defaults {

namespace {

// Longest part of a differing line that a message shows.
constexpr size_t kShownLineLength = 160;

// No byte: not a character, and not EOF.
constexpr int kNoByte = -2;

// Takes what the generator writes and compares it with the committed file as
// it comes, keeping only the line being compared: at the first difference,
// that line as committed and as generated, each up to its end.
class ComparingBuffer : public std::streambuf {
 public:
  explicit ComparingBuffer(int descriptor) : descriptor_(descriptor) {}

  // Call once the generator is done: the committed file may go on.
  void Finish() {
    generatedEnded_ = true;
    if (!differs_) {
      const int next = NextCommitted();
      if (next != EOF) {
        MarkDifference(next);
      }
    }
  }

  bool Differs() const { return differs_; }
  int ReadError() const { return readError_; }
  size_t Line() const { return line_; }
  std::string CommittedLine() const { return Shown(committedLine_, committedEnded_, "the file ends here"); }
  std::string GeneratedLine() const {
    return Shown(generatedLine_, generatedEnded_ && generatedOpen_, "the generated text ends here");
  }

 protected:
  int_type overflow(int_type character) override {
    if (character != traits_type::eof()) {
      Compare(traits_type::to_char_type(character));
    }
    return traits_type::not_eof(character);
  }

  std::streamsize xsputn(const char *text, std::streamsize count) override {
    for (std::streamsize index = 0; index < count; ++index) {
      Compare(text[index]);
    }
    return count;
  }

 private:
  static std::string Shown(const std::string &line, bool ended, const char *endNote) {
    std::string shown = TerminalText(line, false) + (line.size() >= kShownLineLength ? "..." : "");
    if (ended) {
      return shown + (shown.empty() ? "(" : " (") + endNote + ")";
    }
    return shown.empty() ? "(an empty line)" : shown;
  }

  int NextCommitted() {
    if (position_ == filled_) {
      ssize_t got;
      do {
        got = read(descriptor_, buffer_, sizeof(buffer_));
      } while (got < 0 && errno == EINTR);
      if (got < 0) {
        readError_ = errno;
      }
      if (got <= 0) {
        return EOF;
      }
      filled_ = static_cast<size_t>(got);
      position_ = 0;
    }
    return static_cast<unsigned char>(buffer_[position_++]);
  }

  void Keep(std::string *line, char character) {
    if (line->size() < kShownLineLength) {
      *line += character;
    }
  }

  // The committed line, equal so far to the generated one, read on from
  // `first` (and `then`, a byte read after it) to its end.
  void MarkDifference(int first, int then = kNoByte) {
    differs_ = true;
    committedLine_ = generatedLine_;
    int next = first;
    if (then != kNoByte) {
      Keep(&committedLine_, static_cast<char>(first));
      next = then;
    }
    for (; next != EOF && next != '\n'; next = NextCommitted()) {
      Keep(&committedLine_, static_cast<char>(next));
    }
    committedEnded_ = next == EOF;
    // The CR of a CR LF is the line's end, not its text.
    if (next == '\n' && !committedLine_.empty() && committedLine_.back() == '\r') {
      committedLine_.pop_back();
    }
  }

  void Compare(char character) {
    if (!differs_) {
      int committed = NextCommitted();
      // A checkout may end the committed lines in CR LF (EDK II wants them
      // so, and git's eol attribute gives them): the same text.
      if (committed == '\r' && character == '\n') {
        const int next = NextCommitted();
        if (next == '\n') {
          committed = next;
        } else {
          MarkDifference(committed, next);
        }
      }
      if (!differs_ && committed != static_cast<unsigned char>(character)) {
        MarkDifference(committed);
      } else if (!differs_ && character == '\n') {
        ++line_;
        generatedLine_.clear();
        return;
      }
    }
    // Past the difference only the rest of its line is kept.
    if (generatedOpen_) {
      if (character == '\n') {
        generatedOpen_ = !differs_;
      } else {
        Keep(&generatedLine_, character);
      }
    }
  }

  int descriptor_;
  char buffer_[65536];
  size_t filled_ = 0;
  size_t position_ = 0;
  int readError_ = 0;
  size_t line_ = 1;
  bool differs_ = false;
  bool committedEnded_ = false;  // the committed file ends in the shown line
  bool generatedEnded_ = false;
  bool generatedOpen_ = true;  // the shown generated line has not ended yet
  std::string committedLine_;
  std::string generatedLine_;
};

}  // namespace

int CheckGeneratedFiles(const std::vector<GeneratedFile> &files, const std::string &tableFile, bool quiet,
                        std::ostream &out, std::ostream &err) {
  size_t stale = 0;
  std::string current;
  for (const GeneratedFile &file : files) {
    const std::string shownPath = TerminalText(file.path, false);
    const int descriptor = open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) {
      out << shownPath << ": missing: " << TerminalText(tableFile, false) << " generates it\n";
      ++stale;
      continue;
    }
    if (descriptor < 0) {
      err << "error: cannot read " << shownPath << ": " << std::strerror(errno) << "\n";
      return kExitUnusable;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
      err << "error: cannot read " << shownPath << ": "
          << (S_ISDIR(status.st_mode) ? "it is a directory" : "it is not a regular file") << "\n";
      close(descriptor);
      return kExitUnusable;
    }
    ComparingBuffer comparison(descriptor);
    std::ostream stream(&comparison);
    file.write(stream);
    stream.flush();
    comparison.Finish();
    close(descriptor);
    if (comparison.ReadError() != 0) {
      err << "error: cannot read " << shownPath << ": " << std::strerror(comparison.ReadError()) << "\n";
      return kExitUnusable;
    }
    if (!comparison.Differs()) {
      current += (current.empty() ? "" : ", ") + shownPath;
      continue;
    }
    ++stale;
    out << shownPath << ":" << comparison.Line() << ": differs from what " << TerminalText(tableFile, false)
        << " generates now\n";
    out << "  committed: " << comparison.CommittedLine() << "\n";
    out << "  generated: " << comparison.GeneratedLine() << "\n";
  }
  if (stale > 0) {
    out << stale << (stale == 1 ? " file is" : " files are")
        << " not what the table generates now: regenerate with the same command without --check\n";
    return kExitFindings;
  }
  if (!quiet) {
    out << "up to date: " << current << "\n";
  }
  return kExitSuccess;
}

}  // namespace zelk::defaults
