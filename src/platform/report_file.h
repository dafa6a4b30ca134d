#pragma once
// Where a printed report goes when it is no file to be replaced: the
// printer device (or the file KALDIMO_PRN names), a device or a FIFO,
// written straight through, every failure a false result. A report to a
// regular file is written by StagedFile (file_io.h) instead, so that the
// old file stays until the new one is whole.
#include <string>
#include <string_view>

namespace platform {

// The printer the program knows as "PRN": the device or file named by the
// environment variable KALDIMO_PRN when it is set and not empty, otherwise
// /dev/usb/lp0 when it exists, otherwise /dev/lp0.
struct Printer {
  std::string path;
  // Named by KALDIMO_PRN, so it may be a file the report creates; the
  // system's own device is written only when it is there.
  bool named = false;
};
Printer FindPrinter();

// True when `path` names an existing regular file (not a directory, device,
// FIFO or socket).
bool IsRegularFile(const std::string& path);

class ReportFile {
 public:
  ReportFile() = default;
  ~ReportFile();  // closes
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Opens `path` for writing: a regular file is created (unless `create`
  // is false) or emptied, a device is written as it is. False for a
  // directory, for a FIFO nobody reads, and whatever the system refuses.
  // An open file is closed first.
  bool Open(const std::string& path, bool create = true);
  // Hands all of `bytes` to the system; false on a write error.
  bool Write(std::string_view bytes);
  // False when closing reports an error; closing a closed file succeeds.
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
