// The recovery file of a lost terminal: its name, its contents, that it
// never replaces a file, and that its notice is told once.
#include "files/recovery.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
  t.tm_mon = 11;
  t.tm_mday = 24;
  t.tm_hour = 17;
  t.tm_min = 5;
  t.tm_sec = 9;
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
  }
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
};

TEST(RecoveryFileName, TimeAndTheTablesNameWithoutItsExtension) {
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
    EXPECT_EQ(files::RecoveryFileName(platform::FromUtf8(c.table), When()), c.name);
  }
}

TEST_F(RecoveryTest, WritesTheTableToANewFileAndRecordsItOnce) {
  Modified();
  const std::string path = files::WriteRecoveryFile(sheet, platform::FromUtf8("/u/plan.kmr"), dir, When());
  EXPECT_EQ(path, dir + "20261224-170509-plan.KMR");
  EXPECT_EQ(Slurp(path), codecs::WriteTable(sheet));
  EXPECT_EQ(std::filesystem::status(root + "/state/kaldimo").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  const std::vector<std::string> notices = files::TakeRecoveryNotices(dir);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], path);
  EXPECT_TRUE(files::TakeRecoveryNotices(dir).empty());  // told once
  EXPECT_TRUE(std::filesystem::exists(path));            // the table itself stays
}

TEST_F(RecoveryTest, NeverReplacesAFileThatIsThere) {
  Modified();
  std::filesystem::create_directories(dir);
  const std::string taken = dir + "20261224-170509-plan.KMR";
  { std::ofstream(taken) << "the user's own"; }
  const std::string first = files::WriteRecoveryFile(sheet, "plan.kmr", dir, When());
  const std::string second = files::WriteRecoveryFile(sheet, "plan.kmr", dir, When());
  EXPECT_EQ(Slurp(taken), "the user's own");
  EXPECT_EQ(first, dir + "20261224-170509-plan-2.KMR");
  EXPECT_EQ(second, dir + "20261224-170509-plan-3.KMR");
  const std::vector<std::string> notices = files::TakeRecoveryNotices(dir);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], first);
  EXPECT_EQ(notices[1], second);
}

TEST_F(RecoveryTest, NothingIsWrittenWhenNothingChanged) {
  ASSERT_TRUE(sheet::CreateNumberCell(sheet, 1, 1, 1));
  sheet.modified = false;
  EXPECT_EQ(files::WriteRecoveryFile(sheet, "plan.kmr", dir, When()), "");
  EXPECT_FALSE(std::filesystem::exists(dir));
  EXPECT_TRUE(files::TakeRecoveryNotices(dir).empty());
}

TEST_F(RecoveryTest, AStateDirectoryThatCannotBeMadeWritesNothing) {
  Modified();
  { std::ofstream(root + "/state") << "a file where the directory should be"; }
  EXPECT_EQ(files::WriteRecoveryFile(sheet, "plan.kmr", dir, When()), "");
}

TEST(RecoveryDirectory, StateHomeThenHome) {
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const char* savedHome = std::getenv("HOME");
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
  EXPECT_EQ(files::RecoveryDirectory(), "");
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
