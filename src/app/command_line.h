#pragma once
// The command line: kaldimo [options] [TABLE].
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  Options options;
  std::string error;  // for kError: what was wrong
};

// Reads the arguments after the program name. Options may be given as
// "--heap 1000" or "--heap=1000"; "--" ends them; the first other argument
// is the table, and further ones are ignored.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text of --help (and, after an error, on stderr).
std::string UsageText();

}  // namespace app
