/*
 * Picks the printer path and writes report bytes through a raw descriptor owned by ReportFile.
 * Open must succeed before Write, and Close is repeatable and also run by Open and the destructor.
 */
#include "platform/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

Printer FindPrinter() {
  const char* named = std::getenv("KALDIMO_PRN");
  if (named != nullptr && *named != '\0') return {named, true};
  struct stat st {};
  if (::stat("/dev/usb/lp0", &st) == 0) return {"/dev/usb/lp0", false};
  return {"/dev/lp0", false};
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

ReportFile::~ReportFile() { Close(); }

bool ReportFile::Open(const std::string& path, bool create) {
  Close();
  if (path.empty()) return false;
  // Non-blocking while the kind is unknown: a FIFO without a reader would
  // otherwise hold the program. Only a regular file is emptied.
  const int fd = ::open(path.c_str(), O_WRONLY | (create ? O_CREAT : 0) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                        0666);
  if (fd < 0) return false;
  struct stat st {};
  // Emptying waits until fstat has told the kind, so a device is never truncated.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return false;
  }
  // Back to blocking mode, so that a slow device makes Write wait instead of failing with EAGAIN.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  return true;
}

bool ReportFile::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  // write may take only part of the bytes; the loop goes on from there and retries after a signal.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReportFile::Close() {
  if (fd_ < 0) return true;
  const bool closed = ::close(fd_) == 0;
  // Forgotten even when close fails, so the descriptor is not closed twice.
  fd_ = -1;
  return closed;
}

}  // namespace platform
