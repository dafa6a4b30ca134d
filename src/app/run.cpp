#include "app/run.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "files/recovery.h"
#include "platform/file_io.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "platform/paths.h"
#include "platform/screen_dump.h"
#include "platform/terminal_ncurses.h"
#include "platform/text_screen.h"
#include "platform/variant.h"

namespace app {
namespace {

constexpr const char* kName = platform::Variant::kProgramName;
constexpr int kUsageError = 2;
constexpr int kRunError = 1;

// A key script is read as a table file is: a regular file only (a device
// such as /dev/zero would deliver bytes without end), of bounded size.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Loads --keys before anything starts, so a faulty script never half runs.
bool LoadScript(const std::string& path, platform::HeadlessConsole& console) {
  std::string text;
  switch (platform::ReadWholeFile(path, kMaxScriptBytes, text)) {
    case platform::ReadResult::kOk: break;
    case platform::ReadResult::kCannotOpen:
      std::cerr << kName << ": cannot read the key script " << path << " (no such regular file)\n";
      return false;
    case platform::ReadResult::kReadError:
      std::cerr << kName << ": cannot read the key script " << path << " (read error)\n";
      return false;
    case platform::ReadResult::kTooLarge:
      std::cerr << kName << ": cannot read the key script " << path << " (larger than 16 MiB)\n";
      return false;
  }
  std::vector<int> keys;
  std::string error;
  if (!platform::ParseKeyScript(text, keys, error)) {
    std::cerr << kName << ": " << path << ": " << error << "\n";
    return false;
  }
  for (int k : keys) console.Push(k);
  return true;
}

int WriteDump(const Options& options, const platform::TextScreen& screen, int code) {
  if (options.dumpFile.empty()) return code;
  std::string error;
  if (platform::WriteScreenDump(screen, options.dumpFile, error)) return code;
  std::cerr << kName << ": cannot write the screen dump: " << error << "\n";
  return kRunError;
}

}  // namespace

int Main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  CommandLine cl = ParseCommandLine(args);
  switch (cl.action) {
    case CommandLine::Action::kHelp:
      std::cout << UsageText();
      return 0;
    case CommandLine::Action::kVersion:
      std::cout << platform::VersionText() << "\n";
      return 0;
    case CommandLine::Action::kError:
      std::cerr << kName << ": " << cl.error << "\n\n" << UsageText();
      return kUsageError;
    case CommandLine::Action::kRun:
      break;
  }
  Options& options = cl.options;
  options.programDir = platform::ProgramDirectory();

  // The screen outlives the console: the dump is written after the
  // terminal has been given back.
  auto screen = std::make_unique<platform::TextScreen>();
  if (!options.keysScript.empty()) {
    platform::HeadlessConsole console(!options.mono);
    if (!LoadScript(options.keysScript, console)) return kUsageError;
    const int code = RunSession(options, *screen, console);
    return WriteDump(options, *screen, code);
  }

  std::string error;
  int code = 0;
  {
    std::unique_ptr<platform::TerminalConsole> console =
        platform::TerminalConsole::Open(*screen, options.mono, error);
    if (!console) {
      std::cerr << kName << ": " << error << "\n";
      return kRunError;
    }
    options.stateDir = files::RecoveryDirectory();
    options.tempDir = files::TemporaryDirectory();
    code = RunSession(options, *screen, *console);
  }
  code = WriteDump(options, *screen, code);
  // SIGTERM was held until the work was kept and the terminal given back;
  // now it takes its course, so whoever sent it sees the program end by it.
  if (platform::TerminalConsole::TerminateRequested()) {
    std::signal(SIGTERM, SIG_DFL);
    std::raise(SIGTERM);
  }
  return code;
}

}  // namespace app
