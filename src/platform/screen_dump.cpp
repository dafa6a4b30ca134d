/*
 * Turns the text screen into UTF-8 lines, row by row, and writes them to a file.
 */
#include "platform/screen_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/cp866.h"

namespace platform {

std::string RowUtf8(const TextScreen& screen, int row) {
  // A row outside the screen gives an empty string, not an error.
  if (row < 1 || row > TextScreen::kRows) return {};
  return ToUtf8(screen.RowText(row));
}

std::string ScreenToUtf8(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    out += RowUtf8(screen, row);
    out += '\n';
  }
  return out;
}

bool WriteScreenDump(const TextScreen& screen, const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const std::string text = ScreenToUtf8(screen);
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose may overwrite errno, so the reason for a failed write is saved first.
  const int savedErrno = errno;
  // A full disk may only show at close.
  if (std::fclose(f) != 0 || !written) {
    // A write failure is reported in preference to a close failure.
    error = path + ": " + std::strerror(written ? errno : savedErrno);
    return false;
  }
  return true;
}

}  // namespace platform
