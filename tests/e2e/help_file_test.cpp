// The help file is found beside the program (the build directory holds
// KALDIMO.HLP next to kaldimo and KALDIMO6.HLP next to kaldimo6) when the
// current directory has none: F1 on the sheet shows the topic of the screen,
// and each program's topics state its own limits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The final screen of a session typing `keys` in a fresh directory.
std::string ScreenAfter(const std::string& keys) {
  const fs::path dir = fs::temp_directory_path() /
                       ("kaldimo_help_" + std::string(KALDIMO_PROGRAM) + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  { std::ofstream(dir / "f1.keys") << keys; }
  const std::string command = "cd '" + dir.string() + "' && '" + KALDIMO_BINARY +
                              "' --keys f1.keys --dump screen.txt >/dev/null 2>&1 </dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir / "screen.txt", std::ios::binary);
  std::stringstream screen;
  screen << in.rdbuf();
  fs::remove_all(dir);
  return screen.str();
}

TEST(HelpFile, FoundBesideTheProgramFromAnyDirectory) {
  const std::string text = ScreenAfter("x{F1}");
  EXPECT_NE(text.find("│ Экран"), std::string::npos) << text;
  EXPECT_NE(text.find("Строка 1: адрес и вид текущей клетки"), std::string::npos) << text;
  EXPECT_EQ(text.find(".HLP"), std::string::npos) << text;  // no complaint about it
}

TEST(HelpFile, TheProgramsOwnHelpNamesItsLastRow) {
  const std::string rows = std::string(KALDIMO_PROGRAM) == "kaldimo6" ? "25" : "24";
  const std::string text = ScreenAfter("x/I{Down}{F1}");
  EXPECT_NE(text.find("Команда ничего не делает, если строка " + rows + " занята"), std::string::npos)
      << text;
}

}  // namespace
