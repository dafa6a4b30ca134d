#include "files/recovery.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "files/table_commands.h"
#include "codecs/table_file.h"
#include "platform/cp866.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/variant.h"

namespace files {
namespace {

constexpr char kNoticeFile[] = "pending";
// An empty file whose time is that of the last start that told the user:
// any recovery file changed since is still to be told. Setting a time needs
// no room on the disk, so a full disk cannot make the start forget a file.
constexpr char kToldMark[] = "told";
// A mark made at a hang-up is set back this far, so that the file written
// right after it is newer however coarse the file system's clock.
constexpr long long kMarkBefore = 1000000000;
// With the time stamp, a "-100" of a taken name and ".KMR" the file name
// stays within 52 characters, so the start's notice can show it whole.
constexpr std::size_t kMaxNamePart = 28;
constexpr std::size_t kMaxNotices = 64 * 1024;  // a damaged notice file is not read whole

// Letters, digits and a few marks are kept; a name must not bring a "/",
// a control character or anything a shell would trip over into the path.
bool KeptInName(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c == '-' || c == '_' || c == '.') return true;
  return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF1);  // Cyrillic in CP866
}

// "YYYYMMDD-HHMMSS-" as a recovery file's name begins.
bool StartsWithStamp(std::string_view s) {
  if (s.size() < 16 || s[8] != '-' || s[15] != '-') return false;
  for (std::size_t i = 0; i < 15; ++i)
    if (i != 8 && (s[i] < '0' || s[i] > '9')) return false;
  return true;
}

std::string NamePart(std::string_view tableName) {
  const NameParts parts = SplitFileName(tableName);
  std::string base = parts.extension.empty() ? parts.file : parts.base;
  // A recovered table lost again keeps its own name, not a chain of times.
  const std::string prefix = std::string(platform::Variant::kProgramName) + "-";
  for (;;) {
    if (base.compare(0, prefix.size(), prefix) == 0 && StartsWithStamp(base.substr(prefix.size())))
      base.erase(0, prefix.size());
    if (!StartsWithStamp(base)) break;
    base.erase(0, 16);
  }
  if (base.size() > kMaxNamePart) base.resize(kMaxNamePart);
  for (char& c : base)
    if (!KeptInName(static_cast<unsigned char>(c))) c = '_';
  if (base.empty() || base.find_first_not_of('.') == std::string::npos) return "NONAME";
  return base;
}

// The first free name of `name` in `dir`: another run may have written one
// in the same second, so the next one, never one that is there.
std::string WriteFreeName(const std::string& dir, const std::string& name, const std::string& bytes) {
  const std::string stem = name.substr(0, name.size() - 4);
  for (int n = 1; n <= 100; ++n) {
    const std::string candidate = dir + (n == 1 ? name : stem + "-" + std::to_string(n) + ".KMR");
    if (platform::WriteNewFile(candidate, bytes) == platform::WriteResult::kOk) return candidate;
  }
  return {};
}

// What the temporary directory's recovery files are called: the program's
// name first, so the next start can tell its own among everybody's files.
std::string TempPrefix() { return std::string(platform::Variant::kProgramName) + "-"; }

// A recovery file's name: the stamp, a name, ".KMR", after `prefix`.
bool IsRecoveryName(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return false;
  name.remove_prefix(prefix.size());
  return StartsWithStamp(name) && name.size() > 20 && name.substr(name.size() - 4) == ".KMR";
}

// The recovery files of `dir` changed at `since` or later, in name order.
std::vector<std::string> RecoveryFilesSince(const std::string& dir, std::string_view prefix,
                                            long long since) {
  std::vector<std::string> found;
  std::vector<platform::DirEntry> entries;
  if (dir.empty() || !platform::ReadDirectory(dir, entries)) return found;
  for (const platform::DirEntry& e : entries) {
    if (!e.regular || !IsRecoveryName(e.name, prefix)) continue;
    platform::FileFacts facts;
    if (!platform::ReadFileFacts(dir + e.name, facts) || !facts.mine || facts.modified < since) continue;
    // A link stands for a file in a table's directory: the file is told.
    const std::string path = facts.link ? platform::ResolvedPath(dir + e.name) : dir + e.name;
    if (!path.empty()) found.push_back(path);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::string RecoveryDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // Each program its own: the two builds cannot read each other's tables.
  const std::string own = std::string(platform::Variant::kProgramName) + "/";
  if (state != nullptr && state[0] == '/') return platform::WithSlash(state) + own;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return platform::WithSlash(home) + ".local/state/" + own;
  return {};
}

std::string TemporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && tmp[0] == '/') return platform::WithSlash(tmp);
  return "/tmp/";
}

std::string TableDirectory(std::string_view tableName) {
  if (tableName.empty()) return {};
  const std::string native = platform::ToUtf8(tableName);
  const std::string dir(platform::DirectoryPart(native));
  // Absolute: the path is told by the next start, which may run elsewhere.
  return !dir.empty() && dir[0] == '/' ? dir : platform::CurrentDirectory() + dir;
}

