// Where a report goes: the printer found, and what opening creates.
#include "platform/report_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Gives each test its own directory under /tmp and clears KALDIMO_PRN afterwards, so one test's
// printer setting cannot reach the next.
class ReportFileTest : public ::testing::Test {
 protected:
  ReportFileTest() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a pointer
    // to a string literal.
    char pattern[] = "/tmp/kaldimo-report-XXXXXX";
    dir = mkdtemp(pattern);
    dir += '/';
  }
  // The file goes first, since rmdir removes only an empty directory.
  ~ReportFileTest() override {
    ::unlink((dir + "f").c_str());
    ::rmdir(dir.c_str());
    ::unsetenv("KALDIMO_PRN");
  }
  static bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }
  std::string dir;
};

TEST_F(ReportFileTest, APrinterNamedInTheEnvironmentMayBeAFile) {
  ::setenv("KALDIMO_PRN", (dir + "f").c_str(), 1);
  const platform::Printer p = platform::FindPrinter();
  EXPECT_EQ(p.path, dir + "f");
  EXPECT_TRUE(p.named);
}

TEST_F(ReportFileTest, TheSystemPrinterIsNotNamed) {
  // An empty value must count the same as an unset one: both fall back to a system printer device.
  for (const char* value : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    if (value == nullptr)
      ::unsetenv("KALDIMO_PRN");
    else
      ::setenv("KALDIMO_PRN", value, 1);
    const platform::Printer p = platform::FindPrinter();
    EXPECT_FALSE(p.named);
    EXPECT_TRUE(p.path == "/dev/usb/lp0" || p.path == "/dev/lp0") << p.path;
  }
}

TEST_F(ReportFileTest, OpeningWithoutCreatingNeedsTheFileThere) {
  platform::ReportFile file;
  EXPECT_FALSE(file.Open(dir + "f", false));
  EXPECT_FALSE(Exists(dir + "f"));
  ASSERT_TRUE(file.Open(dir + "f"));
  ASSERT_TRUE(file.Write("report"));
  ASSERT_TRUE(file.Close());
  ASSERT_TRUE(file.Open(dir + "f", false));  // there: emptied and written
  EXPECT_TRUE(file.Close());
  struct stat st {};
  ASSERT_EQ(::stat((dir + "f").c_str(), &st), 0);
  // Size 0 shows that opening an existing file with false still discards the earlier "report".
  EXPECT_EQ(st.st_size, 0);
}

}  // namespace
