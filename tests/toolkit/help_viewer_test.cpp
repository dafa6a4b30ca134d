// The help window on the text screen: where it lies, what it shows, how it
// scrolls and moves between topics, and that the screen comes back whole.
#include "toolkit/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/messages.h"

namespace toolkit {

using platform::MessageUtf8;
using platform::Msg;
namespace {

using platform::FromUtf8;
using platform::HeadlessConsole;
using platform::TextScreen;
using platform::ToUtf8;
namespace key = platform::key;

constexpr int kTextCol = 10;   // first column of text inside the window
constexpr int kFirstRow = 8;   // first row of text
constexpr int kLastRow = 18;   // last row of text

std::string LongTopicFile() {
  std::string text = "KALDIMO HELP 1\n@topic 2 Long\n";
  for (int i = 1; i <= 30; ++i) text += "Line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\n";
  text +=
      "@topic 5 Short\n"
      "Press ~Esc~ now\n"
      "@see 2 6\n"
      "@topic 6 Other\n"
      "Other text\n"
      "@end\n";
  return text;
}

class HelpViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HelpFile::Parse(LongTopicFile(), file_), HelpFileResult::kOk);
    window_.colours = {0x1D, 0x1B, 0x5F, 0x5E, 0x3F, 0x1E, 0x1C, 0x1A};
    // A screen with something in every cell, so that any leftover shows.
    for (int r = 1; r <= TextScreen::kRows; ++r) {
      std::string row;
      for (int c = 1; c <= TextScreen::kCols; ++c) row.push_back(static_cast<char>('a' + (r + c) % 26));
      screen_.Write(r, 1, row, static_cast<std::uint8_t>(r));
    }
    screen_.PlaceCursor(3, 17);
    screen_.SetCursorShape(0x0607);
    console_.onRead = [this](int) { shots_.push_back(screen_); };
  }

  // Text inside the window on screen row `row` of the snapshot before the
  // n-th key read (counting from 0).
  std::string TextAt(int n, int row, int count = 20) const {
    return shots_.at(n).Text(row, kTextCol, count);
  }

  bool Show(int topic) { return ShowHelp(screen_, console_, file_, topic, window_); }

  HelpFile file_;
  HelpWindow window_;
  TextScreen screen_;
  HeadlessConsole console_;
  std::vector<TextScreen> shots_;
};

TEST_F(HelpViewer, EscRestoresTheWholeScreenAndCursor) {
  const TextScreen before = screen_;
  console_.Push(key::kEsc);
  ASSERT_TRUE(Show(2));
  EXPECT_TRUE(screen_ == before);
  EXPECT_EQ(console_.Pending(), 0u);
  // While the window was up the cursor was hidden.
  EXPECT_FALSE(shots_.at(0).CursorVisible());
}

TEST_F(HelpViewer, EnterAlsoLeaves) {
  const TextScreen before = screen_;
  console_.Push({key::kEnter});
  ASSERT_TRUE(Show(6));
  EXPECT_TRUE(screen_ == before);
}

TEST_F(HelpViewer, MissingTopicDrawsNothingAndReadsNoKey) {
  const TextScreen before = screen_;
  console_.Push(key::kEsc);
  EXPECT_FALSE(Show(3));
  EXPECT_TRUE(screen_ == before);
  EXPECT_EQ(console_.Pending(), 1u);
}

TEST_F(HelpViewer, WindowLiesAtItsPlaceWithFrameAndTitle) {
  console_.Push(key::kEsc);
  ASSERT_TRUE(Show(6));
  const TextScreen& s = shots_.at(0);
  const std::string top = ToUtf8(s.Text(7, 8, 66));
  EXPECT_EQ(top.substr(0, 3), "╒");
  EXPECT_NE(top.find("═ Other ═"), std::string::npos);
  EXPECT_EQ(ToUtf8(s.Text(7, 73, 1)), "╕");
  EXPECT_EQ(ToUtf8(s.Text(19, 8, 1)), "╘");
  EXPECT_EQ(ToUtf8(s.Text(19, 73, 1)), "╛");
  for (int r = 8; r <= 18; ++r) {
    EXPECT_EQ(ToUtf8(s.Text(r, 8, 1)), "│") << r;
    EXPECT_EQ(ToUtf8(s.Text(r, 73, 1)), "│") << r;
  }
  EXPECT_EQ(s.At(7, 8).attr, window_.colours[kHelpFrame]);
  EXPECT_EQ(s.At(7, 74).attr, 7);  // outside the window: untouched
  EXPECT_EQ(s.At(6, 30).attr, 6);
  EXPECT_EQ(s.At(20, 30).attr, 20);
  EXPECT_EQ(TextAt(0, kFirstRow, 10), "Other text");
  EXPECT_EQ(s.At(kFirstRow, kTextCol).attr, window_.colours[kHelpText]);
}

