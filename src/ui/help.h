#pragma once
// Context help: opening KALDIMO.HLP at start and showing numbered topics.
#include <string_view>

#include "ui/ui.h"

namespace ui {

// Opens `baseName`.HLP (current directory, program directory, install data
// directory, PATH); on failure shows the message for its result code.
void InitHelp(Ui& ui, std::string_view baseName);
// Shows a topic, or the missing-topic message.
void ShowHelpTopic(Ui& ui, int topic);

}  // namespace ui
