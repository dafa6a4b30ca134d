#pragma once
// A small menu toolkit on the text screen: a root list (a horizontal bar or
// a vertical list) whose items may own pull-down lists, each item with a
// name, a position, a hot letter, a code and a help line. The menu saves the
// screen when it is first drawn and puts it back when it is erased.
//
// A choice step reads keys straight from its key source until an item without
// a list is chosen, a select key is pressed, or Esc is pressed with no list
// open; the menu keeps its state (what is open, what is highlighted) from
// one step to the next, so a caller that shows help for a select key can
// simply run the next step.
//
// Keys in a step:
//   Left/Right (Ctrl-S/Ctrl-D) move along a horizontal list, Up/Down
//   (Ctrl-E/Ctrl-X) along a vertical one, wrapping at the ends; Home/End go
//   to the first/last item. Down on a bar item that owns a list opens it.
//   While a pull-down of the bar is open, Left/Right move to the
//   neighbouring bar item and open its pull-down, if it has one.
//   Enter or an item's hot letter (Latin letters in either case) chooses:
//   an item that owns a list opens it, any other ends the step.
//   Esc closes the open list; with none open it ends the step.
//   A select key ends the step with the highlighted item's code.
//   Every other key is ignored.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_source.h"
#include "platform/text_screen.h"

namespace toolkit {

// The eight menu attributes, in this order.
enum MenuColour : int {
  kMenuFrame = 0,
  kMenuHeader = 1,
  kMenuBody = 2,
  kMenuSelected = 3,
  kMenuHot = 4,
  kMenuHelp = 5,
  kMenuDisabled = 6,
  kMenuShadow = 7,
};
using MenuColours = std::array<std::uint8_t, 8>;

enum class MenuOrientation { kHorizontal, kVertical };

// Frame characters (CP866) in the order upper-left, lower-left,
// upper-right, lower-right, horizontal, vertical.
using MenuFrame = std::array<std::uint8_t, 6>;
// "╒╘╕╛═│"
inline constexpr MenuFrame kPullDownFrame{0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xB3};

struct MenuList;

struct MenuItem {
  std::string name;  // CP866
  // Horizontal list: the screen column offset within the list, from 1
  // (position 1 is the list's own column). Vertical list: the line within
  // the list, from 1 (line 1 is just under the top frame line).
  int position = 1;
  int hotPos = 1;  // the hot letter's place within the name, from 1
  int code = 0;
  std::string help;  // CP866, shown on the help row while highlighted
  std::unique_ptr<MenuList> list;  // the pull-down this item owns, if any
};

// A list of items. A horizontal list is drawn as one line at (col, row)
// without a frame, `width` columns wide (0: to the right edge). A vertical
// list is drawn framed with its top-left frame corner at (col, row) and
// `width` columns including the frame (0: wide enough for its items and
// header), the header centred in the top frame line.
struct MenuList {
  int col = 1;
  int row = 1;
  MenuOrientation orientation = MenuOrientation::kVertical;
  MenuFrame frame = kPullDownFrame;
  std::string header;  // CP866
  int width = 0;
  std::vector<MenuItem> items;
  int highlighted = 0;  // index into items; kept while the list is closed
};

struct MenuStep {
  int code = 0;  // code of the chosen or highlighted item
  int key = 0;   // the key that ended the step
};

class Menu {
 public:
  // `selectKeys`: the extra keys that end a step (such as F1); `helpRow`:
  // the screen row of the help lines.
  Menu(platform::TextScreen& screen, platform::KeySource& keys, const MenuColours& colours,
       std::vector<int> selectKeys, int helpRow = 1);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Building, in the manner of nested lists: the first AddList gives the
  // root; every later one becomes the list of the item added last, and
  // items go to the list opened last until CloseList.
  void AddList(int col, int row, MenuOrientation orientation, const MenuFrame& frame,
               std::string header);
  void SetWidth(int width);
  void AddItem(std::string name, int position, int hotPos, int code, std::string help);
  void CloseList();

  // Closes every list and highlights the first item of each.
  void Reset();
  // Draws the menu (saving the screen under it the first time) and runs one
  // choice step. A menu without items ends the step at once with code 0
  // and key Esc.
  MenuStep Choose();
  // Puts back the screen as it was before the menu was first drawn.
  void Erase();

  // Drawn and not yet erased.
  bool Shown() const { return shown_; }
  // The highlighted item of the innermost open list, or null.
  const MenuItem* Highlighted() const;
  // How many lists are open below the root (0: only the root is active).
  int OpenDepth() const { return open_.empty() ? 0 : static_cast<int>(open_.size()) - 1; }
  const MenuList* Root() const { return root_.get(); }

 private:
  MenuList* Active() const { return open_.empty() ? nullptr : open_.back(); }
  bool IsSelectKey(int key) const;
  void Draw();
  void DrawList(const MenuList& list);
  void DrawHelp();
  // Moves the highlight of the active list; `delta` +1/-1 wraps.
  void Move(int delta);
  // Opens the list of the highlighted item of the active list; false when
  // it owns none.
  bool OpenHighlighted();
  // Closes the innermost open list and then, when the root is a bar, moves
  // along it by `delta` and opens the pull-down there.
  void MoveAlongBar(int delta);
  // Chooses item `index` of the active list; true when that ends the step.
  bool ChooseItem(int index, int key, MenuStep& step);

  platform::TextScreen& screen_;
  platform::KeySource& keys_;
  MenuColours colours_;
  std::vector<int> selectKeys_;
  int helpRow_;

  std::unique_ptr<MenuList> root_;
  std::vector<MenuList*> building_;  // lists being built, innermost last
  std::vector<std::unique_ptr<MenuList>> orphans_;  // lists added with no item to own them
  std::vector<MenuList*> open_;      // root first, innermost open list last

  bool shown_ = false;
  std::unique_ptr<platform::TextScreen> saved_;  // the screen before the menu appeared
};

// Folds Latin a-z to upper case; every other code is left as it is.
int MenuFold(int key);

}  // namespace toolkit
