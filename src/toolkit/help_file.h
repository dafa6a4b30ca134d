#pragma once
// The help file: numbered topics read from a UTF-8 text file (the format is
// described in docs/help-format.md) and held as CP866 lines ready for the
// help window. Opening answers a HelpFileResult, never throws, and reads the
// file defensively: anything it does not understand is "not a help file".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// Results of opening a help file, numbered as the codes the help system
// has always answered.
enum class HelpFileResult : int {
  kOk = 0,
  kNotFound = 2,
  kAccessDenied = 5,  // the file exists but cannot be opened
  kReadError = 30,    // the system failed while reading it
  kTruncated = 100,   // the file ends too early
  kBadFormat = 106,   // not a help file
  kNoMemory = 203,    // too large to hold
};

// The first line of every help file.
constexpr std::string_view kHelpSignature = "KALDIMO HELP 1";
// Widths a line of text and a topic title may take: what fits inside the
// help window between its frame and a margin of one blank on each side.
constexpr int kHelpTextWidth = 62;
constexpr int kHelpTitleWidth = 56;
// Files above this size are refused with HelpFileResult::kNoMemory before any reading.
constexpr std::size_t kHelpMaxBytes = 1 << 20;

// Inside a topic's lines this byte switches emphasis on and off; it never
// occupies a screen cell.
constexpr char kHelpEmphasis = '\x01';

struct HelpTopic {
  int number = 0;                  // 1..65535, unique in the file
  std::string title;               // CP866
  std::vector<std::string> lines;  // CP866, at most kHelpTextWidth cells each
  std::vector<int> seeAlso;        // numbers of topics that exist in the file
};

class HelpFile {
 public:
  // Topics in the order of the file.
  const std::vector<HelpTopic>& Topics() const { return topics_; }
  // The topic with that number, or nullptr.
  const HelpTopic* Find(int number) const;

  // Parses the whole text of a help file (UTF-8) into `out`, which is
  // replaced only on success.
  static HelpFileResult Parse(std::string_view utf8, HelpFile& out);

 private:
  std::vector<HelpTopic> topics_;
};

// The number of screen cells a topic line takes (emphasis marks take none).
int HelpLineWidth(std::string_view line);

// Reads and parses the file at `path`: HelpFileResult::kNotFound when there is no
// regular file there, otherwise the result of reading and parsing.
HelpFileResult ReadHelpFile(const std::string& path, HelpFile& out);

// Looks for `fileName` (a bare name, no directory part) in each of `dirs` in
// order and opens the first regular file found; a file that is found but
// fails to open or parse ends the look-up with its code. On success `out`
// holds the file and `foundPath`, when given, its path.
HelpFileResult OpenHelpFile(std::string_view fileName, const std::vector<std::string>& dirs,
                            std::shared_ptr<HelpFile>& out, std::string* foundPath = nullptr);

// The directories help is looked for in, in order: the current directory,
// the program's directory, <prefix>/share/kaldimo/ when the program's
// directory is <prefix>/bin/, the install data directory, then each directory
// of `pathVariable` (the PATH value; null or empty adds none; an empty entry
// means the current directory). Every entry ends in "/".
std::vector<std::string> HelpSearchDirs(std::string_view programDir, const char* pathVariable);

}  // namespace toolkit
