#pragma once
// The questions the chart output asks a terminal and how it reads the
// answers. Every question ends with the primary device attributes request,
// which every terminal answers: the answer is whole when those attributes
// have come, and a terminal that knows nothing of the question itself
// answers at once instead of leaving the program to wait for the time-out.
#include <string>
#include <string_view>

namespace graphics {

// Kitty's graphics query and the device attributes.
std::string_view DetectionQuery();
// The largest sixel graphic (XTSMGRAPHICS, read), then the attributes.
std::string_view GraphicsSizeQuery();
// The cell size in pixels (CSI 16 t), then the attributes.
std::string_view CellSizeQuery();

// True once the reply holds the device attributes that end it.
bool ReplyComplete(std::string_view reply);
// Kitty's "OK" to its query.
bool KittyAnswered(std::string_view reply);
// A 4 among the device attributes.
bool SixelAnswered(std::string_view reply);
// "CSI ? 2 ; 0 ; width ; height S": false when the terminal did not say.
bool ParseGraphicsSize(std::string_view reply, int& width, int& height);
// "CSI 6 ; height ; width t": false when the terminal did not say.
bool ParseCellSize(std::string_view reply, int& width, int& height);

// The bytes wrapped for tmux to pass to the terminal it runs in (its
// allow-passthrough option must be on, or tmux drops them).
std::string TmuxPassthrough(std::string_view bytes);

}  // namespace graphics