TEST_F(HelpViewer, EmphasisAndReferencesUseTheirColours) {
  console_.Push({key::kTab, key::kTab, key::kEsc});
  ASSERT_TRUE(Show(5));
  const TextScreen& s = shots_.at(0);
  EXPECT_EQ(TextAt(0, kFirstRow, 15), "Press Esc now  ");
  EXPECT_EQ(s.At(kFirstRow, kTextCol).attr, window_.colours[kHelpText]);
  EXPECT_EQ(s.At(kFirstRow, kTextCol + 6).attr, window_.colours[kHelpEmphasised]);
  EXPECT_EQ(s.At(kFirstRow, kTextCol + 9).attr, window_.colours[kHelpText]);
  // Line 2 blank, line 3 the heading, then one line per reference.
  EXPECT_EQ(ToUtf8(TextAt(0, kFirstRow + 2, 10)), MessageUtf8(Msg::kHelpSeeAlso));
  EXPECT_EQ(TextAt(0, kFirstRow + 3, 11), "    2  Long");
  EXPECT_EQ(TextAt(0, kFirstRow + 4, 12), "    6  Other");
  EXPECT_EQ(s.At(kFirstRow + 3, kTextCol).attr, window_.colours[kHelpReference]);
  // The first Tab selects the first reference, the second the next one.
  EXPECT_EQ(shots_.at(1).At(kFirstRow + 3, kTextCol).attr, window_.colours[kHelpSelected]);
  EXPECT_EQ(shots_.at(2).At(kFirstRow + 3, kTextCol).attr, window_.colours[kHelpReference]);
  EXPECT_EQ(shots_.at(2).At(kFirstRow + 4, kTextCol).attr, window_.colours[kHelpSelected]);
}

TEST_F(HelpViewer, ScrollingKeys) {
  // 30 lines, 11 on view: the last possible first line is line 20.
  console_.Push({key::kDown, key::kDown, key::kUp, key::kPgDn, key::kPgDn, key::kPgDn, key::kDown,
                 key::kPgUp, key::kHome, key::kUp, key::kEnd, key::kEsc});
  ASSERT_TRUE(Show(2));
  const std::vector<const char*> firstLine = {"Line 01", "Line 02", "Line 03", "Line 02",
                                              "Line 13", "Line 20", "Line 20", "Line 20",
                                              "Line 09", "Line 01", "Line 01", "Line 20"};
  ASSERT_EQ(shots_.size(), firstLine.size());
  for (std::size_t i = 0; i < firstLine.size(); ++i) {
    EXPECT_EQ(TextAt(i, kFirstRow, 7), firstLine[i]) << "before key " << i;
  }
  EXPECT_EQ(TextAt(11, kLastRow, 7), "Line 30");
}

TEST_F(HelpViewer, ScrollMarksTellWhereMoreTextIs) {
  console_.Push({key::kDown, key::kEnd, key::kEsc});
  ASSERT_TRUE(Show(2));
  auto marks = [&](int n) {
    return std::string(1, shots_[n].At(kFirstRow, 73).ch) + std::string(1, shots_[n].At(kLastRow, 73).ch);
  };
  EXPECT_EQ(ToUtf8(marks(0)), "│↓");
  EXPECT_EQ(ToUtf8(marks(1)), "↑↓");
  EXPECT_EQ(ToUtf8(marks(2)), "↑│");
  EXPECT_EQ(shots_[1].At(kFirstRow, 73).attr, window_.colours[kHelpScrollMark]);
}

TEST_F(HelpViewer, FollowingAReferenceAndComingBack) {
  const TextScreen before = screen_;
  console_.Push({key::kTab, key::kTab, key::kEnter, key::kBackspace, key::kLeft, key::kEnter,
                 key::kEsc});
  ASSERT_TRUE(Show(5));
  EXPECT_EQ(TextAt(3, kFirstRow, 10), "Other text");  // after Enter on topic 6
  EXPECT_EQ(TextAt(4, kFirstRow, 5), "Press");        // Backspace: back to 5
  EXPECT_EQ(TextAt(6, kFirstRow, 7), "Line 01");      // Left selected topic 2
  EXPECT_TRUE(screen_ == before);
}

TEST_F(HelpViewer, EnterWithoutSelectionLeavesEvenWithReferences) {
  console_.Push({key::kEnter});
  ASSERT_TRUE(Show(5));
  EXPECT_EQ(shots_.size(), 1u);
}

TEST_F(HelpViewer, TopicListInTwoColumns) {
  const TextScreen before = screen_;
  console_.Push({key::kF1, key::kRight, key::kEnter, key::kF1, key::kEsc, key::kEsc});
  ASSERT_TRUE(Show(2));
  const TextScreen& list = shots_.at(1);
  EXPECT_NE(ToUtf8(list.Text(7, 8, 66)).find(" Темы помощи "), std::string::npos);
  // Sorted by number, two to a row, the current topic selected.
  EXPECT_EQ(list.Text(kFirstRow, kTextCol, 30), std::string("  2 Long") + std::string(22, ' '));
  EXPECT_EQ(list.Text(kFirstRow, kTextCol + 32, 8), "  5 Shor");
  EXPECT_EQ(list.Text(kFirstRow + 1, kTextCol, 9), "  6 Other");
  EXPECT_EQ(list.At(kFirstRow, kTextCol).attr, window_.colours[kHelpSelected]);
  EXPECT_EQ(list.At(kFirstRow, kTextCol + 32).attr, window_.colours[kHelpText]);
  // Right then Enter shows topic 5; F1 again and Esc goes back to it.
  EXPECT_EQ(TextAt(3, kFirstRow, 5), "Press");
  EXPECT_EQ(TextAt(5, kFirstRow, 5), "Press");
  EXPECT_TRUE(screen_ == before);
}

TEST_F(HelpViewer, WindowOffTheScreenIsPulledBack) {
  window_.left = 70;
  window_.right = 200;
  window_.top = 24;
  window_.bottom = 90;
  console_.Push(key::kEsc);
  const TextScreen before = screen_;
  ASSERT_TRUE(Show(2));
  EXPECT_TRUE(screen_ == before);
}

}  // namespace
}  // namespace toolkit