std::string NoticePath(std::string_view path, std::string_view home, std::size_t width) {
  std::string shown(path);
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  if (home.size() > 1 && shown.size() > home.size() && shown.compare(0, home.size(), home) == 0 &&
      shown[home.size()] == '/')
    shown = "~" + shown.substr(home.size());
  if (shown.size() <= width) return shown;
  const std::size_t fileStart = shown.rfind('/');
  if (fileStart == std::string::npos) return shown;
  // The nearest directories that fit, from a "/" on.
  for (std::size_t at = shown.find('/', 1); at != std::string::npos && at <= fileStart;
       at = shown.find('/', at + 1))
    if (3 + shown.size() - at <= width) return "..." + shown.substr(at);
  return "..." + shown.substr(fileStart);
}

std::string RecoveryFileName(std::string_view tableName, long long when) {
  const time_t t = static_cast<time_t>(when);
  tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  if (strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local) == 0) stamp[0] = '\0';
  return std::string(stamp) + "-" + platform::ToUtf8(NamePart(tableName)) + ".KMR";
}

RecoveryOutcome WriteRecoveryFile(const sheet::Sheet& s, std::string_view tableName,
                                  const RecoveryPlaces& places, long long when) {
  RecoveryOutcome out;
  if (!s.modified) return out;
  out.attempted = true;
  const std::string name = RecoveryFileName(tableName, when);
  const std::string bytes = codecs::WriteTable(s);
  const std::string& state = places.stateDir;
  if (!state.empty() && platform::MakeDirectories(state)) {
    // The first file of a state directory the start has not yet looked at:
    // the mark is set just before it, so that the start finds it.
    platform::FileFacts mark;
    if (!platform::ReadFileFacts(state + kToldMark, mark))
      platform::TouchFile(state + kToldMark, platform::FileClockNow() - kMarkBefore);
    out.path = WriteFreeName(state, name, bytes);
    out.inStateDir = !out.path.empty();
  }
  if (out.path.empty() && !places.tableDir.empty()) out.path = WriteFreeName(places.tableDir, name, bytes);
  // Where the next start looks whatever the list says; a table directory
  // below the temporary one is not that place, however its path begins.
  bool inTemp = false;
  if (out.path.empty() && !places.tempDir.empty()) {
    out.path = WriteFreeName(places.tempDir, TempPrefix() + name, bytes);
    inTemp = !out.path.empty();
  }
  if (out.path.empty() || state.empty()) return out;
  // The list is how a file outside the places the start looks in is told;
  // a list that cannot be written (a full disk) still leaves the file to be
  // found in the state or the temporary directory.
  std::string notices;
  platform::ReadWholeFile(state + kNoticeFile, kMaxNotices, notices);
  const bool listed =
      platform::ReplaceFile(state + kNoticeFile, notices + out.path + "\n") == platform::WriteResult::kOk;
  // Unlisted in the table's directory, where no start looks: a link in the
  // temporary directory leads the next start to it.
  if (!listed && !out.inStateDir && !inTemp && !places.tempDir.empty()) {
    const std::string stem = places.tempDir + TempPrefix() + name.substr(0, name.size() - 4);
    for (int n = 1; n <= 100; ++n)
      if (platform::MakeSymbolicLink(out.path, stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".KMR")) break;
  }
  return out;
}

std::vector<std::string> TakeRecoveryNotices(const std::string& stateDir, const std::string& tempDir) {
  std::vector<std::string> paths;
  if (stateDir.empty()) return paths;
  const long long now = platform::FileClockNow();
  const std::string file = stateDir + kNoticeFile;
  std::string notices;
  const platform::ReadResult read = platform::ReadWholeFile(file, kMaxNotices, notices);
  if (read != platform::ReadResult::kCannotOpen) std::remove(file.c_str());
  if (read == platform::ReadResult::kOk) {
    for (std::size_t start = 0; start < notices.size();) {
      std::size_t end = notices.find('\n', start);
      if (end == std::string::npos) end = notices.size();
      if (end > start) paths.push_back(notices.substr(start, end - start));
      start = end + 1;
    }
  }
  // Files kept since the last start that the list does not name (it could
  // not be written). Without a mark the state directory's files are older
  // than this way of telling and were told from the list; the temporary
  // directory's are looked at all the same.
  platform::FileFacts mark;
  const bool marked = platform::ReadFileFacts(stateDir + kToldMark, mark);
  std::vector<std::string> found;
  if (marked) found = RecoveryFilesSince(stateDir, "", mark.modified);
  for (const std::string& p : RecoveryFilesSince(tempDir, TempPrefix(), marked ? mark.modified : 0))
    found.push_back(p);
  for (const std::string& p : found)
    if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
  // The mark needs its directory; made only when there was something to
  // tell, so that it is remembered as told.
  if (platform::IsDirectory(stateDir) || (!paths.empty() && platform::MakeDirectories(stateDir)))
    platform::TouchFile(stateDir + kToldMark, now + 1);
  return paths;
}

}  // namespace files
