/*
 * Checks a buffered file that can only grow: one call creates a file that must not exist yet,
 * another opens an existing one, and text reaches the disk on flush, close or destruction. The
 * helper that removes empty files is tested with it. Every test works in its own temporary
 * directory, which is deleted afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/append_file.h"

namespace {

class AppendFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kaldimo-append-XXXXXX";
    // mkdtemp writes the final name into its argument, so that must be a writable array.
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    const std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
};

TEST_F(AppendFileTest, OpeningForAppendNeverCreates) {
  platform::AppendFile f;
  EXPECT_FALSE(f.OpenExisting(Path("missing")));
  EXPECT_FALSE(f.IsOpen());
  // Without an open file Write and Flush fail, yet Close succeeds because nothing can be lost.
  EXPECT_FALSE(f.Write("x"));
  EXPECT_FALSE(f.Flush());
  EXPECT_TRUE(f.Close());
  EXPECT_NE(::access(Path("missing").c_str(), F_OK), 0);
}

TEST_F(AppendFileTest, CreateNeverTruncatesAndAppendKeepsWhatIsThere) {
  platform::AppendFile f;
  ASSERT_TRUE(f.Create(Path("t")));
  EXPECT_TRUE(f.Write("one\r\n"));
  EXPECT_EQ(Read(Path("t")), "");  // buffered until flushed
  EXPECT_TRUE(f.Flush());
  EXPECT_EQ(Read(Path("t")), "one\r\n");
  EXPECT_TRUE(f.Close());
  // Create refuses an existing file, so extending one has to go through OpenExisting.
  EXPECT_FALSE(f.Create(Path("t")));
  ASSERT_TRUE(f.OpenExisting(Path("t")));
  f.Write("two\r\n");
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(Read(Path("t")), "one\r\ntwo\r\n");
}

TEST_F(AppendFileTest, TheDestructorFlushes) {
  {
    platform::AppendFile f;
    ASSERT_TRUE(f.Create(Path("t")));
    f.Write("kept");
  }
  EXPECT_EQ(Read(Path("t")), "kept");
}

TEST_F(AppendFileTest, OnlyRegularFilesAreWritten) {
  platform::AppendFile f;
  EXPECT_FALSE(f.OpenExisting(dir_));
  EXPECT_FALSE(f.Create(dir_));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(f.OpenExisting(Path("fifo")));  // and does not wait for a reader
  EXPECT_FALSE(f.Create(Path("no/such/dir")));
  EXPECT_FALSE(f.OpenExisting(""));
}

TEST_F(AppendFileTest, DevicesAreRefused) {
  platform::AppendFile f;
  EXPECT_FALSE(f.OpenExisting("/dev/null"));
}

// Only an empty regular file goes: never one with contents, a directory, or
// the target of a link (the link is no regular file itself).
TEST_F(AppendFileTest, RemoveEmptyFileRemovesOnlyAnEmptyRegularFile) {
  std::ofstream(Path("empty"));
  std::ofstream(Path("full")) << "x";
  ASSERT_EQ(::mkdir(Path("dir").c_str(), 0700), 0);
  std::ofstream(Path("target"));
  ASSERT_EQ(::symlink(Path("target").c_str(), Path("link").c_str()), 0);
  const struct {
    const char* name;
    bool removed;
  } cases[] = {{"empty", true}, {"full", false}, {"dir", false}, {"link", false}, {"missing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it to the target.
    const bool existed = ::lstat(Path(c.name).c_str(), &st) == 0;
    EXPECT_EQ(platform::RemoveEmptyFile(Path(c.name)), c.removed);
    EXPECT_EQ(::lstat(Path(c.name).c_str(), &st) == 0, existed && !c.removed);
  }
  EXPECT_EQ(Read(Path("target")), "");
  // Read also gives an empty string for a missing file, so stat must confirm that the target still
  // exists.
  struct stat st {};
  EXPECT_EQ(::stat(Path("target").c_str(), &st), 0);
}

}  // namespace
