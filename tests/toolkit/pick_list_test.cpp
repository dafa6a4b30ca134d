// The file pick list: masks, the listing, and the window driven by keys.
#include "toolkit/pick_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "platform/cp866.h"
#include "platform/keys.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::key;
using toolkit::PickEntry;

// Checks mask matching and splitting, the directory listing, and the pick window driven by keys.
// The window tests share a fixture that builds a small temporary directory and gives PickFile a
// key source fed from a queue. The onRead hook runs before a key is handed out, so a test sees the
// screen as the previous key left it. What PickFile returns is then compared with a path under
// that directory, or with an empty string when nothing was chosen.
TEST(PickMask, MatchesWildcardsWithoutRegardToCase) {
  // A name without a dot is matched as if its extension were empty: README fits *.* while plan
  // does not fit *.KMR. The long run of a's has no b at its end, so a matcher that tried the ways
  // to share the letters among the stars one by one would take very long to fail.
  const struct {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"PLAN.KMR", "*.kmr", true},
      {"plan.kmr", "*.KMR", true},
      {"plan.kmrx", "*.KMR", false},
      {"plan.km", "*.KMR", false},
      {"a", "?", true},
      {"ab", "?", false},
      {"", "*", true},
      {"", "?", false},
      {"x.tar.gz", "*.gz", true},
      {"abc", "a*b*c", true},
      {"ac", "a*b*c", false},
      {"report1.kmr", "report?.*", true},
      {"README", "*.*", true},
      {"report1", "report?.*", true},
      {"report12", "report?.*", false},
      {"plan", "*.KMR", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*b", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::MatchesMask(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
  // Cyrillic letters of CP866 fold too.
  EXPECT_TRUE(toolkit::MatchesMask(platform::FromUtf8("итог.kmr"), platform::FromUtf8("ИТОГ.*")));
  // In CP866 the letters Ё and ё lie apart from the rest of the Cyrillic alphabet, so folding by a
  // fixed offset per range would miss them. The ? stands for one CP866 byte, which is why both
  // strings are converted first.
  EXPECT_TRUE(toolkit::MatchesMask(platform::FromUtf8("ёж"), platform::FromUtf8("Ё?")));
  EXPECT_FALSE(toolkit::MatchesMask(platform::FromUtf8("итог"), platform::FromUtf8("итоги")));
}

TEST(PickMask, SplitsAtTheLastSlash) {
  std::string d, p;
  toolkit::SplitMask("/home/u/*.KMR", d, p);
  EXPECT_EQ(d, "/home/u/");
  EXPECT_EQ(p, "*.KMR");
  // d still holds /home/u/ from the call above, so a mask without a slash has to empty it.
  toolkit::SplitMask("*.KMR", d, p);
  EXPECT_EQ(d, "");
  EXPECT_EQ(p, "*.KMR");
}

class PickListTest : public ::testing::Test {
 protected:
  PickListTest() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kaldimo-pick-XXXXXX";
    dir = mkdtemp(pattern);
    // The tests build paths as dir + name and masks as dir + pattern, so the slash must be part of
    // dir.
    dir += '/';
    for (const char* f : {"a.kmr", "B.KMR", "c.txt", ".hidden.kmr"}) Touch(dir + f);
    fs::create_directory(dir + "sub");
    fs::create_directory(dir + "zdir");
    Touch(dir + "sub/inner.kmr");
    // Each slot gets its own value, so an attribute read from the screen tells which slot was
    // used: 0x15 is slot 5.
    for (int c = 0; c < 6; ++c) window.colours[c] = static_cast<std::uint8_t>(0x10 + c);
  }
  ~PickListTest() override {
    // The overload with an error code reports file errors without throwing; an exception leaving
    // the destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static void Touch(const std::string& path) { std::ofstream(path) << "x"; }

  std::string Pick(std::initializer_list<int> keys, std::string mask = "") {
    // assign also drops keys left over from an earlier Pick in the same test.
    queue.assign(keys);
    if (mask.empty()) mask = dir + "*.KMR";
    return toolkit::PickFile(screen, keySource, mask, window);
  }

  // Keys from the queue, Esc once it is empty.
  struct QueueKeys : platform::KeySource {
    explicit QueueKeys(PickListTest& t) : test(t) {}
    int ReadKey() override {
      if (test.onRead) test.onRead();
      if (test.queue.empty()) return key::kEsc;
      const int k = test.queue.front();
      test.queue.pop_front();
      return k;
    }
    PickListTest& test;
  };

  std::string dir;
  platform::TextScreen screen;
  toolkit::PickWindow window;
  std::deque<int> queue;
  std::function<void()> onRead;
  // Holds a reference to the fixture and looks at the queue and the hook on each read, so a test
  // can set onRead after construction.
  QueueKeys keySource{*this};
};

TEST_F(PickListTest, ListsSubdirectoriesThenMatchingFilesHiddenOnesIncluded) {
  std::vector<PickEntry> entries;
  ASSERT_TRUE(toolkit::ListDirectory(dir, "*.KMR", entries));
  std::vector<std::string> names;
  for (const PickEntry& e : entries) names.push_back(e.name + (e.directory ? "/" : ""));
  // The mask filters files but not directories: c.txt is gone while sub and zdir stay. The order
  // ignores case, or B.KMR would come before a.kmr.
  EXPECT_EQ(names, (std::vector<std::string>{"../", "sub/", "zdir/", ".hidden.kmr", "a.kmr", "B.KMR"}));
  EXPECT_FALSE(toolkit::ListDirectory(dir + "none/", "*", entries));
  ASSERT_TRUE(toolkit::ListDirectory("/", "*", entries));
  for (const PickEntry& e : entries) EXPECT_NE(e.name, "..");
}

TEST_F(PickListTest, DrawsTheWindowAtColumnTenRowsElevenToFifteen) {
  std::vector<std::string> rows;
  std::uint8_t selectedAttr = 0, dirAttr = 0, fileAttr = 0, frameAttr = 0;
  onRead = [&] {
    for (int r = 11; r <= 15; ++r) rows.push_back(platform::ToUtf8(screen.Text(r, 10, 68)));
    selectedAttr = screen.At(12, 12).attr;  // ".." highlighted, a directory
    // Names stand 13 columns apart from column 12 on, so sub, the second, is at 25 and
    // .hidden.kmr, the fourth, at 51.
    dirAttr = screen.At(12, 12 + 13).attr;
    fileAttr = screen.At(12, 12 + 3 * 13).attr;
    frameAttr = screen.At(11, 10).attr;
  };
  Pick({key::kEsc});
  // The hook stores five rows per key read, so five rows in total mean exactly one read.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].rfind("╒═ ", 0), 0u);
  EXPECT_NE(rows[0].find(dir), std::string::npos);
  EXPECT_EQ(rows[1], "│ ../          sub/         zdir/        .hidden.kmr  a.kmr        │");
  EXPECT_EQ(rows[2], "│ B.KMR                                                            │");
  EXPECT_EQ(rows[4].rfind("╘═ ", 0), 0u);
  EXPECT_EQ(selectedAttr, 0x15);
  EXPECT_EQ(dirAttr, 0x14);
  EXPECT_EQ(fileAttr, 0x10);
  EXPECT_EQ(frameAttr, 0x11);
}

TEST_F(PickListTest, EscReturnsNothingAndPutsTheScreenBack) {
  // Row 12 lies under the window, so this text and its attribute must be put back when the window
  // closes.
  screen.Write(12, 1, std::string(80, 'q'), 0x4E);
  screen.PlaceCursor(3, 7);
  const platform::TextScreen before = screen;
  EXPECT_EQ(Pick({key::kRight, key::kDown, key::kEsc}), "");
  EXPECT_TRUE(screen == before);
}

TEST_F(PickListTest, EnterOnAFileReturnsItWithTheDirectory) {
  EXPECT_EQ(Pick({key::kEnd, key::kEnter}), dir + "B.KMR");
  // One line down from entry 0 is entry 5, the last of the six.
  EXPECT_EQ(Pick({key::kDown, key::kEnter}), dir + "B.KMR");  // a line holds five names
  EXPECT_EQ(Pick({'a', key::kEnter}), dir + "a.kmr");         // a letter jumps to the name
}

TEST_F(PickListTest, ChoosingASubdirectoryListsItWithTheSamePattern) {
  std::string title;
  onRead = [&] { title = platform::ToUtf8(screen.Text(11, 10, 68)); };
  EXPECT_EQ(Pick({key::kRight, key::kEnter, key::kRight, key::kEnter}), dir + "sub/inner.kmr");
  // Into sub, then back up with "..", then into zdir, which holds nothing
  // but "..".
  EXPECT_EQ(Pick({key::kRight, key::kEnter, key::kEnter, key::kRight, key::kRight, key::kEnter}), "");
  // The title dates from the last read, the Esc supplied by the empty queue. That dir stands
  // directly before zdir/ shows that going up removed sub/ from the path instead of appending ../
  // to it.
  EXPECT_NE(title.find(dir + "zdir/"), std::string::npos);
}

TEST_F(PickListTest, ADirectoryThatCannotBeReadGivesNothingAndReadsNoKey) {
  int reads = 0;
  onRead = [&] { ++reads; };
  EXPECT_EQ(Pick({key::kEnter}, dir + "none/*.KMR"), "");
  EXPECT_EQ(reads, 0);
}

TEST_F(PickListTest, ScrollsToKeepTheHighlightedNameInView) {
  // Numbers from 100 keep three digits, so the names sort in number order. With the six entries
  // already there the list has 26, which is six lines of five, and only rows 12 to 14 show names.
  for (int i = 0; i < 20; ++i) Touch(dir + "f" + std::to_string(100 + i) + ".kmr");
  std::string lastRow, bottom;
  onRead = [&] {
    lastRow = platform::ToUtf8(screen.Text(14, 10, 68));
    bottom = platform::ToUtf8(screen.Text(15, 10, 68));
  };
  EXPECT_EQ(Pick({key::kEnd, key::kEsc}), "");
  EXPECT_NE(lastRow.find("f119.kmr"), std::string::npos);
  EXPECT_NE(bottom.find(" f119.kmr "), std::string::npos);  // the full name below
}

TEST_F(PickListTest, ALongNameIsCutInItsColumnAndShownWholeBelow) {
  Touch(dir + "a-very-long-table-name.kmr");
  std::string row, bottom;
  onRead = [&] {
    row = platform::ToUtf8(screen.Text(12, 10, 68));
    bottom = platform::ToUtf8(screen.Text(15, 10, 68));
  };
  // "..", sub, zdir, .hidden.kmr, then the long name (it sorts before a.kmr).
  EXPECT_EQ(Pick({key::kRight, key::kRight, key::kRight, key::kRight, key::kEsc}), "");
  // Eleven characters and the ~ make 12, which leaves one blank column before the next name.
  EXPECT_NE(row.find("a-very-long~"), std::string::npos);
  EXPECT_NE(bottom.find("a-very-long-table-name.kmr"), std::string::npos);
}

}  // namespace
