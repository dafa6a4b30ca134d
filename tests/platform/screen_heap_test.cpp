/*
 * Exercises three separate helpers: the TextScreen cell buffer, the Heap that hands out memory
 * against a fixed budget, and the CP866 conversions. Screen tests draw on a fresh TextScreen and
 * read cells or whole rows back, with rows and columns counted from 1. Clipping is checked against
 * a cell-by-cell calculation for Write, and Write then serves as the model for Fill and
 * WriteField.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "platform/heap.h"
#include "platform/text_screen.h"

namespace {

using platform::TextScreen;

// Fills a rectangle with distinct letters so moves can be traced.
void Letters(TextScreen& s) {
  // Gives the rows abcd, efgh, ijkl and mnop; row 2, column 3 is 'a' + 4 + 2 = 'g'.
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c)
      s.Write(r, c, std::string(1, static_cast<char>('a' + (r - 1) * 4 + (c - 1))), 0x07);
}

struct ScrollCase {
  int direction;
  int amount;
  const char* rows[4];
};

class ScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTest, MovesAndClearsTheUncoveredPart) {
  const ScrollCase& c = GetParam();
  TextScreen s;
  Letters(s);
  s.Scroll(c.direction, c.amount, 1, 1, 4, 4, 0x1E);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.Text(r, 1, 4), c.rows[r - 1]) << "row " << r;
}

// Directions 0 to 3 move the text left, right, up and down. Moving down by 3 leaves only the first
// row, abcd, now in row 4. An amount of 0 clears the whole rectangle, and so does one larger than
// its height, such as 9.
INSTANTIATE_TEST_SUITE_P(
    Directions, ScrollTest,
    ::testing::Values(ScrollCase{0, 1, {"bcd ", "fgh ", "jkl ", "nop "}},
                      ScrollCase{1, 2, {"  ab", "  ef", "  ij", "  mn"}},
                      ScrollCase{2, 1, {"efgh", "ijkl", "mnop", "    "}},
                      ScrollCase{3, 3, {"    ", "    ", "    ", "abcd"}},
                      ScrollCase{3, 0, {"    ", "    ", "    ", "    "}},
                      ScrollCase{2, 9, {"    ", "    ", "    ", "    "}}));

TEST(TextScreen, ClearedCellsTakeTheAttributeAndWritesClipAtTheEdge) {
  TextScreen s;
  s.Scroll(2, 1, 1, 1, 4, 4, 0x1E);
  EXPECT_EQ(s.At(4, 1).attr, 0x1E);
  EXPECT_EQ(s.At(5, 1).attr, 0x07);  // outside the rectangle: untouched
  // Columns 78, 79 and 80 take abc; the remaining characters must not wrap.
  s.Write(25, 78, "abcdef", 0x70);
  EXPECT_EQ(s.Text(25, 78, 3), "abc");
  s.Write(26, 1, "x", 0x70);  // off screen: ignored
}

// Writes that start left of the screen, at either edge or beyond the right
// one leave exactly the characters that fall on the row, each in its place.
TEST(TextScreen, WritesKeepTheCharactersThatFallOnTheRow) {
  // At 93 characters the text is longer than a row, so it can overrun both edges in a single
  // write.
  const std::string text = std::string("0123456789") + std::string(80, 'x') + "end";
  for (int col : {-100, -5, -1, 0, 1, 2, 40, 79, 80, 81, 200})
    for (std::size_t length : {0u, 1u, 6u, 93u}) {
      TextScreen s;
      const std::string_view part(text.data(), length);
      s.Write(7, col, part, 0x4E);
      for (int c = 1; c <= TextScreen::kCols; ++c) {
        // Index of the character that belongs in column c, signed so that columns before the text
        // give a negative value. With col -5, column 1 shows part[6], the digit 6.
        const long long i = static_cast<long long>(c) - col;
        const bool written = i >= 0 && i < static_cast<long long>(length);
        EXPECT_EQ(s.At(7, c).ch, written ? static_cast<std::uint8_t>(part[i]) : ' ')
            << "col " << col << " length " << length << " at " << c;
        EXPECT_EQ(s.At(7, c).attr, written ? 0x4E : 0x07) << "col " << col << " at " << c;
      }
      // The neighbouring rows stay blank, so clipped characters have not spilled into them.
      EXPECT_EQ(s.RowText(6), std::string(TextScreen::kCols, ' '));
      EXPECT_EQ(s.RowText(8), std::string(TextScreen::kCols, ' '));
    }
}

// A fill and a field clip like a write of the same characters: a field is
// its text cut at the width or padded with blanks to it.
TEST(TextScreen, FillsAndFieldsClipLikeWritesOfTheSameCharacters) {
  for (int col : {-100, -5, 0, 1, 2, 40, 79, 80, 81, 200})
    for (int count : {-3, 0, 1, 6, 93}) {
      // A negative count must act as 0; cast directly, -3 would become an enormous string length.
      const std::string dots(static_cast<std::size_t>(std::max(count, 0)), '.');
      TextScreen filled, written;
      filled.Fill(7, col, count, '.', 0x4E);
      written.Write(7, col, dots, 0x4E);
      EXPECT_EQ(filled, written) << "fill at " << col << " of " << count;
      for (const std::string_view text : {"", "ab", "abcdefghij"}) {
        // For a count of 6, "ab" is padded with four blanks and "abcdefghij" is cut to "abcdef".
        std::string field(text.substr(0, dots.size()));
        field.resize(dots.size(), ' ');
        TextScreen asField, asWrite;
        asField.WriteField(7, col, text, count, 0x4E);
        asWrite.Write(7, col, field, 0x4E);
        EXPECT_EQ(asField, asWrite) << "field \"" << text << "\" at " << col << " of " << count;
      }
    }
  TextScreen s;
  s.Fill(0, 1, 80, 'x', 0x70);
  s.Fill(26, 1, 80, 'x', 0x70);
  EXPECT_EQ(s, TextScreen());  // rows off the screen: nothing
}

TEST(TextScreen, FrameDrawsTheEdgeAndLeavesTheInside) {
  TextScreen s;
  s.Write(2, 2, "x", 0x07);
  // The size is given as width before height, 4 columns by 3 rows, whereas Write takes the row
  // first.
  s.Frame(1, 1, 4, 3, 0x1E);
  EXPECT_EQ(platform::ToUtf8(s.Text(1, 1, 4)), "╒══╕");
  EXPECT_EQ(platform::ToUtf8(s.Text(2, 1, 4)), "│x │");
  EXPECT_EQ(platform::ToUtf8(s.Text(3, 1, 4)), "╘══╛");
  EXPECT_EQ(s.At(2, 1).attr, 0x1E);
  EXPECT_EQ(s.At(2, 2).attr, 0x07);
}

TEST(Heap, RefusesWhatItCannotMeetAndAccountsExactly) {
  platform::Heap heap(100);
  void* a = heap.Allocate(60);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(heap.Free(), 40u);
  // One byte more than the 40 left is refused with null, and the refusal costs nothing: the next
  // request for exactly 40 succeeds.
  EXPECT_EQ(heap.Allocate(41), nullptr);
  void* b = heap.Allocate(40);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(heap.Free(), 0u);
  // Release is told the size again, so the caller must pass the amount it allocated for the total
  // to return to 100.
  heap.Release(a, 60);
  heap.Release(b, 40);
  EXPECT_EQ(heap.Free(), 100u);
}

TEST(Cp866, RoundTripsEveryPrintableCode) {
  // Starts at 1, leaving out NUL, and includes the control codes below 0x20.
  for (int code = 1; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(one)), one) << code;
  }
  EXPECT_EQ(platform::ToUtf8(platform::FromUtf8("Остаток памяти: ╒═╕│")), "Остаток памяти: ╒═╕│");
  EXPECT_EQ(platform::FromUtf8("\xC3"), "?");  // a cut sequence
}

}  // namespace
