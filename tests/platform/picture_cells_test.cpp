#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/picture_terminal.h"

namespace platform {
namespace {

// The bright colours go as 90-97 and 100-107, whatever the terminfo; a
// colour is sent only where it changes; each row starts with its own
// cursor move.
TEST(PictureCellsAnsi, RowsPlacedColoursOnlyWhereTheyChange) {
  const std::vector<PictureCell> cells = {
      {U'\u2580', 12, 0}, {U'\u2580', 12, 0}, {U' ', 7, 8},  // bright blue on black twice, then on grey
      {U'\u2584', 1, 14}, {U'x', 15, 9}, {U'\u2588', 3, 3},
  };
  EXPECT_EQ(PictureCellsAnsi(cells, 2, 3, 4, 10, true),
            "\x1b[5;11H\x1b[94;40m\xe2\x96\x80\xe2\x96\x80\x1b[37;100m "
            "\x1b[6;11H\x1b[31;106m\xe2\x96\x84\x1b[97;101mx\x1b[33;43m\xe2\x96\x88\x1b[0m");
  EXPECT_EQ(PictureCellsAnsi(cells, 1, 3, 0, 0, false), "\x1b[1;1H\xe2\x96\x80\xe2\x96\x80 \x1b[0m");
  // The fixed colours of a 256-colour terminal.
  EXPECT_EQ(PictureCellsAnsi({{U'x', 63, 16}, {U'y', 231, 7}}, 1, 2, 0, 0, true),
            "\x1b[1;1H\x1b[38;5;63;48;5;16mx\x1b[38;5;231;47my\x1b[0m");
}

}  // namespace
}  // namespace platform
