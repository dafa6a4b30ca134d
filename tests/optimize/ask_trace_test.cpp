/*
 * Drives the dialogue that decides whether and where a search writes its trace: queued keys answer
 * the questions, and the tests then look at the mode, the file name, the created flag and the
 * disk. Keys are queued before Ask runs, because the call reads them itself until the dialogue
 * ends. A console with no pending keys afterwards shows that no question was skipped. Each test
 * works in a scratch directory that also serves as the start directory from which names are
 * proposed.
 */
#include "optimize/ask_trace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "optimize_fixture.h"
#include "platform/messages.h"

namespace {

using platform::MessageUtf8;
using platform::Msg;

namespace key = platform::key;
using kaldimo_test::OptimizeRig;
using kaldimo_test::OptimizeTest;
using search::TraceMode;

// A start directory of its own for each test, removed afterwards.
class AskTraceTest : public OptimizeTest {
 protected:
  // The trailing slash matters: the tests and the proposed name join directory and file by plain
  // concatenation.
  AskTraceTest() {
    dir_ = "/tmp/kat" + std::to_string(::getpid()) + "/";
    ::mkdir(dir_.c_str(), 0700);
    files.startDirectory = dir_;
  }
  // rmdir removes only an empty directory, so a test that makes a file under another name, or a
  // subdirectory, has to delete it itself.
  ~AskTraceTest() override {
    for (const char* file : {"NONAME.TRS", "MODEL.TRS", "mine.trs"})
      std::remove((dir_ + file).c_str());
    ::rmdir(dir_.c_str());
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The results land in the fixture's members and stay there, so a second Ask in the same test
  // starts from what the first one left.
  bool Ask() { return optimize::AskTrace(ui, files, mode, name, created); }

  std::string dir_;
  files::FileState files;
  TraceMode mode = TraceMode::kSteps;
  std::string name;
  bool created = false;
};

TEST_F(AskTraceTest, NoTraceAsksNothingMore) {
  Keys({'n'});
  EXPECT_TRUE(Ask());
  EXPECT_EQ(mode, TraceMode::kNone);
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(AskTraceTest, EscAtEitherQuestionEndsTheCommand) {
  Keys({key::kEsc});
  EXPECT_FALSE(Ask());
  Keys({'Y', key::kEsc});
  EXPECT_FALSE(Ask());
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(AskTraceTest, StepsOrResultsThenTheProposedNameCreatesTheFile) {
  std::vector<std::string> prompts;
  // The hook runs at each key read and notes the prompt on row 2 at that moment; three keys
  // therefore give three prompts.
  console.onRead = [&](int) { prompts.push_back(screen.RowText(2)); };
  Keys({'Y', 'Y', key::kEnter});
  ASSERT_TRUE(Ask());
  EXPECT_EQ(mode, TraceMode::kSteps);
  EXPECT_EQ(name, dir_ + "NONAME.TRS");
  EXPECT_EQ(Contents(name), "");  // created empty
  EXPECT_TRUE(created);
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[0], Cp(Pad("Вам нужен вывод трассы счета в файл ? ", 80)));
  EXPECT_EQ(prompts[1], Cp(Pad("Вам нужен вывод трассы счета по шагам методов ? ", 80)));
  EXPECT_EQ(prompts[2], Cp(Pad(MessageUtf8(Msg::kEnterFileName), 80)));

  // The first Ask has created NONAME.TRS, so the same name now brings a fourth question, which the
  // last 'Y' answers. Extending leaves created false.
  Keys({'Y', 'N', key::kEnter, 'Y'});  // now it exists: extend it
  ASSERT_TRUE(Ask());
  EXPECT_EQ(mode, TraceMode::kResults);
  EXPECT_FALSE(created);
}

// Only the base name is taken from the table: its directory gives way to the start directory and
// .KMR to .TRS.
TEST_F(AskTraceTest, TheTablesNameIsProposed) {
  files.tableName = "/somewhere/else/MODEL.KMR";
  std::string line;
  CaptureRowAt(key::kEnter, 3, line);
  Keys({'Y', 'N', key::kEnter});
  ASSERT_TRUE(Ask());
  EXPECT_EQ(name, dir_ + "MODEL.TRS");
  EXPECT_EQ(line.substr(0, name.size()), name);
}

// Eighty backspaces are more than the proposed name has characters, so the line is empty when
// Enter comes.
TEST_F(AskTraceTest, AnEmptyNameFallsBackToTheProposedOne) {
  Keys({'Y', 'N'});
  for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
  Keys({key::kEnter});
  ASSERT_TRUE(Ask());
  EXPECT_EQ(name, dir_ + "NONAME.TRS");
  EXPECT_TRUE(std::ifstream(name).good());
}

TEST_F(AskTraceTest, EscAtTheNameEndsTheCommand) {
  Keys({'Y', 'N', key::kEsc});
  EXPECT_FALSE(Ask());
  EXPECT_FALSE(std::ifstream(dir_ + "NONAME.TRS").good());
}

class Extend : public AskTraceTest, public ::testing::WithParamInterface<int> {};

// Only Y extends an existing file; N and Esc end the command and leave the
// file as it was.
TEST_P(Extend, OnlyYesGoesOn) {
  const std::string path = dir_ + "mine.trs";
  std::ofstream(path, std::ios::binary) << "kept\r\n";
  std::string question;
  // With the parameter 'N' the same key is read twice, first at the steps question and then at
  // this one; the text expected below is that of the later read.
  CaptureRowAt(GetParam(), 2, question);
  Keys({'Y', 'N'});
  for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
  Type(path);
  Keys({key::kEnter, GetParam()});
  EXPECT_EQ(Ask(), GetParam() == 'y');
  EXPECT_EQ(question, Cp(Pad("Дописать информацию в конец существующего файла ? ", 80)));
  EXPECT_EQ(Contents(path), "kept\r\n");
}

INSTANTIATE_TEST_SUITE_P(Answers, Extend, ::testing::Values(int{'y'}, int{'N'}, key::kEsc));

// The parent directories do not exist, so the file cannot be created. F9 dismisses the message,
// and the command then ends without asking for another name.
TEST_F(AskTraceTest, AFileThatCannotBeMadeIsRefused) {
  Keys({'Y', 'N'});
  for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
  Type(dir_ + "no/such/dir.trs");
  Keys({key::kEnter, key::kF9});
  RecordMessages();
  EXPECT_FALSE(Ask());
  EXPECT_TRUE(Showed(MessageUtf8(Msg::kCannotOpenFile)));
  EXPECT_EQ(console.Pending(), 0u);
}

TEST_F(AskTraceTest, ADirectoryIsNoTraceFile) {
  Keys({'Y', 'N'});
  for (int i = 0; i < 80; ++i) Keys({key::kBackspace});
  Type(dir_);
  Keys({key::kEnter, key::kF9});
  RecordMessages();
  EXPECT_FALSE(Ask());
  EXPECT_TRUE(Showed(MessageUtf8(Msg::kCannotOpenFile)));
}

// The directory has 77 characters and NONAME.TRS 10, so the proposal of 87 exceeds the edit line
// and must still come back whole. A table's base name is cut to eight characters with its case
// kept: verylongname gives verylong.
TEST(ProposedTraceName, OffersTheWholeNameUnderADeepStartDirectory) {
  files::FileState files;
  files.startDirectory = "/" + std::string(75, 'd') + "/";
  EXPECT_EQ(optimize::ProposedTraceName(files), files.startDirectory + "NONAME.TRS");
  files.tableName = "/x/verylongname.kmr";
  EXPECT_EQ(optimize::ProposedTraceName(files), files.startDirectory + "verylong.TRS");
  files.startDirectory = "/short/";
  EXPECT_EQ(optimize::ProposedTraceName(files), "/short/verylong.TRS");
}

// A name longer than the 79 characters of the line is taken whole, never cut.
TEST_F(AskTraceTest, ANameLongerThanTheLineIsTakenWhole) {
  const std::string sub = dir_ + std::string(90, 's') + "/";
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  Keys({'Y', 'N'});
  // NONAME.TRS has 10 characters, so this count erases exactly the proposed name.
  for (std::size_t i = 0; i < dir_.size() + 10; ++i) Keys({key::kBackspace});
  Type(sub + "mine.trs");
  Keys({key::kEnter});
  EXPECT_TRUE(Ask());
  EXPECT_EQ(name, sub + "mine.trs");
  struct stat st {};
  EXPECT_EQ(::stat((sub + "mine.trs").c_str(), &st), 0);
  // The file has to go before its directory, and both before the destructor, which knows nothing
  // of either.
  std::remove((sub + "mine.trs").c_str());
  ::rmdir(sub.c_str());
}

}  // namespace
