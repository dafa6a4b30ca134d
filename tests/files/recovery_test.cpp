// The recovery file of a lost terminal: its name, its contents, that it
// never replaces a file, and that its notice is told once.
#include "files/recovery.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/table_file.h"
#include "platform/cp866.h"
#include "platform/heap.h"
#include "platform/variant.h"
#include "sheet/sheet.h"

namespace {

// 2026-12-24 17:05:09 local time.
long long When() {
  tm t{};
  t.tm_year = 2026 - 1900;
  // tm_mon counts from 0, so 11 is December.
  t.tm_mon = 11;
  t.tm_mday = 24;
  t.tm_hour = 17;
  t.tm_min = 5;
  t.tm_sec = 9;
  // A negative value lets mktime work out whether daylight saving time applies, so the hour stays
  // 17 in any time zone.
  t.tm_isdst = -1;
  return static_cast<long long>(mktime(&t));
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecoveryTest : public ::testing::Test {
 protected:
  RecoveryTest() : sheet(heap) {
    char pattern[] = "/tmp/kaldimo-recovery-XXXXXX";
    root = mkdtemp(pattern);
    dir = root + "/state/kaldimo/";  // made by the writer
    tableDir = root + "/tables/";
    tempDir = root + "/tmp/";
    std::filesystem::create_directory(tableDir);
    std::filesystem::create_directory(tempDir);
  }
  // The hang-up's writing with the three places, and the next start's look.
  std::string Write(std::string_view tableName, bool withTableDir = false) {
    return files::WriteRecoveryFile(sheet, tableName, {dir, withTableDir ? tableDir : "", tempDir}, When())
        .path;
  }
  std::vector<std::string> Take() const { return files::TakeRecoveryNotices(dir, tempDir); }
  // A file where the state directory's parent should be: it cannot be made.
  void BlockStateDirectory() { std::ofstream(root + "/state") << "in the way"; }
  void UnblockStateDirectory() { std::filesystem::remove(root + "/state"); }
  ~RecoveryTest() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void Modified() {
    ASSERT_TRUE(sheet::CreateNumberCell(sheet, 2, 3, 42));
    ASSERT_TRUE(sheet::CreateTextCell(sheet, 1, 1, platform::FromUtf8("План")));
    sheet.modified = true;
  }

  platform::Heap heap{platform::Heap::kDefaultBudget};
  sheet::Sheet sheet;
  std::string root;
  std::string dir;
  std::string tableDir;
  std::string tempDir;
};

TEST(RecoveryFileName, TimeAndTheTablesNameWithoutItsExtension) {
  // Only the last extension goes, so a.tar.gz gives a.tar. Leading time stamps of earlier recovery
  // files are removed, even several in a row, so names do not grow with each recovery. Spaces,
  // tabs and shell characters become one underscore each, while letters, Cyrillic ones too, dots
  // and hyphens stay. If nothing is left, the name is NONAME.
  const struct {
    const char* table;  // UTF-8
    const char* name;
  } cases[] = {
      {"", "20261224-170509-NONAME.KMR"},
      {"/home/u/plan.kmr", "20261224-170509-plan.KMR"},
      {"/home/u/план 2.KMR", "20261224-170509-план_2.KMR"},
      {"/home/u/a.tar.gz", "20261224-170509-a.tar.KMR"},
      {"/home/u/noext", "20261224-170509-noext.KMR"},
      {"/home/u/*.KMR", "20261224-170509-_.KMR"},
      {"/home/u/..", "20261224-170509-NONAME.KMR"},
      {"/s/kaldimo/20261223-090000-plan.KMR", "20261224-170509-plan.KMR"},
      {"/s/20261223-090000-20261222-080000-NONAME.KMR", "20261224-170509-NONAME.KMR"},
      {"/s/20261223-090000-.KMR", "20261224-170509-NONAME.KMR"},
      {"/x/$(rm -rf)\t;.kmr", "20261224-170509-__rm_-rf___.KMR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // The table name goes in as CP866, but the result is compared as UTF-8.
    EXPECT_EQ(files::RecoveryFileName(platform::FromUtf8(c.table), When()), c.name);
  }
}

TEST_F(RecoveryTest, WritesTheTableToANewFileAndRecordsItOnce) {
  Modified();
  const std::string path = Write(platform::FromUtf8("/u/plan.kmr"));
  EXPECT_EQ(path, dir + "20261224-170509-plan.KMR");
  EXPECT_EQ(Slurp(path), codecs::WriteTable(sheet));
  EXPECT_EQ(std::filesystem::status(root + "/state/kaldimo").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  const std::vector<std::string> notices = Take();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], path);
  EXPECT_TRUE(Take().empty());                 // told once
  EXPECT_TRUE(std::filesystem::exists(path));  // the table itself stays
}

TEST_F(RecoveryTest, NeverReplacesAFileThatIsThere) {
  Modified();
  std::filesystem::create_directories(dir);
  const std::string taken = dir + "20261224-170509-plan.KMR";
  { std::ofstream(taken) << "the user's own"; }
  // There for an hour: older than anything the next start has to tell.
  std::filesystem::last_write_time(taken, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const std::string first = Write("plan.kmr");
  const std::string second = Write("plan.kmr");
  EXPECT_EQ(Slurp(taken), "the user's own");
  EXPECT_EQ(first, dir + "20261224-170509-plan-2.KMR");
  EXPECT_EQ(second, dir + "20261224-170509-plan-3.KMR");
  const std::vector<std::string> notices = Take();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], first);
  EXPECT_EQ(notices[1], second);
}

TEST_F(RecoveryTest, NothingIsWrittenWhenNothingChanged) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 1));
  sheet.modified = false;
  const files::RecoveryOutcome kept = files::WriteRecoveryFile(sheet, "plan.kmr", {dir, tableDir, tempDir}, When());
  EXPECT_FALSE(kept.attempted);
  EXPECT_EQ(kept.path, "");
  EXPECT_FALSE(std::filesystem::exists(dir));
  EXPECT_TRUE(std::filesystem::is_empty(tempDir));
  EXPECT_TRUE(Take().empty());
}

