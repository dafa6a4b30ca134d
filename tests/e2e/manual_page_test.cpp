// The manual page and --help must tell the same options, and the page must
// be clean roff. The page is read as roff source: "\-" is a minus there.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "headless_run.h"

namespace {

const std::string kPage = std::string(KALDIMO_SOURCE_DIR) + "/docs/kaldimo.1";

// What a shell command wrote on standard output, whatever its status.
std::string Output(const std::string& command) {
  std::string out;
  e2e::Shell(command, &out);
  return out;
}

std::string PageSource() { return e2e::ReadAll(kPage); }

// The options of the page's OPTIONS section: the first word of each
// paragraph tag (the line after .TP), with roff's minus signs undone.
std::set<std::string> PageOptions(const std::string& page) {
  const std::size_t from = page.find("\n.SH OPTIONS\n");
  const std::size_t to = page.find("\n.SH ", from + 1);
  std::istringstream lines(page.substr(from, to - from));
  std::set<std::string> options;
  bool tag = false;
  for (std::string line; std::getline(lines, line);) {
    if (tag) {
      std::smatch m;
      std::string plain = std::regex_replace(line, std::regex(R"(\\-)"), "-");
      if (std::regex_search(plain, m, std::regex(R"((--[a-z-]*))"))) options.insert(m[1]);
    }
    tag = line == ".TP";
  }
  return options;
}

std::set<std::string> HelpOptions() {
  const std::string help = Output(std::string("'") + KALDIMO_BINARY + "' --help");
  std::set<std::string> options;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, std::regex(R"(^  (--[a-z-]*))"))) options.insert(m[1]);
  }
  return options;
}

TEST(ManualPage, TellsTheOptionsOfHelpAndNoOthers) {
  const std::set<std::string> help = HelpOptions();
  ASSERT_GE(help.size(), 2u) << "no options read from --help";
  EXPECT_EQ(PageOptions(PageSource()), help);
}

TEST(ManualPage, TellsTheExitCodesAndTheEnvironmentTheProgramReads) {
  const std::string page = PageSource();
  for (const char* text : {"\n.SH EXIT STATUS\n", "\n.B 0\n", "\n.B 1\n", "\n.B 2\n", "\n.B TERM\n",
                           "\n.B NO_COLOR\n", "\n.B KALDIMO_PRN\n", "\n.B KALDIMO_CHARTS\n",
                           "\n.B XDG_STATE_HOME\n", "\n.B TMPDIR\n"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
}

TEST(ManualPage, RendersWithoutWarnings) {
  if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
  const std::string warnings = Output("groff -man -Tutf8 -ww -z '" + kPage + "' 2>&1");
  EXPECT_EQ(warnings, "");
  // Without escape sequences; bold and underline come as overstrikes.
  std::string text = Output("groff -man -Tutf8 -P-c '" + kPage + "' 2>/dev/null");
  text = std::regex_replace(text, std::regex(".\b"), "");
  EXPECT_NE(text.find("EXIT STATUS"), std::string::npos);
}

}  // namespace
