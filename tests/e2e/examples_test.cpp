// The example tables of examples/, used as their companion texts tell: the
// table is opened from the command line, bound and searched by
// examples/run/NAME.keys, and every minimum the trace reports must lie within
// the stated tolerance of the published one. The tables themselves must be
// what examples/make/NAME.keys types and saves, so they stay reproducible.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_run.h"
#include "support/test_name.h"

namespace {

using e2e::TraceMinima;

namespace fs = std::filesystem;

const std::string kExamples = std::string(KALDIMO_SOURCE_DIR) + "/examples";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A fresh directory per test, removed afterwards.
class ExampleDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kaldimo_examples_" + kaldimo_test::TestNameForPath() +
                                        "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program in dir_ with the key script and the extra arguments.
  int Run(const std::string& script, const std::string& args) const {
    const std::string command = "cd '" + dir_.string() + "' && '" + KALDIMO_BINARY + "' --keys '" +
                                script + "' " + args + " >/dev/null 2>&1 </dev/null";
    return std::system(command.c_str());
  }

  fs::path dir_;
};

struct SearchCase {
  const char* name;       // examples/NAME.KMR and examples/run/name.keys
  std::size_t descents;   // how many results the trace must hold
  double published;       // the known minimum
  double tolerance;
};

class ExampleSearch : public ExampleDir, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ExampleSearch, EveryDescentReachesThePublishedMinimum) {
  const SearchCase& c = GetParam();
  std::string table = c.name;
  for (char& ch : table) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  table += ".KMR";
  // Typed by its make script rather than copied: the same table (see
  // EveryTableIsWhatItsMakeScriptSaves), in the program's own file format,
  // so kaldimo6 searches it too.
  ASSERT_EQ(Run(kExamples + "/make/" + c.name + ".keys", ""), 0);
  ASSERT_TRUE(fs::exists(dir_ / table));
  ASSERT_EQ(Run(kExamples + "/run/" + c.name + ".keys", table), 0);
  const std::vector<double> minima = TraceMinima(ReadAll(dir_ / "NONAME.TRS"));
  ASSERT_EQ(minima.size(), c.descents);
  for (double value : minima) EXPECT_NEAR(value, c.published, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleSearch,
    ::testing::Values(SearchCase{"rosen", 1, 0.0, 1e-6},          // f(1, 1)
                      SearchCase{"fit", 1, 0.004925647, 1e-8},     // least squares of a*exp(-b*x)
                      SearchCase{"plan", 4, -36.0, 0.01},          // LP optimum at (2, 6)
                      SearchCase{"camel", 5, -1.0316285, 1e-5},    // six-hump camel back
                      SearchCase{"branin", 6, 0.397887, 1e-4}),    // Branin, on a grid
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ExampleDir, EveryTableIsWhatItsMakeScriptSaves) {
  for (const auto& entry : fs::directory_iterator(kExamples + "/make")) {
    if (entry.path().extension() != ".keys") continue;
    const fs::path sub = dir_ / entry.path().stem();
    fs::create_directories(sub);
    const std::string command = "cd '" + sub.string() + "' && '" + KALDIMO_BINARY + "' --keys '" +
                                entry.path().string() + "' >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << entry.path();
    bool saved_one = false;
    for (const auto& saved : fs::directory_iterator(sub)) {
      const fs::path committed = kExamples + "/" + saved.path().filename().string();
      ASSERT_TRUE(fs::exists(committed)) << saved.path() << " is not in examples/";
      EXPECT_EQ(ReadAll(saved.path()), ReadAll(committed)) << committed << " differs from what "
                                                           << entry.path() << " saves";
      saved_one = true;
    }
    EXPECT_TRUE(saved_one) << entry.path() << " saved no table";
  }
}

TEST_F(ExampleDir, ChartTableDrawsItsBarAndXYCharts) {
  ASSERT_EQ(Run(kExamples + "/make/charts.keys", ""), 0);  // as above: the program's own file
  ASSERT_EQ(Run(kExamples + "/run/charts.keys", "--chart-dir . --dump screen.txt CHARTS.KMR"), 0);
  const std::string png = "\x89PNG\r\n\x1a\n";
  for (const char* name : {"chart-001.png", "chart-002.png"}) {
    const std::string bytes = ReadAll(dir_ / name);
    ASSERT_GT(bytes.size(), png.size()) << name;
    EXPECT_EQ(bytes.substr(0, png.size()), png) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "chart-003.png"));
  // Back at the sheet, with no error window left over.
  const std::string screen = ReadAll(dir_ / "screen.txt");
  EXPECT_NE(screen.find("F1-помощь"), std::string::npos);
  EXPECT_EQ(screen.find("Ошибка"), std::string::npos);
}

