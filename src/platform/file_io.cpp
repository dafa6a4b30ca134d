#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/paths.h"

namespace platform {
namespace {

// The directory to open: "." for a bare name, and no "/" at the end but
// for the root's.
std::string DirectoryOf(const std::string& path) {
  std::string_view dir = DirectoryPart(path);
  if (dir.empty()) return ".";
  if (dir.size() > 1) dir.remove_suffix(1);
  return std::string(dir);
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The directory entry of the rename must reach the disk too, or a crash
// right after a "successful" save could bring the old file back. Failing
// to open the directory (some file systems refuse) is not a failed save.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A new, uniquely named file in `dir`, so that the finished file can be
// moved into place by one rename or link on the same file system; -1 when
// none can be made.
int OpenTempBeside(const std::string& dir, std::string& temp) {
  temp = (dir == "/" ? std::string() : dir) + "/.kaldimo-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) temp.assign(name.data());
  return fd;
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

WriteResult WriteNewFile(const std::string& path, std::string_view bytes) {
  if (path.empty() || ::access(path.c_str(), F_OK) == 0) return WriteResult::kCannotCreate;
  const std::string dir = DirectoryOf(path);
  std::string temp;
  const int fd = OpenTempBeside(dir, temp);
  if (fd < 0) return WriteResult::kCannotCreate;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(temp.c_str());
    return WriteResult::kCannotWrite;
  }
  // link() refuses an existing name where rename() would replace it.
  const bool linked = ::link(temp.c_str(), path.c_str()) == 0;
  ::unlink(temp.c_str());
  if (!linked) return WriteResult::kCannotCreate;
  SyncDirectory(dir);
  return WriteResult::kOk;
}

bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  for (std::size_t slash = dir.find('/', 1); ; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return IsDirectory(dir);
}

StagedFile::~StagedFile() { Abandon(); }

WriteResult StagedFile::Open(const std::string& given) {
  Abandon();
  if (given.empty()) return WriteResult::kCannotCreate;
  std::string path = given;
  // Saving through a symbolic link updates the file it points to; renaming
  // over the link would turn it into a copy.
  struct stat link {};
  if (::lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = ::realpath(given.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  // Only a regular file is ever replaced: a directory, device, FIFO or
  // socket of that name could not have been created as the file either.
  // Neither is a file the user may not write: the rename would get past
  // the protection that refusing to open it for writing gives.
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0 &&
      (!S_ISREG(target.st_mode) || ::access(path.c_str(), W_OK) != 0))
    return WriteResult::kCannotCreate;
  dir_ = DirectoryOf(path);
  const int fd = OpenTempBeside(dir_, temp_);
  if (fd < 0) return WriteResult::kCannotCreate;

  // mkostemp creates the file 0600; a table file is an ordinary document.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  fd_ = fd;
  target_ = path;
  failed_ = false;
  return WriteResult::kOk;
}

bool StagedFile::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  if (!WriteAll(fd_, bytes)) failed_ = true;
  return !failed_;
}

WriteResult StagedFile::Commit() {
  if (fd_ < 0) return WriteResult::kCannotWrite;
  bool ok = !failed_ && ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return WriteResult::kCannotWrite;
  }
  temp_.clear();
  SyncDirectory(dir_);
  return WriteResult::kOk;
}

void StagedFile::Abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
  temp_.clear();
}

WriteResult ReplaceFile(const std::string& given, std::string_view bytes) {
  StagedFile file;
  const WriteResult opened = file.Open(given);
  if (opened != WriteResult::kOk) return opened;
  file.Write(bytes);
  return file.Commit();
}

std::size_t MemorySource::Read(std::uint8_t* buffer, std::size_t n) {
  const std::size_t count = std::min(n, data_.size() - pos_);
  std::memcpy(buffer, data_.data() + pos_, count);
  pos_ += count;
  return count;
}

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const std::string& path) {
  Close();
  failed_ = false;
  // Only a regular file: a FIFO would block the program, a device could
  // deliver bytes without end.
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

void InputFile::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

std::size_t InputFile::Read(std::uint8_t* buffer, std::size_t n) {
  if (file_ == nullptr || n == 0) return 0;
  const std::size_t count = std::fread(buffer, 1, n, file_);
  if (count < n && std::ferror(file_)) failed_ = true;
  return count;
}

ReadResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& contents) {
  contents.clear();
  InputFile in;
  if (!in.Open(path)) return ReadResult::kCannotOpen;
  std::uint8_t chunk[4096];
  for (;;) {
    const std::size_t n = in.Read(chunk, sizeof chunk);
    if (in.Failed()) return ReadResult::kReadError;
    if (n == 0) return ReadResult::kOk;
    if (contents.size() + n > limit) return ReadResult::kTooLarge;
    contents.append(reinterpret_cast<const char*>(chunk), n);
  }
}

bool ReadDirectory(const std::string& path, std::vector<DirEntry>& entries) {
  entries.clear();
  DIR* d = ::opendir(path.c_str());
  if (d == nullptr) return false;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::stat((path + name).c_str(), &st) != 0) continue;
    entries.push_back({name, S_ISDIR(st.st_mode), S_ISREG(st.st_mode)});
  }
  ::closedir(d);
  return true;
}

bool ReadFileFacts(const std::string& path, FileFacts& facts) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  facts.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  facts.regular = S_ISREG(st.st_mode);
  struct stat own {};
  facts.link = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
  // A link of somebody else's to a file of mine is not mine.
  facts.mine = st.st_uid == ::geteuid() && (!facts.link || own.st_uid == ::geteuid());
  return true;
}

bool TouchFile(const std::string& path, long long when) {
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const timespec times[2] = {{when / 1000000000LL, when % 1000000000LL},
                             {when / 1000000000LL, when % 1000000000LL}};
  const bool set = ::futimens(fd, times) == 0;
  return (::close(fd) == 0) && set;
}

long long FileClockNow() {
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool MakeSymbolicLink(const std::string& target, const std::string& path) {
  return !target.empty() && !path.empty() && ::symlink(target.c_str(), path.c_str()) == 0;
}

std::string ResolvedPath(const std::string& path) {
  if (path.empty()) return {};
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string resolved(real);
  std::free(real);
  return resolved;
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  if (::getcwd(buf.data(), buf.size()) == nullptr) return "/";
  std::string dir(buf.data());
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace platform
