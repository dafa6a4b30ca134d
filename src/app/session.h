#pragma once
// One run of the program on a screen and a console: start-up, title
// screen, key loop, exit. Returns the exit code.
#include "app/options.h"
#include "platform/console.h"
#include "platform/text_screen.h"

namespace app {

int RunSession(const Options& options, platform::TextScreen& screen, platform::Console& console);

}  // namespace app
