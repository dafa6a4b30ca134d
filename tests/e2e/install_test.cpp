// What `cmake --install` puts under a prefix: the program (and the other
// one, when both are built) in bin/, the help file and the examples in
// share/kaldimo/, the manual page; the installed program runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "headless_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::Shell;

TEST(Install, PutsTheProgramsTheirHelpAndTheirPageUnderThePrefix) {
  const fs::path prefix =
      fs::temp_directory_path() / ("kaldimo_install_" + std::string(KALDIMO_PROGRAM) + "_" +
                                   std::to_string(::getpid()));
  fs::remove_all(prefix);
  std::string out;
  ASSERT_EQ(Shell("'" KALDIMO_CMAKE "' --install '" KALDIMO_BUILD_DIR "' --prefix '" + prefix.string() +
                      "' 2>&1",
                  &out),
            0)
      << out;
  const fs::path program = prefix / "bin" / KALDIMO_PROGRAM;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/kaldimo/KALDIMO.HLP"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/kaldimo/examples/ROSEN.KMR"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man1/kaldimo.1"));
  ASSERT_TRUE(fs::is_regular_file(program));
#ifdef KALDIMO_OTHER_BINARY
  // Both programs beside each other, kaldimo6's page pointing at kaldimo's.
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/kaldimo"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/kaldimo6"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/kaldimo/KALDIMO6.HLP"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man1/kaldimo6.1"));
#endif
  const bool six = std::string(KALDIMO_PROGRAM) == "kaldimo6";
  EXPECT_EQ(Shell("'" + program.string() + "' --version", &out), 0);
  EXPECT_NE(out.find(six ? "6-byte reals" : "80-bit extended reals"), std::string::npos) << out;
  fs::remove_all(prefix);
}

}  // namespace
