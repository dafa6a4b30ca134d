#pragma once
// Where the program's tmux pane lies on the terminal tmux runs in. A
// picture sent through tmux's passthrough is placed by that terminal,
// which knows nothing of panes: its position is moved by the pane's
// offset. Only tmux knows the offset, and it is asked without a shell, by
// a fixed command line in which the environment names only the pane.
#include <optional>
#include <string>
#include <string_view>

namespace graphics {

// Cells from the terminal's top left to the pane's.
struct PaneOffset {
  int cols = 0, rows = 0;
};

// What tmux is asked to expand: the pane's left and top in its window,
// and where the status lines are and how many (above the window they
// move it down).
std::string_view PaneOffsetFormat();
// tmux's expansion of that format; nullopt for anything else (an empty
// answer from a pane that is gone, junk).
std::optional<PaneOffset> ParsePaneOffset(std::string_view answer);
// A pane id as tmux gives it in TMUX_PANE: "%" and digits.
bool IsPaneId(std::string_view pane);
// Asks tmux for the pane's offset; nullopt when `pane` is not a pane id,
// or tmux cannot be run, fails, or has not answered in `timeoutMs`.
std::optional<PaneOffset> AskPaneOffset(const std::string& pane, int timeoutMs);

}  // namespace graphics
