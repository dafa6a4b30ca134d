// The sheet commands as the key loop and the menu reach them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/messages.h"
#include "platform/variant.h"
#include "session_fixture.h"
#include "sheet/cell_record.h"

namespace {

namespace key = platform::key;
using kaldimo_test::SessionTest;
using platform::Msg;

// F4 and Format > Cell (F4) run the same command.
TEST_F(SessionTest, F4AndTheMenuItemSetTheSameFormat) {
  for (const char* way : {"F4", "/FC"}) {
    platform::TextScreen s;
    platform::HeadlessConsole c;
    const auto type = [&](const char* t) {
      for (unsigned char ch : platform::FromUtf8(t)) c.Push(ch);
    };
    c.Push(key::kEsc);
    type("2.5");
    c.Push(key::kEnter);
    if (std::string(way) == "F4")
      c.Push(key::kF4);
    else
      type(way);
    type("A1:A1");
    c.Push(key::kEnter);
    type("NNN1");
    c.Push(key::kEnter);
    app::RunSession(options, s, c);
    EXPECT_EQ(platform::ToUtf8(s.Text(5, 4, 12)), "2.5         ") << way;
  }
}

TEST_F(SessionTest, BlankRefreshesTheFreeMemoryAndRecalculates) {
  Keys({key::kEsc});
  Type("7");
  Keys({key::kEnter, key::kDown});
  Type("A1*2");
  Keys({key::kEnter});
  Type("/B");
  Type("A1:A1");
  Keys({key::kEnter});
  Run();
  EXPECT_EQ(Text(5, 4, 12), std::string(12, ' '));
  EXPECT_EQ(Text(6, 4, 12), "       0.000");  // A1*2 of an empty A1
  const int formula = platform::Variant::kFormulaExtra + 4;  // "A1*2"
  EXPECT_EQ(Text(1, 43, 6), std::to_string(400000 - formula));
}

struct MemoryCase {
  const char* what;
  const char* keys;  // after the title screen; "|" stands for Enter
  std::size_t used;  // bytes the cells hold afterwards
};

class CommandMemory : public SessionTest, public ::testing::WithParamInterface<MemoryCase> {};

// The commands that make or replace cells leave the figure of free memory
// as it is, not as it was before them.
TEST_P(CommandMemory, TheFigureIsShownAfresh) {
  const MemoryCase& c = GetParam();
  Keys({key::kEsc});
  for (const char* k = c.keys; *k != '\0'; ++k)
    if (*k == '|')
      Keys({key::kEnter});
    else
      console.Push(static_cast<unsigned char>(*k));
  Run();
  EXPECT_EQ(Text(1, 43, 6), std::to_string(400000 - c.used)) << c.what;
}

const std::size_t kNumber = sheet::CellRecord::NumberSize();
const std::size_t kFormula = sheet::CellRecord::FormulaSize(4);  // "A2*2"

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandMemory,
    ::testing::Values(MemoryCase{"no ask", "7|/CNA1:A1|B1:C1|", 3 * kNumber},
                      MemoryCase{"ask", "A2*2|/CA|B1:B1|Y", 2 * kFormula},
                      MemoryCase{"rank", "/CRA1:A3|1|1|", 3 * kNumber},
                      MemoryCase{"transform", "A2*2|/CTA1:A1|Y", kNumber}));

TEST_F(SessionTest, WidthActsOnTheCursorColumn) {
  Keys({key::kEsc, key::kRight});
  Type("/FW");
  Type("20");
  Keys({key::kEnter});
  Run();
  EXPECT_EQ(Text(4, 4, 12 + 20), std::string("     A      ") + "         B          ");
}

TEST_F(SessionTest, RankAndTransformFromTheCopyMenu) {
  Keys({key::kEsc});
  Type("/CR");
  Type("A1:A3");
  Keys({key::kEnter});
  Type("2");
  Keys({key::kEnter});
  Type("3");
  Keys({key::kEnter, key::kRight});
  Type("A3*10");
  Keys({key::kEnter});
  Type("/CT");
  Type("B1:B1");
  Keys({key::kEnter});
  Type("Y");
  Run();
  EXPECT_EQ(Text(7, 4, 12), "       8.000");
  EXPECT_EQ(Text(5, 16, 12), "      80.000");
  EXPECT_EQ(Text(1, 1, 15), "B1 Значение    ");
}

