/*
 * Checks the UTF-8 dump of a text screen: its shape of 25 lines of 80 characters, single rows read
 * through RowUtf8, and the file that WriteScreenDump produces or fails to produce.
 */
#include "platform/screen_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cp866.h"

namespace {

using platform::TextScreen;

TEST(ScreenDump, TwentyFiveLinesOfEightyCharacters) {
  TextScreen s;
  s.Write(1, 1, platform::FromUtf8("Остаток памяти:"), 0x1B);
  s.Write(25, 71, platform::FromUtf8("╒═╕│ конец"), 0x07);
  s.At(2, 1).ch = 0;  // code 0 shows as a blank
  const std::string dump = platform::ScreenToUtf8(s);

  std::istringstream in(dump);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    std::size_t pos = 0;
    int chars = 0;
    while (pos < line.size()) {
      // DecodeUtf8 moves pos past one character, so the count is of characters; Cyrillic letters
      // and frame signs take two or three bytes each.
      platform::DecodeUtf8(line, pos);
      ++chars;
    }
    EXPECT_EQ(chars, 80) << "line " << lines;
  }
  EXPECT_EQ(lines, 25);
  EXPECT_EQ(dump.back(), '\n');
  EXPECT_EQ(platform::RowUtf8(s, 1), "Остаток памяти:" + std::string(65, ' '));
  // Ten characters from column 71 end exactly at column 80.
  EXPECT_EQ(platform::RowUtf8(s, 25), std::string(70, ' ') + "╒═╕│ конец");
  EXPECT_EQ(platform::RowUtf8(s, 2), std::string(80, ' '));
  // Rows count from 1 to 25, and a row outside gives empty text rather than blanks.
  EXPECT_EQ(platform::RowUtf8(s, 0), "");
  EXPECT_EQ(platform::RowUtf8(s, 26), "");
}

TEST(ScreenDump, WritesTheFileAndReportsFailure) {
  TextScreen s;
  s.Write(3, 1, "dump", 0x07);
  const std::string path = ::testing::TempDir() + "kaldimo_dump_test.txt";
  std::string error;
  ASSERT_TRUE(platform::WriteScreenDump(s, path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), platform::ScreenToUtf8(s));
  std::remove(path.c_str());

  EXPECT_FALSE(platform::WriteScreenDump(s, "/nonexistent-dir/x/dump.txt", error));
  EXPECT_NE(error.find("/nonexistent-dir/x/dump.txt"), std::string::npos);
}

}  // namespace
