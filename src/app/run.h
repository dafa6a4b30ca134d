#pragma once
// The program as a whole: parse the command line, pick the terminal or the
// headless back end, run a session, restore the terminal.

namespace app {

int Main(int argc, char** argv);

}  // namespace app