TEST_F(SessionTest, CopyDeleteAndInsertFromTheMenu) {
  Keys({key::kEsc});
  Type("5");
  Keys({key::kEnter, key::kDown});
  Type("A1*2");
  Keys({key::kEnter});
  Type("/CN");  // A2 copied to B2: B1*2
  Type("A2:A2");
  Keys({key::kEnter});
  Type("B2:B2");
  Keys({key::kEnter, key::kRight, key::kUp});
  Type("7");
  Keys({key::kEnter});
  Type("/IC");  // at B: B1 and B2 move to C, B2's formula now reads C1
  Type("/IR");  // at row 1: everything one row down
  Run();
  EXPECT_EQ(Text(6, 4, 12), "       5.000");
  EXPECT_EQ(Text(7, 4, 12), "      10.000");
  EXPECT_EQ(Text(6, 28, 12), "       7.000");
  EXPECT_EQ(Text(7, 28, 12), "      14.000");
  EXPECT_EQ(Text(7, 16, 12), std::string(12, ' '));
}

TEST_F(SessionTest, AskCopyFromTheMenu) {
  Keys({key::kEsc});
  Type("A2+B2");
  Keys({key::kEnter});
  Type("/CA");
  Keys({key::kEnter});  // the cursor's cell A1
  Type("C1:C1");
  Keys({key::kEnter});
  Type("YN");
  Keys({key::kRight, key::kRight});
  Run();
  EXPECT_EQ(Row(2).substr(0, 5), "C2+B2");
}

}  // namespace

struct ClosingMessageCase {
  const char* what;
  const char* keys;      // after the title screen (UTF-8): "|" is Enter, "@" F5, "%" the CSV file's name
  platform::Msg message;  // the message that closes it
  const char* status;     // row 1's cell information while the message waits
  const char* contents;   // row 2 then: the cursor cell as the table now holds it
  std::size_t heap = platform::Heap::kDefaultBudget;
};

class ClosingMessage : public SessionTest,
                       public ::testing::WithParamInterface<ClosingMessageCase> {};

// A message that closes a command waits for its key over the cell
// information of the table it leaves, not of the one it found.
TEST_P(ClosingMessage, WaitsOverTheCursorCellAsItNowStands) {
  const ClosingMessageCase& c = GetParam();
  options.heap = c.heap;
  const std::string csv = ScratchPath("closing", "csv");
  if (std::FILE* f = std::fopen(csv.c_str(), "wb")) {  // one field too many for column L
    std::fputs("7,8\r\n", f);
    std::fclose(f);
  }
  std::string message, status, contents;
  console.onRead = [&](int k) {
    if (k != key::kF9) return;
    message = Row(3);
    status = Text(1, 1, 15);
    contents = Row(2);
  };
  Keys({key::kEsc});
  for (const char* k = c.keys; *k != '\0';) {
    const std::size_t plain = std::strcspn(k, "|@%");
    Type(std::string_view(k, plain));
    k += plain;
    if (*k == '\0') break;
    if (*k == '|') Keys({key::kEnter});
    if (*k == '@') Keys({key::kF5});
    if (*k == '%') {
      for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
      Type(csv);
    }
    ++k;
  }
  Keys({key::kF9});
  Run();
  std::remove(csv.c_str());
  EXPECT_EQ(message.find(platform::MessageUtf8(c.message)), 0u) << c.what << ": " << message;
  EXPECT_EQ(status, Pad(c.status, 15)) << c.what;
  EXPECT_EQ(contents, Pad(c.contents, 80)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ClosingMessage,
    // Import at L1 lays 7 on the text there and has no room for 8; Copy of
    // B2's A1+1 onto A1 empties A1 and finds no cell above it; Rank over
    // A1:A3 finds room for two numbers; a row inserted above A1's A9 has no
    // room for it to read A10; a text typed over A1's 5 has no room once
    // the 5 is gone.
    ::testing::Values(
        ClosingMessageCase{"import", "@L1|старое|/SI%|", Msg::kCsvPartOutside, "L1 Значение",
                           "7.00000000"},
        ClosingMessageCase{"copy", "старое|@B2|A1+1|@A1|/CNB2:B2|A1:A1|", Msg::kCopyCellOutside,
                           "A1 Пусто", ""},
        ClosingMessageCase{"rank", "/CRA1:A3|5|1|", Msg::kNoRoomForCell, "A1 Значение",
                           "5.00000000", 2 * kNumber},
        ClosingMessageCase{"insert", "A9|/IR", Msg::kNoRoomForCell, "A1 Пусто", "",
                           sheet::CellRecord::FormulaSize(2)},
        ClosingMessageCase{"entry", "5|текст длиннее числа|", Msg::kNoRoomForCell, "A1 Пусто", "",
                           kNumber}),
    [](const ::testing::TestParamInfo<ClosingMessageCase>& p) {
      return std::string(p.param.what);
    });
