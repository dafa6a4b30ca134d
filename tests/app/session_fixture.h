#pragma once
// A whole session on the headless console: queue keys, run the program
// until Quit or until the keys run out, then look at the screen it left.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/session.h"
#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/colours.h"

namespace kaldimo_test {

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() { options.programDir = std::string(KALDIMO_SOURCE_DIR) + "/data/"; }

  // Queues each character of a UTF-8 text as its CP866 key.
  void Type(std::string_view utf8) {
    for (unsigned char c : platform::FromUtf8(utf8)) console.Push(c);
  }
  void Keys(std::initializer_list<int> keys) { console.Push(keys); }

  int Run() { return app::RunSession(options, screen, console); }

  // Screen row (1..25) as UTF-8.
  std::string Row(int row) const { return platform::ToUtf8(screen.RowText(row)); }
  std::string Text(int row, int col, int count) const {
    return platform::ToUtf8(screen.Text(row, col, count));
  }
  std::uint8_t Attr(int row, int col) const { return screen.At(row, col).attr; }

  // Snapshots screen row `row` (UTF-8) when `marker` is about to be read.
  void CaptureRowAt(int marker, int row, std::string& into) {
    console.onRead = [this, marker, row, &into](int k) {
      if (k == marker) into = Row(row);
    };
  }

  // Colour table entry `entry` of the colour scheme.
  static std::uint8_t Colour(int entry) {
    ui::Colours c;
    ui::FillColours(c, true);
    return c.table[static_cast<std::size_t>(entry)];
  }

  static std::string Pad(std::string_view utf8, std::size_t width) {
    std::string cp = platform::FromUtf8(utf8);
    if (cp.size() < width) cp.append(width - cp.size(), ' ');
    return platform::ToUtf8(cp);
  }
  static std::string Repeat(std::string_view utf8, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += utf8;
    return out;
  }

  app::Options options;
  platform::TextScreen screen;
  platform::HeadlessConsole console;
};

}  // namespace kaldimo_test
