// The worked example of the user guide, run as the user would run its key
// script: the trace and the final screen must be what the guide shows.
// The trace is CP866; iconv turns it into UTF-8 to compare.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits a file at each end mark, without the marks. "a\r\nb\r\n" gives two lines, since a closing
// mark adds no empty one, while two marks in a row do give an empty line. A file that cannot be
// opened gives no lines. The end mark must not be empty.
std::vector<std::string> Lines(const std::string& path, const char* end) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = text.find(end, at);
    if (next == std::string::npos) next = text.size();
    out.push_back(text.substr(at, next - at));
    at = next + std::string(end).size();
  }
  return out;
}

TEST(WorkedExample, RosenbrockTraceAndScreen) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs apart; the directory is cleared first in case an earlier
  // process had the same id.
  const fs::path dir = fs::temp_directory_path() / ("kaldimo_example_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The cd happens in the child shell, so NONAME.TRS and screen.txt land in the temporary
  // directory and the test's own directory stays as it was. Joined by &&, the command returns 0
  // only if the program and iconv both succeed.
  const std::string command = "cd '" + dir.string() + "' && '" + KALDIMO_BINARY + "' --keys '" +
                              KALDIMO_SOURCE_DIR + "/examples/rosenbrock.keys' --dump screen.txt && iconv -f CP866 -t UTF-8 NONAME.TRS > trace.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);

  const std::vector<std::string> trace = Lines((dir / "trace.txt").string(), "\r\n");
  // kaldimo6 runs the same search on 6-byte reals: the same counts, its
  // own last digits, and its trace's number format.
  const bool six = std::string(KALDIMO_PROGRAM) == "kaldimo6";
  const std::vector<std::string> local = {
      "",
      "",
      "Поиск локального экстремума",
      "Начало спуска из начальной точки при следующих данных:",
      "Число переменных минимизируемой функции = 2",
      "НОМЕР       НАЧАЛЬНАЯ      АБСОЛЮТНАЯ",
      " П/П        ТОЧКА          ПОГРЕШНОСTЬ",
      six ? "      1) -1.20000000E+00  1.96078431E-04" : "      1) -1.200000E+0000  1.960784E-0004",
      six ? "      2)  1.00000000E+00  1.96078431E-04" : "      2)  1.000000E+0000  1.960784E-0004",
      "",
      "Локальным  поиском найден новый минимум:",
      "",
      "Расчетов функции от начала спуска = 396",
      six ? "Значение минимизируемой функции =  1.32214652E-09 при переменных:"
          : "Значение минимизируемой функции =  1.319968E-0009 при переменных:",
      six ? " 9.99971338E-01  9.99940439E-01 " : " 9.999713E-0001  9.999404E-0001 ",
      "",
      "Поиск из заданных начальных точек завершен",
  };
  // Guards the iterator arithmetic on the next line, which would run past the end of a shorter
  // trace.
  ASSERT_GT(trace.size(), local.size());
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + local.size()), local);
  const std::vector<std::string> last = {
      "Глобальным поиском найден уже известный минимум:",
      "",
      "Параметр глобальности шага поиска = 8",
      "Количество расчетов минимизируемой функции:",
      "oт начала спуска всего = 231 и до последнего уменьшения = 230",
      six ? "Значение минимизируемой функции =  7.51907177E-22 при переменных:"
          : "Значение минимизируемой функции =  2.671311E-0036 при переменных:",
      six ? " 1.00000000E+00  1.00000000E+00 " : " 1.000000E+0000  1.000000E+0000 ",
      "",
      "Поиск из заданных начальных точек завершен",
  };
  ASSERT_GT(trace.size(), last.size());
  // Compared from the end backwards, so the trace between the opening search and these closing
  // lines is not checked.
  EXPECT_EQ(std::vector<std::string>(trace.end() - static_cast<long>(last.size()), trace.end()), last);

  const std::vector<std::string> screen = Lines((dir / "screen.txt").string(), "\n");
  ASSERT_GE(screen.size(), 7u);
  // Index 5 is the sixth screen line, sheet row 2: three characters of row label, then the 12 of
  // column A. Both variables show 1.000, the minimum found.
  EXPECT_EQ(screen[5].substr(0, 15), "2         1.000");
  EXPECT_EQ(screen[6].substr(0, 15), "3         1.000");
  // A failed ASSERT above returns before this, and the directory then remains with its trace and
  // screen.
  fs::remove_all(dir);
}

}  // namespace
