// Help at the shell level: the start-up messages for each way opening the
// help file can fail, and the message for a topic that is not there.
#include "ui/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/headless_console.h"
#include "platform/heap.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "sheet/sheet.h"
#include "support/test_name.h"
#include "toolkit/help_file.h"
#include "toolkit/help_viewer.h"
#include "ui/ui.h"
#include "ui/ui_fixture.h"

namespace ui {

using platform::MessageUtf8;
using platform::Msg;
namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using platform::ToUtf8;

using toolkit::HelpFileResult;

struct MessageCase {
  HelpFileResult result;
  const char* message;
};

class OpenMessages : public ::testing::TestWithParam<MessageCase> {};

// The function takes the base name without its extension, and its text goes through ToUtf8 before
// it is compared with the UTF-8 literals here.
TEST_P(OpenMessages, OneMessagePerResultCode) {
  EXPECT_EQ(ToUtf8(HelpOpenMessage(GetParam().result, "KALDIMO")), GetParam().message);
}

// Access denied, read error and the bare number 3 all expect the same general text; the other
// results have a message of their own.
INSTANTIATE_TEST_SUITE_P(
    Help, OpenMessages,
    ::testing::Values(
        MessageCase{HelpFileResult::kNotFound, "Файл KALDIMO.HLP не найден"},
        MessageCase{HelpFileResult::kTruncated, "Нет конца файла KALDIMO.HLP"},
        MessageCase{HelpFileResult::kBadFormat, "Файл KALDIMO.HLP имеет не верный формат"},
        MessageCase{HelpFileResult::kNoMemory, MessageUtf8(Msg::kHelpNoMemory)},
        MessageCase{HelpFileResult::kAccessDenied, MessageUtf8(Msg::kHelpInitFailed)},
        MessageCase{HelpFileResult::kReadError, MessageUtf8(Msg::kHelpInitFailed)},
        MessageCase{static_cast<HelpFileResult>(3), MessageUtf8(Msg::kHelpInitFailed)}));

// Gives each test its own help directory and a scripted console. The references are bound to parts
// of rig_, so rig_ must stay declared before them: members are initialised in the order of
// declaration.
class HelpShell : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes running side by side out of each
    // other's directory.
    dir_ = fs::path(::testing::TempDir()) /
           ("help_shell_" + std::to_string(::getpid()) + "_" +
            kaldimo_test::TestNameForPath());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The hook runs at a key read, while a message is still up; after the call returns, the row
    // may hold something else.
    console_.onRead = [this](int) { row3_.push_back(ToUtf8(screen_.RowText(3))); };
  }
  void TearDown() override {
    std::error_code ec;
    // With the error code argument, a failed removal is ignored instead of throwing out of the
    // clean-up.
    fs::remove_all(dir_, ec);
  }
  void WriteHelp(const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Init opens it. Binary mode keeps the line ends as given.
    std::ofstream(dir_ / "KALDIMO.HLP", std::ios::binary) << text;
  }
  HelpFileResult Init() { return InitHelpFrom(ui_, "KALDIMO", {dir_.string()}); }

  fs::path dir_;
  kaldimo_test::UiRig rig_;
  platform::TextScreen& screen_ = rig_.screen;
  platform::HeadlessConsole& console_ = rig_.console;
  Ui& ui_ = rig_.ui;
  std::vector<std::string> row3_;  // row 3 at each key read
};

struct FailureCase {
  const char* name;
  std::string text;  // empty: no file at all
  HelpFileResult result;
  const char* message;
};

// HelpShell already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class InitFailures : public HelpShell, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(InitFailures, ShowsTheMessageOnceAndGoesOn) {
  const FailureCase& c = GetParam();
  if (!c.text.empty()) WriteHelp(c.text);
  // Grows the short file to one byte over the limit, so the case needs no huge literal. It has to
  // follow WriteHelp, because resize_file needs an existing file.
  if (c.result == HelpFileResult::kNoMemory)
    fs::resize_file(dir_ / "KALDIMO.HLP", toolkit::kHelpMaxBytes + 1);
  console_.Push(' ');
  EXPECT_EQ(Init(), c.result);
  EXPECT_EQ(ui_.helpFile, nullptr);
  ASSERT_EQ(row3_.size(), 1u);  // one key read: the error window's
  // rfind from position 0 compared with 0 is a prefix test, so whatever fills the rest of the row
  // does not matter.
  EXPECT_EQ(row3_[0].rfind(std::string(c.message) + "  Нажмите любую клавишу.", 0), 0u) << row3_[0];
  EXPECT_EQ(console_.Bells(), 1);
}

