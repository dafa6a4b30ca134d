/*
 * Checks the path helpers and the version text, mainly the rule that a directory string ends in a
 * slash so that a file name can be appended directly.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Paths, ProgramDirectoryIsAbsoluteAndEndsInSlash) {
  const std::string dir = platform::ProgramDirectory();
  // Stops the test here on an empty string, for which front and back are undefined.
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
}

TEST(Paths, DirectoriesEndInSlash) {
  EXPECT_EQ(platform::DataDirectory().back(), '/');
  EXPECT_EQ(platform::WithSlash("/a"), "/a/");
  EXPECT_EQ(platform::WithSlash("/a/"), "/a/");
  // An empty directory stays empty; a slash added to it would turn a relative name into one under
  // the root.
  EXPECT_EQ(platform::WithSlash(""), "");
}

// Every "/" up to the file name is kept: the part is joined to names as it is.
TEST(Paths, DirectoryPartKeepsItsLastSlash) {
  const struct {
    const char* path;
    const char* part;
  } cases[] = {{"", ""},
               {"plan.kmr", ""},
               {"/plan.kmr", "/"},
               {"sub/plan.kmr", "sub/"},
               {"a//plan.kmr", "a//"},
               {"/d/", "/d/"}};
  for (const auto& c : cases) EXPECT_EQ(platform::DirectoryPart(c.path), c.part) << c.path;
}

TEST(Paths, VersionNamesTheProgramAndItsReals) {
  const std::string text = platform::VersionText();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("KALDIMO 2.0 ", 0), 0u) << text;
#ifdef KALDIMO_REAL48
  EXPECT_NE(text.find(", 6-byte reals"), std::string::npos) << text;
  EXPECT_EQ(text.find("extended"), std::string::npos) << text;
#else
  EXPECT_NE(text.find(", 80-bit extended reals"), std::string::npos) << text;
#endif
}

}  // namespace
