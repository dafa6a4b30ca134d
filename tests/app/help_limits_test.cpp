// Each program opens its own help file, and its texts state that program's
// limits: the help of the 25-row build says 25 where kaldimo's says 24.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/variant.h"
#include "session_fixture.h"
#include "toolkit/help_file.h"

namespace {

namespace key = platform::key;

const std::string kRows = std::to_string(platform::Variant::kRows);

struct HelpCase {
  const char* name;
  std::vector<int> keys;  // from the menu bar to the help window's text
  std::string text;       // a line of the topic as this program must show it
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class HelpLimits : public kaldimo_test::SessionTest,
                   public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpLimits, TheTopicStatesThisProgramsNumbers) {
  const HelpCase& c = GetParam();
  std::string shown;  // the screen when the help window reads its first key
  console.onRead = [this, &shown](int k) {
    if (k != key::kEsc || !shown.empty()) return;
    for (int row = 1; row <= 25; ++row) shown += Row(row) + "\n";
  };
  Keys({'x', key::kSlash});
  for (int k : c.keys) Keys({k});
  Keys({key::kEsc, key::kEsc, key::kEsc});
  Run();
  EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
  EXPECT_EQ(shown.find(".HLP"), std::string::npos) << "no complaint about the file\n" << shown;
}

class HelpLimitsSession : public kaldimo_test::SessionTest {
 protected:
  HelpLimitsSession() {
    char pattern[] = "/tmp/kaldimo-help-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    std::ofstream(dir_ + "/HANDED.HLP")
        << "KALDIMO HELP 1\n@topic 1 Start\nHanded in\n@topic 2 Sheet\n"
           "Handed in\n@end\n";
  }
  ~HelpLimitsSession() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
};

INSTANTIATE_TEST_SUITE_P(
    Help, HelpLimits,
    ::testing::Values(HelpCase{"InsertRow",
                               {'I', key::kDown, key::kF1},
                               "Команда ничего не делает, если строка " + kRows +
                                   " занята или курсор"},
                      HelpCase{"CopyNoAsk",
                               {'C', key::kF1, key::kEnd},
                               "ушла за пределы таблицы (за L или " + kRows + ") или формула"},
                      HelpCase{"Goto",
                               {'G', key::kF1},
                               "Enter. Адрес - буква колонки A-L и номер строки 1-" + kRows + "."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace

namespace {

// A caller running many sessions reads the help once and hands it in: the
// session then looks for no file (none is where it would look).
TEST_F(HelpLimitsSession, AHelpFileHandedInIsUsedWithoutLookingForOne) {
  std::shared_ptr<toolkit::HelpFile> help;
  ASSERT_EQ(toolkit::OpenHelpFile("HANDED.HLP", {dir_}, help), toolkit::HelpFileResult::kOk);
  options.programDir = dir_ + "/nowhere/";
  options.help = help;
  std::string shown;
  console.onRead = [this, &shown](int k) {
    if (k == key::kEsc && shown.empty()) shown = Row(8);
  };
  Keys({'x', key::kF1, key::kEsc});
  Run();
  EXPECT_NE(shown.find("Handed in"), std::string::npos) << shown;
  EXPECT_EQ(console.Bells(), 0) << "no complaint about a missing file";
}

}  // namespace
