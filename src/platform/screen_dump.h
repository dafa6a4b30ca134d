#pragma once
// The text screen as UTF-8 text: what `--dump` writes and what tests read.
#include <string>

#include "platform/text_screen.h"

namespace platform {

// One screen row (1..25) as UTF-8, all 80 characters, trailing blanks kept.
std::string RowUtf8(const TextScreen& screen, int row);
// The whole screen: 25 lines of 80 characters, each ended by "\n".
std::string ScreenToUtf8(const TextScreen& screen);
// Writes ScreenToUtf8 to `path`; false with `error` set when that fails.
bool WriteScreenDump(const TextScreen& screen, const std::string& path, std::string& error);

}  // namespace platform
