// The help file is found beside the program (the build directory holds
// KALDIMO.HLP next to kaldimo and kaldimo6) when the current directory has
// none: F1 on the sheet shows the topic of the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(HelpFile, FoundBesideTheProgramFromAnyDirectory) {
  const fs::path dir = fs::temp_directory_path() /
                       ("kaldimo_help_" + std::string(KALDIMO_PROGRAM) + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  { std::ofstream(dir / "f1.keys") << "x{F1}"; }
  const std::string command = "cd '" + dir.string() + "' && '" + KALDIMO_BINARY +
                              "' --keys f1.keys --dump screen.txt >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir / "screen.txt", std::ios::binary);
  std::stringstream screen;
  screen << in.rdbuf();
  const std::string text = screen.str();
  EXPECT_NE(text.find("│ Экран"), std::string::npos) << text;
  EXPECT_NE(text.find("Строка 1: адрес и вид текущей клетки"), std::string::npos) << text;
  EXPECT_EQ(text.find("KALDIMO.HLP"), std::string::npos) << text;  // no complaint about it
  fs::remove_all(dir);
}

}  // namespace
