/*
 * Turns the argument list into one CommandLine in a single pass from left to right. The action
 * stays at its default, running, unless the pass meets a help or version request or an error. Each
 * of these returns at once, so the first one met decides and later arguments are not looked at.
 * Byte counts go through a strict parser; other option values are stored as given.
 */
#include "app/command_line.h"

#include <charconv>

#include "platform/variant.h"

namespace app {
namespace {

// The free-memory figure on row 1 has twelve places before the mode
// indicators; a larger budget would run into them.
constexpr std::size_t kLargestHeap = 999'999'999'999;

// Takes plain decimal digits only: "400000" passes, while "", "-5" and " 5" fail. The result is
// written only on success, so a refused text leaves out as it was.
bool ParseBytes(const std::string& text, std::size_t& out) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const char* end = text.data() + text.size();
  std::size_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first non-digit without an error: for "400k" ptr stands at the k, and
  // comparing it with end refuses the text. Overflow shows in ec.
  if (ec != std::errc() || ptr != end || value > kLargestHeap) return false;
  out = value;
  return true;
}

}  // namespace

std::string UsageText() {
  return std::string("Usage: ") + platform::Variant::kProgramName + " [options] [TABLE]\n" +
         "A spreadsheet for numerical optimisation; TABLE (a .KMR file) is loaded at start.\n"
         "\n"
         "  --help             show this text and exit\n"
         "  --version          show the version and exit\n"
         "  --mono             use the monochrome colour scheme\n"
         "  --heap BYTES       memory budget for cells and the optimiser (default 400000)\n"
         "  --keys SCRIPT      run without a terminal, typing the keys of SCRIPT\n"
         "  --dump FILE        at the end, write the screen to FILE as UTF-8 text\n"
         "  --chart-dir DIR    without a terminal: save every chart as DIR/chart-NNN.png\n"
         "  --result FILE      at the end, write the last search to FILE as JSON\n"
         "  --                 end of options\n"
         "\n"
         "Keys, files, environment and exit codes: man kaldimo.\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  auto fail = [&cl](std::string message) {
    cl.action = CommandLine::Action::kError;
    cl.error = std::move(message);
    return cl;
  };
  bool optionsEnded = false;
  bool haveTable = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are too short to be options, so they count as the table.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      if (!haveTable) cl.options.table = arg;
      haveTable = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    // The split is at the first '=', so "--dump=a=b" gives the value "a=b".
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const bool takesValue = name == "--heap" || name == "--keys" || name == "--dump" || name == "--chart-dir" ||
                            name == "--result";
    if (!takesValue && hasValue) return fail("option " + name + " takes no value");
    if (takesValue && !hasValue) {
      if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
      // The next argument is taken whatever it looks like: "--keys --mono" makes "--mono" the
      // script.
      value = args[++i];
    }
    if (name == "--help") {
      cl.action = CommandLine::Action::kHelp;
      return cl;
    }
    if (name == "--version") {
      cl.action = CommandLine::Action::kVersion;
      return cl;
    }
    if (name == "--mono") {
      cl.options.mono = true;
    } else if (name == "--heap") {
      if (!ParseBytes(value, cl.options.heap))
        return fail("--heap needs a whole number of bytes up to 999999999999, not \"" + value + "\"");
    } else if (name == "--keys") {
      cl.options.keysScript = value;
    } else if (name == "--dump") {
      cl.options.dumpFile = value;
    } else if (name == "--chart-dir") {
      cl.options.chartDir = value;
    } else if (name == "--result") {
      cl.options.resultFile = value;
    } else {
      return fail("unknown option " + name);
    }
    // Reached with an empty value by "--dump=" for instance; an empty --heap has already failed in
    // ParseBytes.
    if (takesValue && value.empty()) return fail("option " + name + " needs a value");
  }
  return cl;
}

}  // namespace app
