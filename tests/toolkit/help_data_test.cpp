// The help files shipped with the programs open cleanly and have a topic for
// every number the programs ask for; kaldimo6's is what its script makes of
// kaldimo's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/help_file.h"

namespace toolkit {
namespace {

// The files are read from the source tree named by the build, not from an installed copy.
const std::string kData = std::string(KALDIMO_SOURCE_DIR) + "/data";

// A list kept by hand: a number the program newly asks for has to be added here to be checked.
std::vector<int> TopicsTheProgramAsksFor() {
  std::vector<int> topics = {1,  2,  3,  4,  5,  6,  11, 31, 32, 41, 42, 43,
                             44, 51, 52, 61, 62, 71, 72, 73, 81, 82, 83, 84};
  for (int t = 15; t <= 25; ++t) topics.push_back(t);
  for (int t = 33; t <= 38; ++t) topics.push_back(t);
  return topics;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ShippedHelpFile, OpensAndHoldsEveryTopic) {
  for (const char* name : {"KALDIMO.HLP", "KALDIMO6.HLP"}) {
    std::shared_ptr<HelpFile> file;
    // Only the data directory is searched, so a help file elsewhere on the machine cannot stand
    // in.
    ASSERT_EQ(OpenHelpFile(name, {kData}, file), HelpFileResult::kOk) << name;
    for (int topic : TopicsTheProgramAsksFor()) {
      const HelpTopic* t = file->Find(topic);
      ASSERT_NE(t, nullptr) << name << " topic " << topic;
      EXPECT_FALSE(t->title.empty()) << name << " topic " << topic;
      EXPECT_GE(t->lines.size(), 3u) << name << " topic " << topic;
    }
  }
}

TEST(ShippedHelpFile, TheSixByteHelpIsWhatItsScriptMakes) {
  // The quotes keep a source path with spaces in one piece when the shell splits the command.
  const std::string command =
      "sed -f '" + kData + "/kaldimo6-help.sed' '" + kData + "/KALDIMO.HLP'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string made;
  char buf[4096];
  for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, pipe)) > 0;) made.append(buf, got);
  // The exit status shows a missing sed or a script it rejects, which would otherwise look like
  // differing text.
  ASSERT_EQ(::pclose(pipe), 0) << command;
  const std::vector<std::string> want = Lines(made);
  const std::vector<std::string> have = Lines(ReadAll(kData + "/KALDIMO6.HLP"));
  // Comparing by lines first stops at the earliest difference and names it.
  for (std::size_t i = 0; i < std::min(want.size(), have.size()); ++i)
    ASSERT_EQ(have[i], want[i]) << "KALDIMO6.HLP line " << i + 1 << ": remake it with " << command;
  EXPECT_EQ(have.size(), want.size());
  // Splitting loses whether the last line ends in a newline; the whole text does not.
  EXPECT_EQ(ReadAll(kData + "/KALDIMO6.HLP"), made);
}

// A command whose line has changed in KALDIMO.HLP would silently leave
// kaldimo's number in kaldimo6's help.
TEST(ShippedHelpFile, EveryLineOfTheSixByteScriptFindsItsLine) {
  const std::vector<std::string> kaldimo = Lines(ReadAll(kData + "/KALDIMO.HLP"));
  const std::vector<std::string> six = Lines(ReadAll(kData + "/KALDIMO6.HLP"));
  int commands = 0;
  for (const std::string& line : Lines(ReadAll(kData + "/kaldimo6-help.sed"))) {
    if (line.rfind("s/^", 0) != 0) continue;
    ++commands;
    const std::size_t end = line.find("$/");
    ASSERT_NE(end, std::string::npos) << line;
    ASSERT_EQ(line.back(), '/') << line;
    // For "s/^ab$/cd/" end is 5: from is the 2 characters at 3, "ab", and to the 10 - 5 - 3 = 2
    // characters at 7, "cd".
    const std::string from = line.substr(3, end - 3);
    const std::string to = line.substr(end + 2, line.size() - end - 3);
    // Both sides are compared as literal text. The old line must occur exactly once in the source
    // and no longer in the result.
    EXPECT_EQ(std::count(kaldimo.begin(), kaldimo.end(), from), 1) << from;
    EXPECT_EQ(std::count(six.begin(), six.end(), from), 0) << from;
    EXPECT_EQ(std::count(six.begin(), six.end(), to), 1) << to;
  }
  // An empty or unreadable script would pass the loop without a single check.
  EXPECT_GT(commands, 0);
}

}  // namespace
}  // namespace toolkit
