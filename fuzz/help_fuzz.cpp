// libFuzzer target for the help file and its window (built with
// -DKALDIMO_FUZZ=ON, see docs/fuzzing.md).
//
// The input is the text of a help file. Parsing it answers a known result
// code; a file that parses has topics within their limits, and every topic
// is then browsed in the help window with a fixed round of keys (scrolling,
// cross references followed and gone back from, the topic list, Esc). The
// window must always end, and leave the screen exactly as it found it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/key_source.h"
#include "platform/text_screen.h"
#include "toolkit/help_file.h"
#include "toolkit/help_viewer.h"

namespace {

namespace key = platform::key;

void Check(bool ok) {
  if (!ok) std::abort();
}

// A round of keys, then Esc for ever; a window still open after that many
// reads does not end.
class RoundOfKeys : public platform::KeySource {
 public:
  int ReadKey() override {
    static constexpr int kRound[] = {
        key::kDown,  key::kPgDn,  key::kEnd,   key::kUp,    key::kHome,  key::kTab,  key::kTab,
        key::kEnter, key::kPgDn,  key::kRight, key::kEnter, key::kBackspace, key::kLeft, key::kEnter,
        key::kBackspace, key::kBackspace, key::kF1, key::kDown, key::kRight, key::kPgDn, key::kEnter,
        key::kDown,  key::kF1,    key::kEnd,   key::kUp,    key::kEnter, key::kEsc,  'x',
        key::kEsc,
    };
    Check(++reads_ < 10000);
    if (next_ < sizeof kRound / sizeof kRound[0]) return kRound[next_++];
    return key::kEsc;
  }

 private:
  std::size_t next_ = 0;
  int reads_ = 0;
};

// The cells, characters and attributes, as they were (the cursor is the
// caller's to place again).
bool SameCells(const platform::TextScreen& a, const platform::TextScreen& b) {
  for (int row = 1; row <= platform::TextScreen::kRows; ++row)
    for (int col = 1; col <= platform::TextScreen::kCols; ++col)
      if (!(a.At(row, col) == b.At(row, col))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  toolkit::HelpFile file;
  using R = toolkit::HelpFileResult;
  const R code =
      toolkit::HelpFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), file);
  Check(code == R::kOk || code == R::kTruncated || code == R::kBadFormat || code == R::kNoMemory);
  if (code != R::kOk) {
    Check(file.Topics().empty());
    return 0;
  }
  for (const toolkit::HelpTopic& t : file.Topics()) {
    Check(t.number >= 1 && t.number <= 65535);
    Check(file.Find(t.number) == &t);
    Check(toolkit::HelpLineWidth(t.title) <= toolkit::kHelpTitleWidth);
    for (const std::string& line : t.lines) Check(toolkit::HelpLineWidth(line) <= toolkit::kHelpTextWidth);
    for (int see : t.seeAlso) Check(file.Find(see) != nullptr);
  }

  platform::TextScreen screen;
  for (int row = 1; row <= platform::TextScreen::kRows; ++row)
    screen.Write(row, 1, std::string(platform::TextScreen::kCols, static_cast<char>('A' + row)),
                 static_cast<std::uint8_t>(row));
  const platform::TextScreen before = screen;
  toolkit::HelpWindow window;
  for (const toolkit::HelpTopic& t : file.Topics()) {
    for (int columns : {1, 2}) {
      window.listColumns = columns;
      RoundOfKeys keys;
      Check(toolkit::ShowHelp(screen, keys, file, t.number, window));
      Check(SameCells(screen, before));
    }
  }
  RoundOfKeys none;
  Check(!toolkit::ShowHelp(screen, none, file, 0, window) || file.Find(0) != nullptr);
  Check(SameCells(screen, before));
  return 0;
}
