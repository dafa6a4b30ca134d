// The Debian package that `make deb` makes, built by CPack from this build
// tree into a scratch directory and unpacked there with dpkg -x: what its
// control file says, and that the unpacked programs run, search an example
// and find their help and manual pages where they and man look for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::OnPath;
using e2e::ReadAll;
using e2e::Shell;
using e2e::TraceMinima;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class Package : public e2e::ScratchDirTest {
 protected:
  Package() : ScratchDirTest("kaldimo_package_") {}

  // Makes the package and unpacks it into root_, or skips the test where
  // the tools for it are missing.
  void SetUp() override {
    ScratchDirTest::SetUp();
    if (!fs::exists(KALDIMO_CPACK)) GTEST_SKIP() << "no cpack at " KALDIMO_CPACK;
    // dpkg-deb comes with dpkg, dpkg-shlibdeps with dpkg-dev.
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed: no package to check";
    }
    std::string out;
    const fs::path made = dir_ / "made";
    ASSERT_EQ(Shell("'" KALDIMO_CPACK "' --config '" KALDIMO_BUILD_DIR "/CPackConfig.cmake' -B " +
                        Quoted(made) + " 2>&1",
                    &out),
              0)
        << out;
    for (const auto& entry : fs::directory_iterator(made)) {
      if (entry.path().extension() == ".deb") {
        ASSERT_TRUE(deb_.empty()) << "two packages: " << deb_ << " and " << entry.path();
        deb_ = entry.path();
      }
    }
    ASSERT_FALSE(deb_.empty()) << "cpack made no .deb:\n" << out;
    root_ = dir_ / "root";
    ASSERT_EQ(Shell("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(root_) + " 2>&1", &out), 0) << out;
    work_ = dir_ / "work";
    fs::create_directories(work_);
  }

  std::string Field(const std::string& name) const {
    std::string value;
    EXPECT_EQ(Shell("dpkg-deb -f " + Quoted(deb_) + " " + name, &value), 0) << name;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  // Runs an unpacked program in work_ on a key script; the final screen.
  std::string RunIn(const std::string& program, const fs::path& script,
                    const std::string& table = "") const {
    const std::string command = "cd " + Quoted(work_) + " && " +
                                Quoted(root_ / "usr/bin" / program) + " --keys " + Quoted(script) +
                                " --dump screen.txt " + table + " >/dev/null 2>&1 </dev/null";
    EXPECT_EQ(Shell(command), 0) << command;
    return ReadAll(work_ / "screen.txt");
  }

  fs::path deb_;
  fs::path root_;
  fs::path work_;
};

TEST_F(Package, ControlNamesThePackageAndTheLibrariesItsProgramsLoad) {
  EXPECT_EQ(deb_.filename().string().rfind("kaldimo_", 0), 0u) << deb_;
  EXPECT_EQ(Field("Package"), "kaldimo");
  EXPECT_EQ(Field("Version"), KALDIMO_PROJECT_VERSION);
  std::string arch;
  ASSERT_EQ(Shell("dpkg --print-architecture", &arch), 0);
  EXPECT_EQ(Field("Architecture") + "\n", arch);
  EXPECT_FALSE(Field("Maintainer").empty());
  // Computed from the programs' own libraries, each with the version it needs.
  const std::string depends = Field("Depends");
  for (const char* library :
       {"libc6 (>=", "libncursesw6 (>=", "libpng16-16 (>=", "libchafa0 (>="}) {
    EXPECT_NE(depends.find(library), std::string::npos) << library << " not in " << depends;
  }
}

TEST_F(Package, UnpackedProgramsRunAndSearchAnExample) {
  const fs::path examples = root_ / "usr/share/kaldimo/examples";
  std::string out;
  ASSERT_EQ(Shell(Quoted(root_ / "usr/bin/kaldimo") + " --version", &out), 0);
  EXPECT_NE(out.find("80-bit extended reals"), std::string::npos) << out;
  // The packaged table, bound and searched by its packaged script.
  fs::copy_file(examples / "ROSEN.KMR", work_ / "ROSEN.KMR");
  RunIn("kaldimo", examples / "run/rosen.keys", "ROSEN.KMR");
  std::vector<double> minima = TraceMinima(ReadAll(work_ / "NONAME.TRS"));
  ASSERT_EQ(minima.size(), 1u);
  EXPECT_NEAR(minima[0], 0.0, 1e-6);
#ifdef KALDIMO_OTHER_BINARY
  ASSERT_EQ(Shell(Quoted(root_ / "usr/bin/kaldimo6") + " --version", &out), 0);
  EXPECT_NE(out.find("6-byte reals"), std::string::npos) << out;
  // kaldimo6 reads no kaldimo table: it types its own from the make script.
  fs::remove_all(work_);
  fs::create_directories(work_);
  RunIn("kaldimo6", examples / "make/rosen.keys");
  ASSERT_TRUE(fs::exists(work_ / "ROSEN.KMR"));
  RunIn("kaldimo6", examples / "run/rosen.keys", "ROSEN.KMR");
  minima = TraceMinima(ReadAll(work_ / "NONAME.TRS"));
  ASSERT_EQ(minima.size(), 1u);
  EXPECT_NEAR(minima[0], 0.0, 1e-6);
#endif
}

TEST_F(Package, HelpAndManualPagesAreWhereTheProgramAndManLookForThem) {
  // The help file in <prefix>/share/kaldimo, found by the unpacked program
  // (nothing in the work directory or beside the program holds one).
  ASSERT_TRUE(fs::is_regular_file(root_ / "usr/share/kaldimo/KALDIMO.HLP"));
  EXPECT_EQ(ReadAll(root_ / "usr/share/kaldimo/KALDIMO.HLP"),
            ReadAll(std::string(KALDIMO_SOURCE_DIR) + "/data/KALDIMO.HLP"));
  { std::ofstream(work_ / "help.keys") << "{F1}"; }
  const std::string screen = RunIn("kaldimo", work_ / "help.keys");
  EXPECT_EQ(screen.find("HLP не найден"), std::string::npos) << screen;
  EXPECT_NE(screen.find("начало работы"), std::string::npos) << screen;
#ifdef KALDIMO_OTHER_BINARY
  EXPECT_EQ(ReadAll(root_ / "usr/share/kaldimo/KALDIMO6.HLP"),
            ReadAll(std::string(KALDIMO_SOURCE_DIR) + "/data/KALDIMO6.HLP"));
  const std::string screen6 = RunIn("kaldimo6", work_ / "help.keys");
  EXPECT_EQ(screen6.find("HLP не найден"), std::string::npos) << screen6;
  EXPECT_NE(screen6.find("начало работы"), std::string::npos) << screen6;
#endif

  // The pages compressed as Debian keeps them, each the page of the sources.
  std::vector<std::string> pages = {"kaldimo"};
#ifdef KALDIMO_OTHER_BINARY
  pages.push_back("kaldimo6");
#endif
  const fs::path man = root_ / "usr/share/man";
  for (const std::string& page : pages) {
    const fs::path gz = man / "man1" / (page + ".1.gz");
    std::string text;
    ASSERT_EQ(Shell("gzip -dc " + Quoted(gz), &text), 0) << gz;
    EXPECT_EQ(text, ReadAll(std::string(KALDIMO_SOURCE_DIR) + "/docs/" + page + ".1")) << gz;
    if (!OnPath("man")) continue;
    std::string found;
    EXPECT_EQ(Shell("man -M " + Quoted(man) + " -w " + page, &found), 0) << page;
    EXPECT_EQ(found, (man / "man1/kaldimo.1.gz").string() + "\n") << page << " leads elsewhere";
  }

  // The licence, as the copyright file holds it, and the changelog.
  const fs::path doc = root_ / "usr/share/doc/kaldimo";
  const std::string copyright = ReadAll(doc / "copyright");
  EXPECT_EQ(copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u);
  EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"), std::string::npos);
  EXPECT_NE(copyright.find("\n .\n THE SOFTWARE IS PROVIDED \"AS IS\""), std::string::npos);
  std::string changelog;
  ASSERT_EQ(Shell("gzip -dc " + Quoted(doc / "changelog.gz"), &changelog), 0);
  EXPECT_EQ(changelog.rfind("kaldimo (" KALDIMO_PROJECT_VERSION ") ", 0), 0u) << changelog;
}

}  // namespace
