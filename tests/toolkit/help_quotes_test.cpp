// What the help files quote in double quotes is what the program shows: a
// text of the message table, a part of one, or texts shown one after the
// other with numbers between them. A message changed in the table, or
// mistyped in the help, shows up here.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace toolkit {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs of blanks as one space, none at the ends: the help wraps and
// re-spaces what it quotes.
std::string Normal(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The quoted texts of each topic; comment lines are not part of the help.
std::vector<std::string> Quotes(const std::string& file) {
  std::vector<std::string> out;
  std::istringstream lines(file);
  std::string line, topic;
  const auto take = [&] {
    for (std::size_t open = topic.find('"'); open != std::string::npos;) {
      const std::size_t close = topic.find('"', open + 1);
      if (close == std::string::npos) break;
      out.push_back(Normal(topic.substr(open + 1, close - open - 1)));
      open = topic.find('"', close + 1);
    }
    topic.clear();
  };
  while (std::getline(lines, line)) {
    if (line.rfind('#', 0) == 0) continue;
    if (line.rfind("@topic", 0) == 0) take();
    topic += line + "\n";
  }
  take();
  return out;
}

std::vector<std::string> TableTexts() {
  std::vector<std::string> out;
  for (int i = 0; i < static_cast<int>(platform::Msg::kCount); ++i) {
    const std::string text = Normal(platform::MessageUtf8(static_cast<platform::Msg>(i)));
    if (!text.empty()) out.push_back(text);
  }
  return out;
}

// Whether `quote` from `at` on is table texts and numbers, one after the
// other (a space between them or none).
bool Composed(const std::string& quote, std::size_t at, const std::vector<std::string>& texts) {
  if (at == quote.size()) return true;
  if (quote[at] == ' ') ++at;
  std::size_t digits = at;
  while (digits < quote.size() && std::isdigit(static_cast<unsigned char>(quote[digits]))) ++digits;
  if (digits > at && Composed(quote, digits, texts)) return true;
  for (const std::string& t : texts)
    if (quote.compare(at, t.size(), t) == 0 && Composed(quote, at + t.size(), texts)) return true;
  return false;
}

bool Shown(std::string quote, const std::vector<std::string>& texts) {
  if (quote.rfind("...", 0) == 0) quote.erase(0, 3);  // the end of a text
  for (const std::string& t : texts)
    if (t.find(quote) != std::string::npos) return true;
  return Composed(quote, 0, texts);
}

class HelpQuotes : public ::testing::TestWithParam<const char*> {};

TEST_P(HelpQuotes, AreTextsTheProgramShows) {
  const std::string file = ReadFile(std::string(KALDIMO_SOURCE_DIR) + "/data/" + GetParam());
  ASSERT_FALSE(file.empty()) << GetParam();
  const std::vector<std::string> texts = TableTexts();
  const std::vector<std::string> quotes = Quotes(file);
  EXPECT_GT(quotes.size(), 0u);
  for (const std::string& q : quotes)
    EXPECT_TRUE(Shown(q, texts)) << GetParam() << ": \"" << q << "\"";
}

INSTANTIATE_TEST_SUITE_P(Shipped, HelpQuotes, ::testing::Values("KALDIMO.HLP", "KALDIMO6.HLP"),
                         [](const auto& p) {
                           std::string name = p.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace toolkit
