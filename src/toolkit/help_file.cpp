/*
 * Turns a help text into topics and finds the file that holds it. OpenHelpFile tries each
 * directory through ReadHelpFile, which loads the bytes under a size limit and passes them to
 * HelpFile::Parse; a Parser then takes them line by line. Topics collect in the parser, and cross
 * references are checked only once the end mark has been read, as a topic may refer to a later
 * one. Results are moved to the caller as the last step, so a failure leaves the caller's object
 * as it was.
 */
#include "toolkit/help_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/cp866.h"
#include "platform/paths.h"

#ifndef KALDIMO_DATA_DIR
#define KALDIMO_DATA_DIR "/usr/local/share/kaldimo"
#endif

namespace toolkit {

using platform::DataDirectory;
using platform::DecodeUtf8;
using platform::UnicodeToCp866;
using platform::WithSlash;

namespace {

constexpr int kTabStop = 8;

// Carriage returns go too, so a signature line ending in CR LF compares equal.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool IsBlank(std::string_view s) { return TrimRight(s).empty(); }

// A topic number: decimal digits only, 1..65535.
bool ParseTopicNumber(std::string_view s, int& number) {
  // Five digits keep the value at or below 99999, so the sum below cannot overflow. Leading zeros
  // count as digits: "00012" gives 12, "000012" is refused.
  if (s.empty() || s.size() > 5) return false;
  int value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  number = value;
  return true;
}

// Splits off the first blank-separated word of `s`.
std::string_view NextWord(std::string_view& s) {
  // When only blanks are left the word comes back empty, which is how the callers notice the end
  // of the line.
  s = TrimLeft(s);
  std::size_t end = 0;
  while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
  std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

// Converts one line of UTF-8 text to CP866. With `markup`, "~" toggles
// emphasis and "~~" stands for a tilde. Fails on malformed UTF-8, control
// characters and characters that code page 866 cannot show; `width` gets
// the number of screen cells.
bool ConvertLine(std::string_view utf8, bool markup, std::string& out, int& width) {
  out.clear();
  width = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = DecodeUtf8(utf8, pos);
    if (cp == U'\t') {
      // Blanks run to the next multiple of eight cells: a tab at width 3 adds five, one at width 8
      // adds eight. Emphasis marks are not in `width`, so they do not shift the stops.
      do {
        out.push_back(' ');
        ++width;
      } while (width % kTabStop != 0);
      continue;
    }
    // The tab has to be dealt with before this test, which would refuse it as a control character.
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;
    // Tildes pair from the left, so "~~~" is a tilde followed by a toggle.
    if (markup && cp == U'~') {
      if (pos < utf8.size() && utf8[pos] == '~') {
        ++pos;
        out.push_back('~');
        ++width;
      } else {
        out.push_back(kHelpEmphasis);
      }
      continue;
    }
    const int code = UnicodeToCp866(cp);
    // Bytes 0 and the emphasis mark would not survive as text.
    if (code <= 1) return false;
    out.push_back(static_cast<char>(code));
    ++width;
  }
  return true;
}

// Serves a single run: `ended_` is not cleared again and Run moves the topics out.
class Parser {
 public:
  HelpFileResult Run(std::string_view data, std::vector<HelpTopic>& topics);

 private:
  HelpFileResult Line(std::string_view line);
  HelpFileResult FinishTopic();
  HelpFileResult Directive(std::string_view line);
  HelpFileResult Text(std::string_view line);

