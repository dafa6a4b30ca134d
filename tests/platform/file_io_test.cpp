// Safe file replacement and reading: what is left on the disk after every
// kind of failure.
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using platform::ReadResult;
using platform::WriteResult;

// Gives each test a fresh directory, whose name in dir ends in a slash so that file names can be
// appended directly. Its being empty at the start is what lets Others detect leftovers.
class FileIoTest : public ::testing::Test {
 protected:
  FileIoTest() {
    char pattern[] = "/tmp/kaldimo-io-XXXXXX";
    dir = mkdtemp(pattern);
    dir += '/';
  }
  ~FileIoTest() override {
    // With an error code remove_all reports failure without throwing, which matters in a
    // destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Names in the directory other than `except`: leftover temporary files.
  int Others(const std::string& except) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename() != except;
    return n;
  }

  std::string dir;
};

TEST_F(FileIoTest, CreatesAndReplacesWholeFiles) {
  const std::string path = dir + "t.kmr";
  ASSERT_EQ(platform::ReplaceFile(path, "first, longer contents"), WriteResult::kOk);
  EXPECT_EQ(Slurp(path), "first, longer contents");
  // The length is passed because the contents hold a zero byte, at which a plain literal would
  // end. Being shorter than the first contents, they also show that no old tail remains.
  ASSERT_EQ(platform::ReplaceFile(path, std::string("a\0b", 3)), WriteResult::kOk);
  EXPECT_EQ(Slurp(path), std::string("a\0b", 3));
  EXPECT_EQ(Others("t.kmr"), 0);
}

TEST_F(FileIoTest, AReplacedFileKeepsItsPermissions) {
  const std::string path = dir + "t.kmr";
  Spit(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(platform::ReplaceFile(path, "new"), WriteResult::kOk);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask drops the file-type bits and keeps the permission bits. 0640 must come from the old
  // file, as the call is given no mode.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileIoTest, ADirectoryInTheWayIsLeftAlone) {
  const std::string path = dir + "t.kmr";
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  // The refusal must also leave no temporary file beside the directory.
  EXPECT_EQ(platform::ReplaceFile(path, "new"), WriteResult::kCannotCreate);
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(Others("t.kmr"), 0);
}

TEST_F(FileIoTest, AFileWithoutWritePermissionIsNotReplaced) {
  // Anyone may create and rename files in the directory, so only the file's
  // own permission stands in the way; the writable file beside it shows that.
  ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  const std::string locked = dir + "t.kmr", open = dir + "open.kmr";
  Spit(locked, "old");
  Spit(open, "old");
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  ASSERT_EQ(chmod(open.c_str(), 0666), 0);
  // The result tells which expectation broke: 1 means the locked file was not refused as expected,
  // 2 that the writable one could not be replaced. Root ignores permission bits, so the check has
  // to run as an ordinary user.
  const int status = kaldimo_test::RunUnprivileged([&] {
    if (platform::ReplaceFile(locked, "new") != WriteResult::kCannotCreate) return 1;
    return platform::ReplaceFile(open, "new") == WriteResult::kOk ? 0 : 2;
  });
  if (status == kaldimo_test::kCannotDropRoot) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Slurp(locked), "old");
  EXPECT_EQ(Slurp(open), "new");
  // Two files may remain here, so the entries are counted directly; a third would be a leftover
  // temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(FileIoTest, AMissingDirectoryCannotBeCreatedIn) {
  // A missing parent directory is an error and is not created on the way.
  EXPECT_EQ(platform::ReplaceFile(dir + "none/t.kmr", "new"), WriteResult::kCannotCreate);
  EXPECT_EQ(platform::ReplaceFile("", "new"), WriteResult::kCannotCreate);
}

TEST_F(FileIoTest, AFifoIsNeverReplacedNorOpenedForReading) {
  const std::string path = dir + "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  EXPECT_EQ(platform::ReplaceFile(path, "new"), WriteResult::kCannotCreate);
  EXPECT_TRUE(fs::is_fifo(path));
  platform::InputFile in;
  EXPECT_FALSE(in.Open(path));  // would block otherwise
  EXPECT_EQ(Others("pipe"), 0);
}

TEST_F(FileIoTest, SavingThroughALinkUpdatesTheFileItPointsTo) {
  Spit(dir + "real.kmr", "old");
  fs::create_symlink(dir + "real.kmr", dir + "link.kmr");
  ASSERT_EQ(platform::ReplaceFile(dir + "link.kmr", "new"), WriteResult::kOk);
  // Replacing the link's own name would have turned it into a regular file and left real.kmr old.
  EXPECT_TRUE(fs::is_symlink(dir + "link.kmr"));
  EXPECT_EQ(Slurp(dir + "real.kmr"), "new");
}

// A write that fails half-way (the file size limit makes write() fail with
// EFBIG even for root) must leave the old file exactly as it was.
TEST_F(FileIoTest, AWriteThatFailsHalfWayLeavesTheOldFile) {
  const std::string path = dir + "t.kmr";
  const std::string old(5000, 'o');
  Spit(path, old);
  // The size limit applies to a whole process, so it is set in a child and the test runner keeps
  // its own.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default SIGXFSZ would end the child; when it is ignored, write() returns an error
    // instead. The limit of 1000 bytes lets the 4000-byte contents fail part of the way through.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const WriteResult r = platform::ReplaceFile(path, std::string(4000, 'n'));
    // _exit reports the result without running the test framework's exit code a second time in the
    // child.
    _exit(r == WriteResult::kCannotWrite ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Slurp(path), old);
  EXPECT_EQ(Others("t.kmr"), 0);
}