// The worked example's global search, then G in the results window: the
// convergence chart is saved where --chart-dir says, and a key and Esc
// bring the sheet back with no error.
TEST_F(ExampleDir, RosenbrockSearchSavesItsConvergenceChart) {
  {
    std::ofstream keys(dir_ / "course.keys", std::ios::binary);
    keys << ReadAll(kExamples + "/rosenbrock.keys") << "/OR" << "G" << "x" << "{Esc}";
  }
  ASSERT_EQ(Run((dir_ / "course.keys").string(), "--chart-dir . --dump screen.txt"), 0);
  const std::string png = "\x89PNG\r\n\x1a\n";
  const std::string bytes = ReadAll(dir_ / "chart-001.png");
  ASSERT_GT(bytes.size(), png.size());
  EXPECT_EQ(bytes.substr(0, png.size()), png);
  EXPECT_FALSE(fs::exists(dir_ / "chart-002.png"));
  const std::string screen = ReadAll(dir_ / "screen.txt");
  EXPECT_NE(screen.find("F1-помощь"), std::string::npos);
  EXPECT_EQ(screen.find("Ошибка"), std::string::npos);
}

// Every screen of the user guide is the dump its docs/screens script gives
// today (trailing blanks taken off, as make-screens.sh does), and stands in
// the guide as it is; the README shows one of them.
TEST_F(ExampleDir, GuideScreensAreWhatTheProgramShows) {
  const std::string screens = std::string(KALDIMO_SOURCE_DIR) + "/docs/screens";
  const std::string guide = ReadAll(std::string(KALDIMO_SOURCE_DIR) + "/docs/guide.md");
  const std::string readme = ReadAll(std::string(KALDIMO_SOURCE_DIR) + "/README.md");
  const fs::path readmeScreen = screens + "/result.txt";
  ASSERT_TRUE(fs::exists(readmeScreen));
  for (const auto& entry : fs::directory_iterator(screens)) {
    if (entry.path().extension() != ".keys") continue;
    const fs::path sub = dir_ / entry.path().stem();
    fs::create_directories(sub);
    fs::copy_file(kExamples + "/ROSEN.KMR", sub / "ROSEN.KMR");
    const std::string command = "cd '" + sub.string() + "' && '" + KALDIMO_BINARY + "' --keys '" +
                                entry.path().string() +
                                "' --dump screen.txt ROSEN.KMR >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << entry.path();
    std::string dump = ReadAll(sub / "screen.txt");
    std::string trimmed;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
      line.erase(line.find_last_not_of(' ') + 1);
      trimmed += line + "\n";
    }
    fs::path kept = entry.path();
    kept.replace_extension(".txt");
    EXPECT_EQ(trimmed, ReadAll(kept)) << kept << ": run docs/screens/make-screens.sh";
    EXPECT_NE(guide.find("```\n" + trimmed + "```"), std::string::npos)
        << kept << " is not in docs/guide.md as it stands";
    if (kept == readmeScreen) {
      EXPECT_NE(readme.find("```\n" + trimmed + "```"), std::string::npos)
          << kept << " is not in README.md as it stands";
    }
  }
}

}  // namespace