  std::vector<HelpTopic> topics_;
  HelpTopic current_;
  // True from an accepted topic header until FinishTopic has stored that topic.
  bool inTopic_ = false;
  bool ended_ = false;
};

// Does nothing outside a topic, so the first topic header and the end mark can call it
// unconditionally.
HelpFileResult Parser::FinishTopic() {
  if (!inTopic_) return HelpFileResult::kOk;
  // Measured in cells rather than bytes, so a line holding just an emphasis mark counts as blank
  // as well.
  while (!current_.lines.empty() && HelpLineWidth(current_.lines.back()) == 0) {
    current_.lines.pop_back();
  }
  if (current_.lines.empty()) return HelpFileResult::kBadFormat;  // a topic header without body
  topics_.push_back(std::move(current_));
  // The moved-from topic has unspecified contents; a fresh one ensures that no lines or references
  // leak into the next topic.
  current_ = HelpTopic{};
  inTopic_ = false;
  return HelpFileResult::kOk;
}

HelpFileResult Parser::Directive(std::string_view line) {
  std::string_view rest = line.substr(1);
  const std::string_view word = NextWord(rest);
  if (word == "topic") {
    // The previous topic must be stored before its fields are overwritten. It also has to be in
    // `topics_` for the duplicate search below to see it.
    if (const HelpFileResult r = FinishTopic(); r != HelpFileResult::kOk) return r;
    int number = 0;
    if (!ParseTopicNumber(NextWord(rest), number)) return HelpFileResult::kBadFormat;
    for (const HelpTopic& t : topics_) {
      if (t.number == number) return HelpFileResult::kBadFormat;
    }
    int width = 0;
    std::string title;
    const std::string_view titleText = TrimRight(TrimLeft(rest));
    // Markup is off for titles, so a tilde there is an ordinary character taking one cell.
    if (titleText.empty() || !ConvertLine(titleText, false, title, width))
      return HelpFileResult::kBadFormat;
    if (width > kHelpTitleWidth) return HelpFileResult::kBadFormat;
    current_.number = number;
    current_.title = std::move(title);
    inTopic_ = true;
    return HelpFileResult::kOk;
  }
  if (word == "see") {
    if (!inTopic_) return HelpFileResult::kBadFormat;
    bool any = false;
    for (std::string_view w = NextWord(rest); !w.empty(); w = NextWord(rest)) {
      int number = 0;
      if (!ParseTopicNumber(w, number)) return HelpFileResult::kBadFormat;
      // Whether the topic exists is left to Run, since it may come later in the file. Several such
      // directives in one topic add up.
      current_.seeAlso.push_back(number);
      any = true;
    }
    return any ? HelpFileResult::kOk : HelpFileResult::kBadFormat;
  }
  if (word == "end") {
    if (!IsBlank(rest)) return HelpFileResult::kBadFormat;
    // With no topic open this succeeds, so a signature followed directly by the end mark parses to
    // an empty list of topics.
    if (const HelpFileResult r = FinishTopic(); r != HelpFileResult::kOk) return r;
    ended_ = true;
    return HelpFileResult::kOk;
  }
  return HelpFileResult::kBadFormat;
}

HelpFileResult Parser::Text(std::string_view line) {
  if (!inTopic_) return IsBlank(line) ? HelpFileResult::kOk : HelpFileResult::kBadFormat;
  std::string text;
  int width = 0;
  if (!ConvertLine(TrimRight(line), true, text, width)) return HelpFileResult::kBadFormat;
  if (width > kHelpTextWidth) return HelpFileResult::kBadFormat;
  if (current_.lines.empty() && width == 0)
    return HelpFileResult::kOk;  // blank lines after the header
  current_.lines.push_back(std::move(text));
  return HelpFileResult::kOk;
}

HelpFileResult Parser::Line(std::string_view line) {
  if (ended_)
    return IsBlank(line) || line.front() == '#' ? HelpFileResult::kOk : HelpFileResult::kBadFormat;
  if (line.empty()) return Text(line);
  if (line.front() == '#') return HelpFileResult::kOk;
  // Tested before the single "@": the doubled sign is an escape, and "@@topic" becomes the text
  // "@topic".
  if (line.substr(0, 2) == "@@") return Text(line.substr(1));
  if (line.front() == '@') return Directive(TrimRight(line));
  return Text(line);
}

HelpFileResult Parser::Run(std::string_view data, std::vector<HelpTopic>& topics) {
  // Repeats the limit of ReadHelpFile because Parse can also be called directly on a text.
  if (data.size() > kHelpMaxBytes) return HelpFileResult::kNoMemory;
  if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
  if (data.empty()) return HelpFileResult::kTruncated;

  std::size_t nl = data.find('\n');
  const std::string_view first = TrimRight(data.substr(0, nl));
  if (first != kHelpSignature) {
    // A file cut off inside its first line is short, not foreign.
    const bool cutInSignature = nl == std::string_view::npos && !first.empty() &&
                                kHelpSignature.substr(0, first.size()) == first;
    // Without a line break "KALDIMO HE" is truncated; with one after it, or with a differing
    // character, it is a bad format.
    return cutInSignature ? HelpFileResult::kTruncated : HelpFileResult::kBadFormat;
  }
  std::size_t pos = nl == std::string_view::npos ? data.size() : nl + 1;
  while (pos < data.size()) {
    nl = data.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? data.size() : nl;
    std::string_view line = data.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (const HelpFileResult r = Line(line); r != HelpFileResult::kOk) return r;
    // After a last line without a line break this is one past the size, which still ends the loop.
    pos = end + 1;
  }
  if (!ended_) return HelpFileResult::kTruncated;  // no end mark: the file was cut short

  for (const HelpTopic& t : topics_) {
    for (int ref : t.seeAlso) {
      const bool known = std::any_of(topics_.begin(), topics_.end(),
                                     [ref](const HelpTopic& u) { return u.number == ref; });
      if (!known) return HelpFileResult::kBadFormat;
    }
  }
  topics = std::move(topics_);
  return HelpFileResult::kOk;
}

// Errors that mean "no file of that name here" (ENXIO: a socket or a device
// without a driver, which is no help file either).
bool NotFoundErrno(int e) {
  return e == ENOENT || e == ENOTDIR || e == ENAMETOOLONG || e == ELOOP || e == ENXIO;
}

}  // namespace

// The pointer leads into this object's own vector and is valid only while that vector is
// unchanged.
const HelpTopic* HelpFile::Find(int number) const {
  for (const HelpTopic& t : topics_) {
    if (t.number == number) return &t;
  }
  return nullptr;
}

HelpFileResult HelpFile::Parse(std::string_view utf8, HelpFile& out) {
  std::vector<HelpTopic> topics;
  Parser parser;
  const HelpFileResult r = parser.Run(utf8, topics);
  if (r == HelpFileResult::kOk) out.topics_ = std::move(topics);
  return r;
}

int HelpLineWidth(std::string_view line) {
  // Each CP866 byte is one cell, and ConvertLine lets the mark byte in only as markup, so this
  // agrees with the width it counted.
  return static_cast<int>(line.size() - std::count(line.begin(), line.end(), kHelpEmphasis));
}

HelpFileResult ReadHelpFile(const std::string& path, HelpFile& out) {
  // Non-blocking open so that a FIFO or device of that name cannot hang
  // start-up; only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return NotFoundErrno(errno) ? HelpFileResult::kNotFound : HelpFileResult::kAccessDenied;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return HelpFileResult::kReadError;
  }
  // Checked on the open descriptor, so the file tested is the file read. A directory can be opened
  // read-only and ends here, letting the search go on.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return HelpFileResult::kNotFound;
  }
  // The sign is tested first, as a negative size would turn huge in the unsigned cast.
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kHelpMaxBytes) {
    ::close(fd);
    return HelpFileResult::kNoMemory;
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[8192];
  for (;;) {
    // The end of the data is decided by a read of zero bytes; the size from fstat serves only for
    // the early refusal and the reservation.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return HelpFileResult::kReadError;
    }
    // The file may grow while it is read.
    if (data.size() + static_cast<std::size_t>(n) > kHelpMaxBytes) {
      ::close(fd);
      return HelpFileResult::kNoMemory;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return HelpFile::Parse(data, out);
}

HelpFileResult OpenHelpFile(std::string_view fileName, const std::vector<std::string>& dirs,
                            std::shared_ptr<HelpFile>& out, std::string* foundPath) {
  // Only the bare name is ever joined to a directory.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find('/') != std::string_view::npos ||
      fileName.find('\0') != std::string_view::npos) {
    return HelpFileResult::kNotFound;
  }
  for (const std::string& dir : dirs) {
    const std::string path = WithSlash(dir) + std::string(fileName);
    HelpFile file;
    const HelpFileResult r = ReadHelpFile(path, file);
    // Only a missing file moves on to the next directory; a damaged one is reported instead of
    // being hidden by a later copy.
    if (r == HelpFileResult::kNotFound) continue;
    if (r != HelpFileResult::kOk) return r;
    out = std::make_shared<HelpFile>(std::move(file));
    if (foundPath) *foundPath = path;
    return HelpFileResult::kOk;
  }
  return HelpFileResult::kNotFound;
}