// The truncated text has a valid first line and a topic but no @end, while the foreign one already
// differs in its first line. The names become part of the test names, so they must be unique and
// free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Help, InitFailures,
    ::testing::Values(FailureCase{"Missing", "", HelpFileResult::kNotFound,
                                  "Файл KALDIMO.HLP не найден"},
                      FailureCase{"Truncated", "KALDIMO HELP 1\n@topic 1 A\ntext\n",
                                  HelpFileResult::kTruncated, "Нет конца файла KALDIMO.HLP"},
                      FailureCase{"Foreign", "MZ this is no help\n", HelpFileResult::kBadFormat,
                                  "Файл KALDIMO.HLP имеет не верный формат"},
                      FailureCase{"Huge", "KALDIMO HELP 1\n", HelpFileResult::kNoMemory,
                                  MessageUtf8(Msg::kHelpNoMemory)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(HelpShell, WithoutAHelpFileEveryTopicIsMissing) {
  // The first key answers the message from Init about the file not found, the second the one about
  // the topic, which is why row3_[1] is checked below.
  console_.Push({' ', ' '});
  Init();
  ShowHelpTopic(ui_, 2);
  ASSERT_EQ(row3_.size(), 2u);
  // The number is right-aligned: 2 after six blanks here and 12345 after two in the next test both
  // end seven columns after the word.
  EXPECT_EQ(row3_[1].rfind("Отсутствует тема Help номер      2  Нажмите любую клавишу.", 0), 0u)
      << row3_[1];
}

TEST_F(HelpShell, OpenedFileShowsTopicsAndAnswersMissingOnes) {
  WriteHelp("KALDIMO HELP 1\n@topic 41 Copy / No_Ask\nCopy text\n@end\n");
  ASSERT_EQ(Init(), toolkit::HelpFileResult::kOk);
  ASSERT_NE(ui_.helpFile, nullptr);
  EXPECT_EQ(console_.Bells(), 0);

  const platform::TextScreen before = screen_;
  std::string shown;
  // Replaces the fixture's hook, so row3_ no longer grows. Row 8, column 10 is where the window's
  // text begins, and nine cells hold exactly "Copy text".
  console_.onRead = [&](int) { shown = ToUtf8(screen_.Text(8, 10, 9)); };
  console_.Push(platform::key::kEsc);
  ShowHelpTopic(ui_, 41);
  EXPECT_EQ(shown, "Copy text");
  EXPECT_TRUE(screen_ == before);
  EXPECT_EQ(console_.Bells(), 0);

  console_.onRead = [&](int) { shown = ToUtf8(screen_.RowText(3)); };
  console_.Push(' ');
  ShowHelpTopic(ui_, 12345);
  EXPECT_EQ(shown.rfind("Отсутствует тема Help номер  12345", 0), 0u) << shown;
  // The count runs over the whole test: it was still 0 after topic 41, so this one bell belongs to
  // the missing topic.
  EXPECT_EQ(console_.Bells(), 1);
}

TEST_F(HelpShell, HelpWindowUsesTheShellsColours) {
  WriteHelp("KALDIMO HELP 1\n@topic 2 Sheet\nText\n@end\n");
  ASSERT_EQ(Init(), toolkit::HelpFileResult::kOk);
  platform::TextScreen seen;
  // The screen is copied while the window is up, since the window is gone again when ShowHelpTopic
  // returns. Cell (7, 8) is the frame's top left corner and (8, 10) the first cell of text.
  console_.onRead = [&](int) { seen = screen_; };
  console_.Push(platform::key::kEsc);
  ShowHelpTopic(ui_, 2);
  EXPECT_EQ(seen.At(7, 8).attr, ui_.colours.help[toolkit::kHelpFrame]);
  EXPECT_EQ(seen.At(8, 10).attr, ui_.colours.help[toolkit::kHelpText]);
}

}  // namespace
}  // namespace ui
