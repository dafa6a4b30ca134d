#include "files/recovery.h"

#include <time.h>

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
  while (StartsWithStamp(base)) base.erase(0, 16);
  if (base.size() > kMaxNamePart) base.resize(kMaxNamePart);
  for (char& c : base)
    if (!KeptInName(static_cast<unsigned char>(c))) c = '_';
  if (base.empty() || base.find_first_not_of('.') == std::string::npos) return "NONAME";
  return base;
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

std::string WriteRecoveryFile(const sheet::Sheet& s, std::string_view tableName, const std::string& dir,
                              long long when) {
  if (!s.modified || dir.empty() || !platform::MakeDirectories(dir)) return {};
  const std::string name = RecoveryFileName(tableName, when);
  const std::string stem = name.substr(0, name.size() - 4);
  const std::string bytes = codecs::WriteTable(s);
  // Another run may have written one in the same second: the next free
  // name, never one that is there.
  std::string path;
  for (int n = 1; n <= 100 && path.empty(); ++n) {
    const std::string candidate = dir + (n == 1 ? name : stem + "-" + std::to_string(n) + ".KMR");
    if (platform::WriteNewFile(candidate, bytes) == platform::WriteResult::kOk) path = candidate;
  }
  if (path.empty()) return {};
  std::string notices;
  platform::ReadWholeFile(dir + kNoticeFile, kMaxNotices, notices);
  platform::ReplaceFile(dir + kNoticeFile, notices + path + "\n");
  return path;
}

std::vector<std::string> TakeRecoveryNotices(const std::string& dir) {
  std::vector<std::string> paths;
  if (dir.empty()) return paths;
  const std::string file = dir + kNoticeFile;
  std::string notices;
  const platform::ReadResult read = platform::ReadWholeFile(file, kMaxNotices, notices);
  if (read == platform::ReadResult::kCannotOpen) return paths;
  std::remove(file.c_str());
  if (read != platform::ReadResult::kOk) return paths;
  for (std::size_t start = 0; start < notices.size();) {
    std::size_t end = notices.find('\n', start);
    if (end == std::string::npos) end = notices.size();
    if (end > start) paths.push_back(notices.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

}  // namespace files
