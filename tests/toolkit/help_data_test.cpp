// The help file shipped with the program opens cleanly and has a topic for
// every number the program asks for.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/help_file.h"

namespace toolkit {
namespace {

std::vector<int> TopicsTheProgramAsksFor() {
  std::vector<int> topics = {1, 2, 3, 4, 5, 6, 11, 31, 32, 41, 42, 43, 44, 51, 52,
                             61, 62, 71, 72, 73, 81, 82, 83, 84};
  for (int t = 15; t <= 25; ++t) topics.push_back(t);
  for (int t = 33; t <= 38; ++t) topics.push_back(t);
  return topics;
}

TEST(ShippedHelpFile, OpensAndHoldsEveryTopic) {
  std::shared_ptr<HelpFile> file;
  ASSERT_EQ(OpenHelpFile("KALDIMO.HLP", {std::string(KALDIMO_SOURCE_DIR) + "/data"}, file), kHelpOk);
  for (int topic : TopicsTheProgramAsksFor()) {
    const HelpTopic* t = file->Find(topic);
    ASSERT_NE(t, nullptr) << "topic " << topic;
    EXPECT_FALSE(t->title.empty()) << "topic " << topic;
    EXPECT_GE(t->lines.size(), 3u) << "topic " << topic;
  }
}

}  // namespace
}  // namespace toolkit
