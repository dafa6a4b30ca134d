#pragma once
// The file pick list: a window of the file names in one directory that
// match a mask, with the subdirectories (hidden entries included), from
// which the user picks a name with the cursor keys and Enter or leaves with
// Esc. Choosing a subdirectory lists it with the same pattern. Names are
// CP866 here and native (UTF-8) on the disk; the conversion is done inside.
//
// Keys: Left/Right the previous/next name, Up/Down a line of names,
// PgUp/PgDn a window, Home/End the first/last name, a letter or digit the
// next name starting with it, Enter choose, Esc leave.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_source.h"
#include "platform/text_screen.h"

namespace toolkit {

// Which of the six pick-list colours is used for what.
enum PickColour : int {
  kPickText = 0,         // a file name, the window's background
  kPickFrame = 1,        // the frame lines
  kPickHeader = 2,       // the directory in the top frame line, the full name in the bottom one
  kPickSelected = 3,     // the highlighted file name
  kPickDirectory = 4,    // a subdirectory
  kPickSelectedDir = 5,  // the highlighted subdirectory
};

struct PickWindow {
  int left = 10;    // screen column of the left frame line
  int top = 11;     // top frame line
  int bottom = 15;  // bottom frame line
  int columns = 5;  // columns of names
  std::array<std::uint8_t, 6> colours{0x07, 0x0F, 0x0F, 0x70, 0x0F, 0x1F};
};

// One name of a listing; directories carry a trailing "/".
struct PickEntry {
  std::string name;  // CP866
  bool directory = false;
};

// True when `name` matches `pattern` ("*" any run, "?" one character),
// letters compared without regard to case (Latin and Cyrillic of CP866).
// A pattern ending in ".*" also matches a name without any ".".
bool MatchesMask(std::string_view name, std::string_view pattern);

// The directory part of a mask (through its last "/", or empty) and the
// pattern after it.
void SplitMask(std::string_view mask, std::string& directory, std::string& pattern);

// The listing the window shows for a directory: its subdirectories (with
// ".." unless it is the root), then the files matching `pattern`, each
// group in name order without regard to case. False when the directory
// cannot be read.
bool ListDirectory(const std::string& directory, std::string_view pattern,
                   std::vector<PickEntry>& entries);

// Shows the window for `mask` (CP866) and returns the chosen file preceded
// by the directory listed, or empty on Esc, an empty list or a failure.
// Keys come from `keys`; the screen under the window is put back.
std::string PickFile(platform::TextScreen& screen, platform::KeySource& keys, std::string_view mask,
                     const PickWindow& window);

}  // namespace toolkit
