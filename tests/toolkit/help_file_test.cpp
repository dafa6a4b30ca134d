// The help file reader: result codes for good, short and foreign files,
// the text it hands to the window, and where it looks for the file.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "platform/paths.h"
#include "support/test_name.h"
#include "support/unprivileged.h"
#include "toolkit/help_file.h"

namespace toolkit {
namespace {

using platform::DataDirectory;
using platform::FromUtf8;

namespace fs = std::filesystem;

// Includes the line end, so a case can add its first line directly.
const std::string kSig = "KALDIMO HELP 1\n";

// One input and the answer expected; the name becomes part of the test's name and so must be
// unique and a valid identifier.
struct ParseCase {
  const char* name;
  std::string text;
  HelpFileResult code;
};

class ParseCodes : public ::testing::TestWithParam<ParseCase> {};

// Looks at the code alone; what a good file yields is checked by the tests that follow.
TEST_P(ParseCodes, AnswersTheResultCode) {
  HelpFile file;
  EXPECT_EQ(HelpFile::Parse(GetParam().text, file), GetParam().code);
}

// kTruncated is for text that ends before its @end with nothing wrong so far; anything misplaced
// is kBadFormat. So a topic header without a body is truncated at the end of the text but bad when
// @end or another topic follows. Topic numbers run from 1 to 65535 and a line may be 62 wide. A
// @see may name a later topic, so links can only be checked once all topics are read. TooLarge
// holds nothing but a comment after the signature and is refused for its size.
INSTANTIATE_TEST_SUITE_P(
    Help, ParseCodes,
    ::testing::Values(
        ParseCase{"Good", kSig + "@topic 1 Start\nText\n@end\n", HelpFileResult::kOk},
        ParseCase{"GoodCrLfAndBom",
                  "\xEF\xBB\xBF"
                  "KALDIMO HELP 1\r\n@topic 1 A\r\nx\r\n@end\r\n",
                  HelpFileResult::kOk},
        ParseCase{"CommentsAnywhere", kSig + "# c\n@topic 1 A\n# c\nx\n@end\n# after\n\n",
                  HelpFileResult::kOk},
        ParseCase{"Empty", "", HelpFileResult::kTruncated},
        ParseCase{"CutInsideSignature", "KALDIMO HE", HelpFileResult::kTruncated},
        ParseCase{"OnlySignature", kSig, HelpFileResult::kTruncated},
        ParseCase{"NoEndMark", kSig + "@topic 1 A\nText\n", HelpFileResult::kTruncated},
        ParseCase{"HeaderWithoutBodyAtEnd", kSig + "@topic 1 A\n", HelpFileResult::kTruncated},
        ParseCase{"HeaderWithoutBodyThenEnd", kSig + "@topic 1 A\n\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"HeaderWithoutBodyThenTopic", kSig + "@topic 1 A\n@topic 2 B\nx\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"WrongSignature", "KALDIMO HELP 2\n@topic 1 A\nx\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"ForeignText", "Hello world\n", HelpFileResult::kBadFormat},
        ParseCase{"Binary", std::string("\x00\x01\x02\xFF", 4), HelpFileResult::kBadFormat},
        ParseCase{"TextBeforeFirstTopic", kSig + "stray\n@topic 1 A\nx\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"DuplicateTopic", kSig + "@topic 1 A\nx\n@topic 1 B\ny\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"NumberNotDigits", kSig + "@topic x1 A\nx\n@end\n", HelpFileResult::kBadFormat},
        ParseCase{"NumberZero", kSig + "@topic 0 A\nx\n@end\n", HelpFileResult::kBadFormat},
        ParseCase{"NumberTooLarge", kSig + "@topic 65536 A\nx\n@end\n", HelpFileResult::kBadFormat},
        ParseCase{"NumberLargest", kSig + "@topic 65535 A\nx\n@end\n", HelpFileResult::kOk},
        ParseCase{"NoTitle", kSig + "@topic 3\nx\n@end\n", HelpFileResult::kBadFormat},
        ParseCase{"UnknownDirective", kSig + "@topic 1 A\n@bold\nx\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"SeeUnknownTopic", kSig + "@topic 1 A\nx\n@see 2\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"SeeEmpty", kSig + "@topic 1 A\nx\n@see\n@end\n", HelpFileResult::kBadFormat},
        ParseCase{"SeeOutsideTopic", kSig + "@see 1\n@topic 1 A\nx\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"SeeLaterTopic", kSig + "@topic 1 A\nx\n@see 2\n@topic 2 B\ny\n@end\n",
                  HelpFileResult::kOk},
        ParseCase{"LineOfFullWidth", kSig + "@topic 1 A\n" + std::string(62, 'x') + "\n@end\n",
                  HelpFileResult::kOk},
        ParseCase{"LineTooWide", kSig + "@topic 1 A\n" + std::string(63, 'x') + "\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"TitleTooWide", kSig + "@topic 1 " + std::string(57, 'T') + "\nx\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"MalformedUtf8", kSig + "@topic 1 A\n\xD0\n@end\n", HelpFileResult::kBadFormat},
        ParseCase{"NoCp866Form", kSig + "@topic 1 A\nprice \xE2\x82\xAC\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"ControlCharacter", kSig + "@topic 1 A\nbell \x07\n@end\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"TextAfterEnd", kSig + "@topic 1 A\nx\n@end\nmore\n", HelpFileResult::kBadFormat},
        ParseCase{"EndWithArgument", kSig + "@topic 1 A\nx\n@end now\n",
                  HelpFileResult::kBadFormat},
        ParseCase{"TooLarge", kSig + std::string(kHelpMaxBytes, '#'), HelpFileResult::kNoMemory}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(HelpParse, FailureLeavesTheFileAsItWas) {
  HelpFile file;
  ASSERT_EQ(HelpFile::Parse(kSig + "@topic 7 Seven\nx\n@end\n", file), HelpFileResult::kOk);
  // The second text is cut off after a valid header. Topic 7 must survive and topic 1 must not
  // appear, so a failed parse leaves no part of its work behind.
  EXPECT_EQ(HelpFile::Parse(kSig + "@topic 1 A\n", file), HelpFileResult::kTruncated);
  ASSERT_NE(file.Find(7), nullptr);
  EXPECT_EQ(file.Find(1), nullptr);
}

TEST(HelpParse, TopicTextIsCp866WithMarkupResolved) {
  HelpFile file;
  // Each line tries one rule: emphasis and a doubled tilde, a doubled @ that makes a directive
  // plain text, a tab, trailing blanks, and empty lines at both ends of the body. The link points
  // to its own topic, which is allowed.
  const std::string text = kSig +
                           "@topic 41 Copy / No_Ask\n"
                           "\n"
                           "Клавиша ~F1~ и тильда ~~\n"
                           "@@topic is text\n"
                           "\ta\n"
                           "last   \n"
                           "\n"
                           "\n"
                           "@see 41\n"
                           "@end\n";
  ASSERT_EQ(HelpFile::Parse(text, file), HelpFileResult::kOk);
  const HelpTopic* t = file.Find(41);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->title, "Copy / No_Ask");
  // Blank lines after the header and at the end of the body are dropped.
  ASSERT_EQ(t->lines.size(), 4u);
  // The single tildes turn into emphasis marks, while the doubled one becomes an ordinary tilde.
  EXPECT_EQ(t->lines[0], FromUtf8("Клавиша ") + kHelpEmphasis + "F1" + kHelpEmphasis +
                             FromUtf8(" и тильда ~"));
  // 8 places for the first word and its space, 2 for F1 and 11 for the rest make 21; the two marks
  // take none.
  EXPECT_EQ(HelpLineWidth(t->lines[0]), 21);
  EXPECT_EQ(t->lines[1], "@topic is text");
  // The tab at the start of the line is widened to the 8 spaces up to the next stop.
  EXPECT_EQ(t->lines[2], std::string(8, ' ') + "a");
  EXPECT_EQ(t->lines[3], "last");
  EXPECT_EQ(t->seeAlso, std::vector<int>{41});
}

TEST(HelpParse, EmphasisMarksDoNotCountTowardsTheWidth) {
  HelpFile file;
  // 64 characters in the source but 60 + 2 = 62 on the screen, just the widest line allowed.
  // Counting the marks would refuse it.
  const std::string line = "~" + std::string(60, 'x') + "~yy";
  EXPECT_EQ(HelpFile::Parse(kSig + "@topic 1 A\n" + line + "\n@end\n", file), HelpFileResult::kOk);
}

// A scratch directory tree removed at the end of each test.
class HelpLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests running side by side out of each other's
    // directories.
    root_ = fs::path(::testing::TempDir()) /
            ("help_lookup_" + std::to_string(::getpid()) + "_" +
             kaldimo_test::TestNameForPath());
    // Clears what an earlier run may have left under the same name.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // With an error code the removal does not throw, so a failed clean-up does not fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Dir(const std::string& name) {
    fs::create_directories(root_ / name);
    return (root_ / name).string();
  }
  // The name is fixed and an existing file is overwritten, so a test can replace a directory's
  // help file by writing again.
  static void Write(const std::string& dir, const std::string& text) {
    std::ofstream(fs::path(dir) / "KALDIMO.HLP", std::ios::binary) << text;
  }
  // The smallest file that parses; its title tells which directory a result came from.
  static std::string FileWithTitle(const std::string& title) {
    return kSig + "@topic 1 " + title + "\nx\n@end\n";
  }
  // Answers an empty title both for no file and for a file without topic 1, so a comparison fails
  // instead of reading through a null pointer.
  static std::string TitleOf(const std::shared_ptr<HelpFile>& f) {
    return f && f->Find(1) ? f->Find(1)->title : "";
  }

  fs::path root_;
};

TEST_F(HelpLookup, FirstDirectoryHoldingTheFileWins) {
  const std::string empty = Dir("empty"), second = Dir("second"), third = Dir("third");
  Write(second, FileWithTitle("second"));
  Write(third, FileWithTitle("third"));
  std::shared_ptr<HelpFile> file;
  std::string path;
  // The directory without the file is passed over, and the path handed back names the file
  // actually opened.
  ASSERT_EQ(OpenHelpFile("KALDIMO.HLP", {empty, second, third}, file, &path), HelpFileResult::kOk);
  EXPECT_EQ(TitleOf(file), "second");
  EXPECT_EQ(path, second + "/KALDIMO.HLP");
  // A directory may be given with or without its closing slash.
  ASSERT_EQ(OpenHelpFile("KALDIMO.HLP", {third + "/", second}, file), HelpFileResult::kOk);
  EXPECT_EQ(TitleOf(file), "third");
}

TEST_F(HelpLookup, NotFoundAnywhere) {
  std::shared_ptr<HelpFile> file;
  // A directory that does not exist is treated like one without the file, not as a failure of its
  // own.
  EXPECT_EQ(OpenHelpFile("KALDIMO.HLP", {Dir("a"), Dir("b"), (root_ / "missing").string()}, file),
            HelpFileResult::kNotFound);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(OpenHelpFile("KALDIMO.HLP", {}, file), HelpFileResult::kNotFound);
}

TEST_F(HelpLookup, ABadFileEndsTheLookup) {
  const std::string first = Dir("first"), second = Dir("second");
  Write(first, "not a help file\n");
  Write(second, FileWithTitle("good"));
  std::shared_ptr<HelpFile> file;
  // The good file in the second directory is not tried: the first file found decides, so damage is
  // reported and not hidden by another copy.
  EXPECT_EQ(OpenHelpFile("KALDIMO.HLP", {first, second}, file), HelpFileResult::kBadFormat);
  EXPECT_EQ(file, nullptr);
  // The same directory now holds a file without its @end, which ends the lookup just as well but
  // with its own code.
  Write(first, kSig + "@topic 1 A\nx\n");
  EXPECT_EQ(OpenHelpFile("KALDIMO.HLP", {first, second}, file), HelpFileResult::kTruncated);
}

TEST_F(HelpLookup, OnlyRegularFilesAreOpened) {
  const std::string withDir = Dir("withdir"), withFifo = Dir("withfifo"),
                    withSocket = Dir("withsock"), good = Dir("good");
  fs::create_directories(fs::path(withDir) / "KALDIMO.HLP");
  // Nobody ever opens this FIFO for writing, so a plain blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo((fs::path(withFifo) / "KALDIMO.HLP").c_str(), 0600), 0);
  const std::string socketPath = (fs::path(withSocket) / "KALDIMO.HLP").string();
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path must be shorter than the array to leave room for its closing zero, which the zeroed
  // structure supplies. A long temporary directory fails here.
  ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
  socketPath.copy(addr.sun_path, socketPath.size());
  // Binding is what creates the socket's entry in the directory.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  Write(good, FileWithTitle("good"));
  std::shared_ptr<HelpFile> file;
  // A FIFO must not make start-up wait for a writer.
  const HelpFileResult code =
      OpenHelpFile("KALDIMO.HLP", {withDir, withFifo, withSocket, good}, file);
  ::close(sock);
  // Checked only after the socket is closed, because a failing ASSERT leaves the function at once.
  // Directory, FIFO and socket must all have been passed over to reach the last place.
  ASSERT_EQ(code, HelpFileResult::kOk);
  EXPECT_EQ(TitleOf(file), "good");
}

TEST_F(HelpLookup, OnlyABareNameIsJoinedToTheDirectories) {
  const std::string dir = Dir("d");
  Write(dir, FileWithTitle("x"));
  std::shared_ptr<HelpFile> file;
  // Joined to one of the two directories, both names with a slash would lead to the file that
  // exists, so kNotFound shows that the name itself is refused.
  for (const char* name : {"", ".", "..", "d/KALDIMO.HLP", "../d/KALDIMO.HLP"}) {
    EXPECT_EQ(OpenHelpFile(name, {root_.string(), dir}, file), HelpFileResult::kNotFound) << name;
  }
}

TEST_F(HelpLookup, HugeFileIsRefusedAsNoMemory) {
  const std::string dir = Dir("big");
  const std::string path = dir + "/KALDIMO.HLP";
  Write(dir, kSig);
  // The file grows by zero bytes to one past the limit. These are no help text, yet the answer is
  // kNoMemory and not kBadFormat: the size decides before the contents.
  fs::resize_file(path, kHelpMaxBytes + 1);
  std::shared_ptr<HelpFile> file;
  EXPECT_EQ(OpenHelpFile("KALDIMO.HLP", {dir}, file), HelpFileResult::kNoMemory);
}

TEST_F(HelpLookup, UnreadableFileIsAnotherFailure) {
  const std::string dir = Dir("locked"), good = Dir("good");
  Write(dir, FileWithTitle("locked"));
  Write(good, FileWithTitle("good"));
  // Takes every permission from the file but leaves it in place, so it is found and then cannot be
  // opened.
  fs::permissions(fs::path(dir) / "KALDIMO.HLP", fs::perms::none);
  // The child can answer only through its exit status, since an expectation failing there would
  // not reach this process. It returns 0 when access was denied and no file was handed out,
  // although a good one stands in the next directory.
  const int status = kaldimo_test::RunUnprivileged([&] {
    std::shared_ptr<HelpFile> file;
    const HelpFileResult code = OpenHelpFile("KALDIMO.HLP", {dir, good}, file);
    return code == HelpFileResult::kAccessDenied && file == nullptr ? 0 : 1;
  });
  if (status == kaldimo_test::kCannotDropRoot) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(status, 0);
}

TEST(HelpSearchDirs, CurrentProgramDataThenPath) {
  const std::string data = DataDirectory();
  // Every entry gets exactly one closing slash, and the empty entry between the two colons means
  // the current directory. That puts "./" in the list a second time; repeats from the path are
  // kept.
  EXPECT_EQ(HelpSearchDirs("/opt/k", "/a:/b/::/c"),
            (std::vector<std::string>{"./", "/opt/k/", data, "/a/", "/b/", "./", "/c/"}));
  // Without a program directory its entry is left out, and a null path adds nothing.
  EXPECT_EQ(HelpSearchDirs("", nullptr), (std::vector<std::string>{"./", data}));
  // A wholly empty path adds nothing either, unlike an empty entry between colons.
  EXPECT_EQ(HelpSearchDirs("/p/", ""), (std::vector<std::string>{"./", "/p/", data}));
}

// A program in <prefix>/bin looks in <prefix>/share/kaldimo before the data
// directory the build configured, so an unpacked package finds its own help.
TEST(HelpSearchDirs, ProgramInBinLooksInItsPrefixShare) {
  const std::string data = DataDirectory();
  struct Case {
    const char* programDir;
    std::vector<std::string> dirs;
  };
  // Only an absolute directory whose last element is exactly "bin" gains the share directory. In
  // "/opt/bin/k/" bin is not last, "sbin" merely ends alike, and "bin/" is relative. For "/bin/"
  // the prefix is the root itself.
  const Case cases[] = {
      {"/tmp/root/usr/bin/", {"./", "/tmp/root/usr/bin/", "/tmp/root/usr/share/kaldimo/", data}},
      {"/opt/k/bin", {"./", "/opt/k/bin/", "/opt/k/share/kaldimo/", data}},
      {"/bin/", {"./", "/bin/", "/share/kaldimo/", data}},
      {"/opt/k/sbin/", {"./", "/opt/k/sbin/", data}},
      {"/opt/bin/k/", {"./", "/opt/bin/k/", data}},
      {"bin/", {"./", "bin/", data}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpSearchDirs(c.programDir, nullptr), c.dirs) << c.programDir;
  }
  // Where the prefix's share is the configured one it is looked in once.
  const std::string prefix = data.substr(0, data.size() - std::string("share/kaldimo/").size());
  // The prefix means something only if the configured directory ends this way. From
  // "/usr/share/kaldimo/" the 14 characters of "share/kaldimo/" are cut, leaving "/usr/"; a
  // program in "/usr/bin/" then derives the configured directory again, and it must be listed
  // once.
  if (data.ends_with("/share/kaldimo/")) {
    EXPECT_EQ(HelpSearchDirs(prefix + "bin/", nullptr),
              (std::vector<std::string>{"./", prefix + "bin/", data}));
  }
}

}  // namespace
}  // namespace toolkit
