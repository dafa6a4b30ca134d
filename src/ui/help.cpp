/*
 * Opens the help file, keeps it in ui.helpFile and shows numbered topics from it. Both InitHelp
 * overloads end in InitHelpFrom, which either stores the file or shows an error. ShowHelpTopic may
 * run after a failed opening, since it checks the pointer first.
 */
#include "ui/help.h"

#include <cstdlib>
#include <string>

#include "platform/messages.h"
#include "platform/paths.h"
#include "toolkit/help_file.h"
#include "toolkit/help_viewer.h"
#include "ui/prompts.h"

namespace ui {

using platform::Message;
using platform::Msg;

std::string HelpOpenMessage(toolkit::HelpFileResult result, std::string_view baseName) {
  const std::string file = std::string(baseName) + ".HLP";
  switch (result) {
    case toolkit::HelpFileResult::kNotFound:
      return Message(Msg::kHelpFile) + file + Message(Msg::kHelpNotFound);
    case toolkit::HelpFileResult::kTruncated: return Message(Msg::kHelpNoEnd) + file;
    case toolkit::HelpFileResult::kBadFormat:
      return Message(Msg::kHelpFile) + file + Message(Msg::kHelpBadFormat);
    case toolkit::HelpFileResult::kNoMemory: return Message(Msg::kHelpNoMemory);
    // Also taken for kOk, so call this only after a failure.
    default: return Message(Msg::kHelpInitFailed);
  }
}

toolkit::HelpFileResult InitHelpFrom(Ui& ui, std::string_view baseName,
                                     const std::vector<std::string>& dirs) {
  // Dropped before the attempt, so that after a failure ui.helpFile is null and no topic comes
  // from an earlier file.
  ui.helpFile.reset();
  std::shared_ptr<toolkit::HelpFile> file;
  const toolkit::HelpFileResult result =
      toolkit::OpenHelpFile(std::string(baseName) + ".HLP", dirs, file);
  if (result == toolkit::HelpFileResult::kOk) {
    ui.helpFile = std::move(file);
    return result;
  }
  ShowError(ui, HelpOpenMessage(result, baseName));
  return result;
}

void InitHelp(Ui& ui, std::string_view baseName, std::string_view programDir) {
  InitHelpFrom(ui, baseName, toolkit::HelpSearchDirs(programDir, std::getenv("PATH")));
}

void InitHelp(Ui& ui, std::string_view baseName) {
  InitHelp(ui, baseName, platform::ProgramDirectory());
}

void ShowHelpTopic(Ui& ui, int topic) {
  toolkit::HelpWindow window;
  window.colours = ui.colours.help;
  // No open file and a failed ShowHelp both fall through to the same message.
  if (ui.helpFile && toolkit::ShowHelp(ui.screen, ui.console, *ui.helpFile, topic, window)) return;
  std::string number = std::to_string(topic);
  // Right-aligns the number in six places: 42 gets four blanks before it; longer numbers stay
  // whole.
  if (number.size() < 6) number.insert(0, 6 - number.size(), ' ');
  ShowError(ui, Message(Msg::kHelpNoTopic) + number);
}

}  // namespace ui