// When the state directory cannot take the file, the table's own directory
// is next, then the temporary directory (its names carry the program's), and
// a file of either that is already there is never replaced.
TEST_F(RecoveryTest, AStateDirectoryThatCannotTakeItFallsBackToTheTableThenTheTemporaryDirectory) {
  const std::string temp = std::string(platform::Variant::kProgramName) + "-20261224-170509-plan.KMR";
  const struct {
    const char* what;
    bool stateBlocked;
    bool tableDir;
    bool tempThere;
    bool takenInTemp;
    std::string where;  // "" for nowhere
    bool inStateDir;
  } cases[] = {
      {"the state directory", false, true, true, false, "state", true},
      {"the table's directory", true, true, true, false, "table", false},
      {"a table without a directory", true, false, true, false, "temp", false},
      {"no temporary directory either", true, false, false, false, "", false},
      {"a name taken in the temporary directory", true, false, true, true, "temp-2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root + "/state");
    std::filesystem::remove_all(tempDir);
    std::filesystem::remove_all(tableDir);
    std::filesystem::create_directory(tableDir);
    if (c.tempThere) std::filesystem::create_directory(tempDir);
    if (c.takenInTemp) std::ofstream(tempDir + temp) << "somebody's";
    if (c.stateBlocked) BlockStateDirectory();
    Modified();
    const files::RecoveryOutcome kept =
        files::WriteRecoveryFile(sheet, "plan.kmr", {dir, c.tableDir ? tableDir : "", tempDir}, When());
    EXPECT_TRUE(kept.attempted);
    EXPECT_EQ(kept.inStateDir, c.inStateDir);
    const std::map<std::string, std::string> places = {
        {"state", dir + "20261224-170509-plan.KMR"},
        {"table", tableDir + "20261224-170509-plan.KMR"},
        {"temp", tempDir + temp},
        {"temp-2", tempDir + temp.substr(0, temp.size() - 4) + "-2.KMR"},
        {"", ""}};
    EXPECT_EQ(kept.path, places.at(c.where));
    if (!kept.path.empty()) {
      EXPECT_EQ(Slurp(kept.path), codecs::WriteTable(sheet));
    }
    if (c.takenInTemp) {
      EXPECT_EQ(Slurp(tempDir + temp), "somebody's");
    }
    for (int col = 1; col <= sheet::kCols; ++col)
      for (int row = 1; row <= sheet::kRows; ++row) sheet::FreeCell(sheet, col, row);
  }
}

// The list of notices could not be written (here its name is taken by a
// directory, as a full disk would refuse it): the next start finds the
// file all the same, and tells of it once.
TEST_F(RecoveryTest, AFileIsToldOnceEvenWhenTheListCouldNotBeWritten) {
  Modified();
  std::filesystem::create_directories(dir + "pending");
  const std::string path = Write("plan.kmr");
  ASSERT_EQ(path, dir + "20261224-170509-plan.KMR");
  EXPECT_EQ(Take(), std::vector<std::string>{path});
  EXPECT_TRUE(Take().empty());
}

// The state directory had no room, so the file went to the temporary
// directory and no list was written: once there is room again, the next
// start tells of it, once.
TEST_F(RecoveryTest, AFileInTheTemporaryDirectoryIsToldByTheNextStart) {
  Modified();
  BlockStateDirectory();
  const std::string path = Write("plan.kmr");
  ASSERT_EQ(path.rfind(tempDir, 0), 0u) << path;
  UnblockStateDirectory();
  EXPECT_EQ(Take(), std::vector<std::string>{path});
  EXPECT_TRUE(Take().empty());
}

// What the start tells of, besides the list: only files named as recovery
// files, of this user's, changed since the last start; the state
// directory's files from before the first start that looked are not told
// again.
TEST_F(RecoveryTest, OnlyRecoveryFilesChangedSinceTheLastStartAreTold) {
  Modified();
  std::filesystem::create_directories(dir);
  const std::string old = dir + "20261220-100000-old.KMR";
  std::ofstream(old) << "told long ago";
  EXPECT_TRUE(Take().empty());  // the first look: the mark is set, nothing older is told
  std::ofstream(dir + "notes.KMR") << "not a recovery file";
  std::ofstream(tempDir + "20261224-170509-plan.KMR") << "without the program's name";
  std::filesystem::create_directories(dir + "pending");  // the list cannot be written
  const std::string path = Write("plan.kmr");
  EXPECT_EQ(Take(), std::vector<std::string>{path});
  EXPECT_TRUE(Take().empty());
}

// The table went to its own directory and no list could be written (the
// state directory could not be made): a link in the temporary directory
// leads the next start to the file, which is told by its own path, once.
// The temporary directory itself, or one below it, as the table's
// directory is no place the start looks either: it looks there for the
// program's own names only, and not into directories.
enum class TableDirPlace { kElsewhere, kTheTemporaryDirectory, kBelowTheTemporaryDirectory };

class RecoveryLinkTest : public RecoveryTest, public ::testing::WithParamInterface<TableDirPlace> {};

TEST_P(RecoveryLinkTest, AFileInTheTablesDirectoryIsToldThroughALinkWhenNoListWasWritten) {
  if (GetParam() == TableDirPlace::kTheTemporaryDirectory) tableDir = tempDir;
  if (GetParam() == TableDirPlace::kBelowTheTemporaryDirectory) {
    tableDir = tempDir + "tables/";
    std::filesystem::create_directory(tableDir);
  }
  Modified();
  BlockStateDirectory();
  const std::string path = Write(platform::FromUtf8(tableDir + "plan.kmr"), true);
  ASSERT_EQ(path, tableDir + "20261224-170509-plan.KMR");
  const std::string link = tempDir + platform::Variant::kProgramName + "-20261224-170509-plan.KMR";
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  UnblockStateDirectory();
  EXPECT_EQ(Take(), std::vector<std::string>{std::filesystem::canonical(path).string()});
  EXPECT_TRUE(Take().empty());
}

INSTANTIATE_TEST_SUITE_P(TableDirectories, RecoveryLinkTest,
                         ::testing::Values(TableDirPlace::kElsewhere, TableDirPlace::kTheTemporaryDirectory,
                                           TableDirPlace::kBelowTheTemporaryDirectory),
                         [](const ::testing::TestParamInfo<TableDirPlace>& p) -> std::string {
                           switch (p.param) {
                             case TableDirPlace::kElsewhere: return "Elsewhere";
                             case TableDirPlace::kTheTemporaryDirectory: return "TheTemporaryDirectory";
                             case TableDirPlace::kBelowTheTemporaryDirectory: break;
                           }
                           return "BelowTheTemporaryDirectory";
                         });

// With the list written, no link is left: the list tells of the file.
TEST_F(RecoveryTest, AListedFileInTheTablesDirectoryLeavesNoLink) {
  Modified();
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(dir + "20261224-170509-plan.KMR");  // the name is taken
  for (int n = 2; n <= 100; ++n)
    std::filesystem::create_directories(dir + "20261224-170509-plan-" + std::to_string(n) + ".KMR");
  const std::string path = Write("plan.kmr", true);
  ASSERT_EQ(path, tableDir + "20261224-170509-plan.KMR");
  EXPECT_TRUE(std::filesystem::is_empty(tempDir));
  EXPECT_EQ(Take(), std::vector<std::string>{path});
}

// A table named without a directory belongs to the current one, named
// whole, as the next start may run elsewhere.
TEST(TableDirectory, IsAbsolute) {
  const std::string here = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(files::TableDirectory(""), "");
  EXPECT_EQ(files::TableDirectory("plan.kmr"), here);
  EXPECT_EQ(files::TableDirectory("sub/plan.kmr"), here + "sub/");
  EXPECT_EQ(files::TableDirectory("/d/plan.kmr"), "/d/");
}

TEST(RecoveryDirectory, StateHomeThenHome) {
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied because setenv and unsetenv may invalidate the pointers from getenv.
  // Later the pointers are only tested for null.
  const std::string state = savedState ? savedState : "";
  const std::string home = savedHome ? savedHome : "";
  setenv("XDG_STATE_HOME", "/s", 1);
  setenv("HOME", "/h", 1);
  // The program's own directory: kaldimo, or kaldimo6 for the 6-byte build.
  const std::string own = platform::Variant::kRealSize == 10 ? "kaldimo/" : "kaldimo6/";
  EXPECT_EQ(files::RecoveryDirectory(), "/s/" + own);
  setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(files::RecoveryDirectory(), "/h/.local/state/" + own);
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(files::RecoveryDirectory(), "/h/.local/state/" + own);
  unsetenv("HOME");
  // With neither variable there is no place to write, and the result is an empty string, not a
  // relative path.
  EXPECT_EQ(files::RecoveryDirectory(), "");
  // Both variables are unset by now, so one that was not set at the start needs no action. The
  // restoring keeps later tests in this process from seeing the changed environment.
  if (savedState) setenv("XDG_STATE_HOME", state.c_str(), 1);
  if (savedHome) setenv("HOME", home.c_str(), 1);
}

// The notice's path: "~" for the home directory, then the directories
// nearest the root left out until it fits, the file name always whole.
TEST(NoticePath, HomeAsTildeAndTheFileNameKeptWhole) {
  const std::string file = "20261224-170509-" + std::string(28, 'n') + "-100.KMR";  // the longest
  const struct {
    const char* what;
    std::string path;
    std::string home;
    std::string shown;
  } cases[] = {
      {"under home", "/home/u/.local/state/kaldimo/20261224-170509-plan.KMR", "/home/u",
       "~/.local/state/kaldimo/20261224-170509-plan.KMR"},
      {"home with a slash", "/home/u/s/a.KMR", "/home/u/", "~/s/a.KMR"},
      {"a name that only begins like home", "/home/uv/a.KMR", "/home/u", "/home/uv/a.KMR"},
      {"home is the root", "/s/a.KMR", "/", "/s/a.KMR"},
      {"no home", "/s/a.KMR", "", "/s/a.KMR"},
      {"deep", "/tmp/kaldimo-state-abcdef/aaaaaaaaaa/bbbbbbbbbb/kaldimo/20261224-170509-plan.KMR", "",
       ".../bbbbbbbbbb/kaldimo/20261224-170509-plan.KMR"},
      {"deep under home", "/home/u/" + std::string(40, 'd') + "/kaldimo/20261224-170509-plan.KMR", "/home/u",
       ".../kaldimo/20261224-170509-plan.KMR"},
      {"the longest name", "/home/u/.local/state/kaldimo/" + file, "/home/u", ".../" + file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = files::NoticePath(c.path, c.home, 56);
    EXPECT_EQ(shown, c.shown);
    EXPECT_LE(shown.size(), 56u);
  }
}

// The longest table name still gives a file name the notice shows whole.
TEST(RecoveryFileName, FitsTheNotice) {
  const std::string name = files::RecoveryFileName(std::string(200, 'x') + ".KMR", When());
  EXPECT_EQ(name, "20261224-170509-" + std::string(28, 'x') + ".KMR");
  EXPECT_LE(name.size() + 4 + 4, 56u);  // "-100" of a taken name, and ".../"
}

}  // namespace
