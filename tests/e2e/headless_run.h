#pragma once
// Running a program headless in a scratch directory of the test's own: a
// key script in, the final screen (or any file it wrote) out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_name.h"

namespace e2e {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The lines of a text, without their line ends (LF or CR LF).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The values of every "Значение минимизируемой функции =" record of a
// trace, in order: one per descent.
inline std::vector<double> TraceMinima(const std::string& cp866) {
  // "Значение минимизируемой функции =" in CP866, as the trace holds it.
  const std::string key =
      "\x87\xad\xa0\xe7\xa5\xad\xa8\xa5 \xac\xa8\xad\xa8\xac\xa8\xa7\xa8\xe0\xe3\xa5\xac\xae\xa9 "
      "\xe4\xe3\xad\xaa\xe6\xa8\xa8 =";
  std::vector<double> values;
  for (std::size_t at = cp866.find(key); at != std::string::npos; at = cp866.find(key, at + 1)) {
    values.push_back(std::strtod(cp866.c_str() + at + key.size(), nullptr));
  }
  return values;
}

// Runs a shell command and returns its exit status (-1 when it did not
// exit); `output`, when given, gets what it wrote on standard output.
inline int Shell(const std::string& command, std::string* output = nullptr) {
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
  const int status = ::pclose(p);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether a program of that name is on the PATH.
inline bool OnPath(const std::string& name) {
  return Shell("command -v '" + name + "' >/dev/null 2>&1") == 0;
}

// A fresh directory per test, named after it and the process, removed after.
class ScratchDirTest : public ::testing::Test {
 protected:
  explicit ScratchDirTest(const char* prefix) : prefix_(prefix) {}
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (prefix_ + kaldimo_test::TestNameForPath() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `binary` in the directory on the keys (and the further arguments),
  // and returns the final screen as the dump file holds it.
  std::string RunKeys(const std::string& binary, const std::string& keys,
                      const std::string& arguments = "") const {
    { std::ofstream(dir_ / "run.keys", std::ios::binary) << keys; }
    const std::string command = "cd '" + dir_.string() + "' && '" + binary +
                                "' --keys run.keys --dump screen.txt " + arguments +
                                " >/dev/null 2>&1 </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadAll(dir_ / "screen.txt");
  }

  fs::path dir_;

 private:
  std::string prefix_;
};

}  // namespace e2e
