#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

TEST(Paths, ProgramDirectoryIsAbsoluteAndEndsInSlash) {
  const std::string dir = platform::ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
}

TEST(Paths, DirectoriesEndInSlash) {
  EXPECT_EQ(platform::DataDirectory().back(), '/');
  EXPECT_EQ(platform::WithSlash("/a"), "/a/");
  EXPECT_EQ(platform::WithSlash("/a/"), "/a/");
  EXPECT_EQ(platform::WithSlash(""), "");
}

TEST(Paths, VersionNamesTheProgram) {
  EXPECT_EQ(platform::VersionText().rfind("KALDIMO 2.0 ", 0), 0u) << platform::VersionText();
}

}  // namespace
