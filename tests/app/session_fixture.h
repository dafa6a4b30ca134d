#pragma once
// A whole session on the headless console: queue keys, run the program
// until Quit or until the keys run out, then look at the screen it left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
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

  // A prompt's answer, then Enter.
  void Answer(std::string_view utf8) {
    Type(utf8);
    Keys({platform::key::kEnter});
  }
  // Goto the cell, then type the entry.
  void Put(std::string_view address, std::string_view utf8) {
    Keys({platform::key::kF5});
    Answer(address);
    Answer(utf8);
  }
  // Two arguments in rows 1 and 2, each 0 in column A, then the same lower
  // bound, start, upper bound and grid bits in columns B to E, and the
  // function `formula` in F1, as BindFirstTwoRows binds them.
  void PutTwoArguments(std::string_view lower, std::string_view start, std::string_view upper,
                       std::string_view bits, std::string_view formula) {
    for (const char* row : {"1", "2"}) {
      const std::string r = row;
      Put("A" + r, "0");
      Put("B" + r, lower);
      Put("C" + r, start);
      Put("D" + r, upper);
      Put("E" + r, bits);
    }
    Put("F1", formula);
  }
  // Data over the first two rows: the function in F1, the arguments in
  // A1:A2, their lower bounds, start point, upper bounds and grid bits in
  // columns B to E.
  void BindFirstTwoRows(std::string_view accuracy = "0.5") {
    Type("/OD");
    for (const char* line : {"F1", "A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2"}) Answer(line);
    Answer(accuracy);
  }

  // A file of this test's own in /tmp, its name short enough to be typed
  // into the 79 characters of the name prompt.
  static std::string ScratchPath(std::string_view prefix, std::string_view extension) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return "/tmp/" + std::string(prefix) + std::to_string(::getpid()) + "_" +
           std::to_string(std::hash<std::string>{}(test) % 1000000) + "." + std::string(extension);
  }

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
