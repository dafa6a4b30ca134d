/*
 * Keeps one descriptor and one buffer for appending to a regular file. OpenExisting and Create
 * close what was open and pass the new descriptor through Adopt; Write only fills the buffer, and
 * Flush, which Close also calls, empties it into the descriptor.
 */
#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool RemoveEmptyFile(const std::string& path) {
  struct stat st {};
  // lstat looks at the name itself, so a symbolic link to an empty file fails the S_ISREG test and
  // stays.
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
         ::unlink(path.c_str()) == 0;
}

AppendFile::~AppendFile() { Close(); }

// Non-blocking while the kind is unknown: opening a FIFO for writing would
// otherwise wait for a reader.
bool AppendFile::Adopt(int fd) {
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  buffer_.clear();
  return true;
}

bool AppendFile::OpenExisting(const std::string& path) {
  Close();
  if (path.empty()) return false;
  return Adopt(::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC));
}

bool AppendFile::Create(const std::string& path) {
  Close();
  if (path.empty()) return false;
  return Adopt(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC,
                      0666));
}

bool AppendFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  buffer_.append(bytes);
  return true;
}

bool AppendFile::Flush() {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (done < buffer_.size()) {
    // A write may take only part: if 4 of 10 bytes go out, the next call offers 6 from offset 4.
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Cleared after a failure too, so a later Flush cannot repeat bytes already written; the rest is
  // lost.
  buffer_.clear();
  return ok;
}

bool AppendFile::Close() {
  if (fd_ < 0) return true;
  const bool flushed = Flush();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return flushed && closed;
}

}  // namespace platform