TEST_F(FileIoTest, ADirectoryListsItsEntriesAndWhatTheyLeadTo) {
  Spit(dir + "file", "x");
  ASSERT_EQ(mkdir((dir + "sub").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((dir + "pipe").c_str(), 0644), 0);
  fs::create_symlink(dir + "sub", dir + "to-sub");
  fs::create_symlink(dir + "none", dir + "dangling");
  // The stale entry shows that ReadDirectory replaces the list and does not add to it.
  std::vector<platform::DirEntry> entries{{"stale", true, true}};
  ASSERT_TRUE(platform::ReadDirectory(dir, entries));
  // A directory gives its entries in no fixed order, so they are sorted before the comparison.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  // Each entry becomes a name with a mark: "/" for a directory, "?" for what is neither directory
  // nor regular file. A link is listed as what it leads to, so to-sub gets a slash, while the
  // dangling link is left out.
  std::vector<std::string> seen;
  for (const auto& e : entries)
    seen.push_back(e.name + (e.directory ? "/" : "") + (e.regular ? "" : (e.directory ? "" : "?")));
  EXPECT_EQ(seen, (std::vector<std::string>{"file", "pipe?", "sub/", "to-sub/"}));
  EXPECT_FALSE(platform::ReadDirectory(dir + "file/", entries));
  EXPECT_FALSE(platform::ReadDirectory(dir + "none/", entries));
  // After a failed read the list is empty, so entries from the earlier success cannot be mistaken
  // for new ones.
  EXPECT_TRUE(entries.empty());
}

TEST_F(FileIoTest, ExistenceMeansAFileThatIsNoDirectory) {
  Spit(dir + "f", "x");
  EXPECT_TRUE(platform::FileExists(dir + "f"));
  EXPECT_FALSE(platform::FileExists(dir));
  EXPECT_FALSE(platform::FileExists(dir + "missing"));
  EXPECT_FALSE(platform::FileExists(""));
  EXPECT_TRUE(platform::IsDirectory(dir));
  EXPECT_FALSE(platform::IsDirectory(dir + "f"));
}

TEST_F(FileIoTest, ReadsWholeFilesUpToALimit) {
  Spit(dir + "f", "0123456789");
  std::string got;
  EXPECT_EQ(platform::ReadWholeFile(dir + "f", 10, got), ReadResult::kOk);
  EXPECT_EQ(got, "0123456789");
  // The limit is inclusive: ten bytes fit a limit of 10 and are too many for 9.
  EXPECT_EQ(platform::ReadWholeFile(dir + "f", 9, got), ReadResult::kTooLarge);
  EXPECT_EQ(platform::ReadWholeFile(dir + "missing", 9, got), ReadResult::kCannotOpen);
  EXPECT_EQ(platform::ReadWholeFile(dir, 9, got), ReadResult::kCannotOpen);
}

TEST_F(FileIoTest, InputFileReadsToTheEndWithoutError) {
  Spit(dir + "f", "abc");
  platform::InputFile in;
  ASSERT_TRUE(in.Open(dir + "f"));
  std::uint8_t buf[8];
  EXPECT_EQ(in.Read(buf, 2), 2u);
  EXPECT_EQ(in.Read(buf, 8), 1u);
  // A short count, here 1 of 8, is no error. The end shows as a count of 0, and Failed tells it
  // apart from a read error.
  EXPECT_EQ(in.Read(buf, 8), 0u);
  EXPECT_FALSE(in.Failed());
  EXPECT_FALSE(in.Open(dir));
}

TEST(CurrentDirectory, EndsInASlash) {
  const std::string d = platform::CurrentDirectory();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), '/');
  EXPECT_EQ(d.front(), '/');
}

// The replacement in steps: nothing of the target changes before Commit,
// whatever ends the writing; Commit puts the whole new contents in place.
TEST_F(FileIoTest, AStagedFileReplacesTheTargetOnlyAtCommit) {
  const std::string path = dir + "r.txt";
  // In the failing case the child process calls Commit, and the parent then drops its object
  // without committing.
  const struct {
    const char* what;
    bool commit;
    bool failWrite;
    const char* left;
  } cases[] = {
      {"committed", true, false, "new, whole"},
      {"abandoned", false, false, "old"},
      {"a write that failed", true, true, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The target is reset for each case, because the committed one leaves new contents behind.
    Spit(path, "old");
    {
      platform::StagedFile f;
      ASSERT_EQ(f.Open(path), WriteResult::kOk);
      EXPECT_TRUE(f.Write("new, "));
      // The first part has been accepted by now, yet readers of the target still see the old
      // contents.
      EXPECT_EQ(Slurp(path), "old");
      if (c.failWrite) {
        // The next write meets a full disk: a file-size limit the file passes.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          signal(SIGXFSZ, SIG_IGN);
          // "new, " alone is five bytes, so with a limit of four the staged file cannot be
          // completed.
          struct rlimit limit {4, 4};
          setrlimit(RLIMIT_FSIZE, &limit);
          // Commit after a failed write must report the failure instead of installing part of the
          // contents. _exit also skips the destructor of the child's copy of f.
          _exit(!f.Write("whole") && f.Commit() == WriteResult::kCannotWrite ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      } else {
        EXPECT_TRUE(f.Write("whole"));
        if (c.commit) {
          EXPECT_EQ(f.Commit(), WriteResult::kOk);
        }
      }
    }
    EXPECT_EQ(Slurp(path), c.left);
    EXPECT_EQ(Others("r.txt"), 0);
  }
}

}  // namespace
