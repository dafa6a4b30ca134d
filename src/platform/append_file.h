#pragma once
// A text file extended at its end, as the search trace needs it: open an
// existing file for appending (never creating it), or create a new empty
// one (never truncating an existing one). Only regular files are written.
// Writes collect in a buffer that Flush and Close hand to the system;
// every failure is a false result, nothing stops.
#include <string>
#include <string_view>

namespace platform {

// Removes `path` when it is an empty regular file (as Create left it);
// false when nothing was removed.
bool RemoveEmptyFile(const std::string& path);

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile();  // closes, flushing what is buffered
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // False when `path` does not exist, is no regular file or cannot be
  // written. An open file is closed first.
  bool OpenExisting(const std::string& path);
  // False when `path` exists already or cannot be created.
  bool Create(const std::string& path);
  // False when no file is open.
  bool Write(std::string_view bytes);
  // Hands the buffer to the system; false on a write error or no file.
  bool Flush();
  // Flushes and closes; false on an error (the file is closed all the same).
  // Closing a closed file does nothing and succeeds.
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  bool Adopt(int fd);

  int fd_ = -1;
  std::string buffer_;
};

}  // namespace platform
