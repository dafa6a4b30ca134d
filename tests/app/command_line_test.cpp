/*
 * Checks how ParseCommandLine turns an argument list, given without the program name, into an
 * action, options and an error text. Single tests cover accepted lines and their option values,
 * while a parameterised suite pairs argument lists with the expected action and a fragment of the
 * error. A last test holds the usage text to the option names.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using app::CommandLine;
using app::ParseCommandLine;
using Action = CommandLine::Action;

// Covers both ways of giving a value, as the next argument and after an equals sign.
TEST(CommandLine, EveryOptionLandsInTheOptions) {
  const CommandLine cl = ParseCommandLine(
      {"--mono", "--heap", "1234", "--keys", "s.txt", "--dump=d.txt", "--chart-dir", "charts", "T.KMR", "more"});
  // Stops here on a refused line and prints the parser's error, as the option checks below would
  // only add noise.
  ASSERT_EQ(cl.action, Action::kRun) << cl.error;
  EXPECT_TRUE(cl.options.mono);
  EXPECT_EQ(cl.options.heap, 1234u);
  EXPECT_EQ(cl.options.keysScript, "s.txt");
  EXPECT_EQ(cl.options.dumpFile, "d.txt");
  EXPECT_EQ(cl.options.chartDir, "charts");
  EXPECT_EQ(cl.options.table, "T.KMR");  // further arguments are ignored
}

TEST(CommandLine, DefaultsWithoutArguments) {
  const CommandLine cl = ParseCommandLine({});
  EXPECT_EQ(cl.action, Action::kRun);
  EXPECT_FALSE(cl.options.mono);
  EXPECT_EQ(cl.options.heap, platform::Heap::kDefaultBudget);
  EXPECT_TRUE(cl.options.table.empty());
  EXPECT_TRUE(cl.options.keysScript.empty());
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  // After the bare double dash even a known option name is taken as the table, so --heap neither
  // asks for a value nor fails.
  const CommandLine cl = ParseCommandLine({"--mono", "--", "--heap"});
  ASSERT_EQ(cl.action, Action::kRun) << cl.error;
  EXPECT_EQ(cl.options.table, "--heap");
  EXPECT_EQ(ParseCommandLine({"-"}).options.table, "-");  // a lone dash is a name
}

// One row of the suite. args must hold at least one argument, because the test prints the first
// one on failure.
struct ActionCase {
  std::vector<std::string> args;
  Action action;
  const char* errorPart;
};

class Actions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(Actions, Chosen) {
  const ActionCase& c = GetParam();
  const CommandLine cl = ParseCommandLine(c.args);
  EXPECT_EQ(cl.action, c.action) << c.args.front();
  // Looks for a fragment, so the wording around it may change without breaking the test.
  EXPECT_NE(cl.error.find(c.errorPart), std::string::npos) << cl.error;
}

// In the first row --help wins over the unknown option after it. The heap rows cover a negative
// number, a trailing letter, a number too long for 64 bits, the largest 64-bit value and
// 1000000000000, one more than the largest heap accepted below.
INSTANTIATE_TEST_SUITE_P(
    Cases, Actions,
    ::testing::Values(ActionCase{{"--help", "--bogus"}, Action::kHelp, ""},
                      ActionCase{{"--version"}, Action::kVersion, ""},
                      ActionCase{{"--bogus"}, Action::kError, "unknown option --bogus"},
                      ActionCase{{"-x"}, Action::kError, "unknown option -x"},
                      ActionCase{{"--keys"}, Action::kError, "needs a value"},
                      ActionCase{{"--dump="}, Action::kError, "needs a value"},
                      ActionCase{{"--mono=1"}, Action::kError, "takes no value"},
                      ActionCase{{"--heap", "-5"}, Action::kError, "--heap"},
                      ActionCase{{"--heap", "12k"}, Action::kError, "--heap"},
                      ActionCase{{"--heap", "99999999999999999999999"}, Action::kError, "--heap"},
                      ActionCase{{"--heap", "18446744073709551615"}, Action::kError, "--heap"},
                      ActionCase{{"--heap", "1000000000000"}, Action::kError, "--heap"}));

// The upper edge of the accepted range: twelve nines pass, while the suite above has the next
// number refused.
TEST(CommandLine, LargestHeapStillFitsTheMemoryFigure) {
  const CommandLine cl = ParseCommandLine({"--heap", "999999999999"});
  ASSERT_EQ(cl.action, Action::kRun) << cl.error;
  EXPECT_EQ(cl.options.heap, 999999999999u);
}

TEST(CommandLine, UsageNamesEveryOption) {
  const std::string usage = app::UsageText();
  for (const char* option : {"--help", "--version", "--mono", "--heap BYTES", "--keys SCRIPT", "--dump FILE",
                             "--chart-dir DIR", "--"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
