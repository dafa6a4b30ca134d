#pragma once
// Context help: opening KALDIMO.HLP at start and showing numbered topics.
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/help_file.h"
#include "ui/ui.h"

namespace ui {

// Opens `baseName`.HLP (current directory, program directory, install data
// directory, PATH); on failure shows the message for its result.
void InitHelp(Ui& ui, std::string_view baseName);
// As above, with the program's directory given (app::Options::programDir)
// instead of asking the system for it.
void InitHelp(Ui& ui, std::string_view baseName, std::string_view programDir);
// As above, looking only in `dirs`, in order; answers the result.
toolkit::HelpFileResult InitHelpFrom(Ui& ui, std::string_view baseName,
                                     const std::vector<std::string>& dirs);
// The message shown when opening `baseName`.HLP answered `result` (not 0).
std::string HelpOpenMessage(toolkit::HelpFileResult result, std::string_view baseName);
// Shows a topic, or the missing-topic message.
void ShowHelpTopic(Ui& ui, int topic);

}  // namespace ui