namespace {

// An empty entry of the search path is the current directory, as in PATH.
std::string SearchDirectory(std::string_view d) {
  return d.empty() ? "./" : WithSlash(std::string(d));
}

// <prefix>/share/kaldimo/ for a program in <prefix>/bin/, so that a tree
// installed or unpacked anywhere finds its own help before the one
// configured at build time; empty for a program elsewhere.
std::string PrefixDataDirectory(const std::string& programDir) {
  constexpr std::string_view kBin = "/bin/";
  if (programDir.size() < kBin.size() ||
      programDir.compare(programDir.size() - kBin.size(), kBin.size(), kBin) != 0) {
    return {};
  }
  // The added one keeps the slash before "bin": "/opt/k/bin/" has 11 characters, the first 7 are
  // "/opt/k/", and the result is "/opt/k/share/kaldimo/".
  return programDir.substr(0, programDir.size() - kBin.size() + 1) + "share/kaldimo/";
}

}  // namespace

std::vector<std::string> HelpSearchDirs(std::string_view programDir, const char* pathVariable) {
  std::vector<std::string> dirs{"./"};
  if (!programDir.empty()) {
    dirs.push_back(SearchDirectory(programDir));
    // Takes the entry just added, not `programDir`, because the suffix test needs the closing
    // slash.
    const std::string prefixData = PrefixDataDirectory(dirs.back());
    // Skipped when it equals the install directory, which is added next anyway.
    if (!prefixData.empty() && prefixData != DataDirectory()) dirs.push_back(prefixData);
  }
  dirs.push_back(DataDirectory());
  if (pathVariable != nullptr && *pathVariable != '\0') {
    std::string_view path(pathVariable);
    for (;;) {
      const std::size_t colon = path.find(':');
      dirs.push_back(SearchDirectory(path.substr(0, colon)));
      // Must come before the removal: npos plus one wraps to zero, nothing would be removed and
      // the loop would not end. For ":/usr/bin" the entries are "./" and "/usr/bin/".
      if (colon == std::string_view::npos) break;
      path.remove_prefix(colon + 1);
    }
  }
  return dirs;
}

}  // namespace toolkit
