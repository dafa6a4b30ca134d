/*
 * Builds a tree of menu lists and runs it on the text screen one choice at a time. While building,
 * a stack of lists decides where the next item or list goes, and the tree itself owns its lists
 * through their items. Choose then loops: it redraws, reads a key, and either changes the
 * highlight and the path of open lists or returns a code with the key. That path and the
 * highlights outlive the call, so the next step carries on from the same place. Drawing starts
 * from the saved screen, which has to be taken before the first draw and is given back by Erase.
 */
#include "toolkit/menu.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/keys.h"

namespace toolkit {

namespace key = platform::key;
using platform::TextScreen;

namespace {

// WordStar control keys, which menus of this kind accept beside the arrows.
constexpr int kCtrlD = 4;   // right
constexpr int kCtrlE = 5;   // up
constexpr int kCtrlS = 19;  // left
constexpr int kCtrlX = 24;  // down

// Gives -1 when the hot position lies past the end of the name. Going through unsigned char keeps
// CP866 letters from 0x80 up positive, so none of them can be mistaken for -1.
int HotChar(const MenuItem& item) {
  const std::size_t at = item.hotPos >= 1 ? static_cast<std::size_t>(item.hotPos - 1) : 0;
  if (at >= item.name.size()) return -1;
  return static_cast<unsigned char>(item.name[at]);
}

// A list without items counts as no list, so it is never opened and its owner ends the step like a
// plain item. Choose depends on this: it dereferences Highlighted() without a test, which needs an
// item in the active list.
bool OwnsList(const MenuItem& item) { return item.list && !item.list->items.empty(); }

// Goes down through closed lists too, since each keeps its own highlight while it is closed.
void ResetList(MenuList& list) {
  list.highlighted = 0;
  for (MenuItem& item : list.items)
    if (item.list) ResetList(*item.list);
}

// The frame-inclusive width of a vertical list: the one set, or room for
// the longest name with a space either side, and for the header.
int VerticalWidth(const MenuList& list) {
  // The minimum of 2 is the two side lines. It keeps the inner width from going negative, which
  // DrawList would otherwise turn into a huge header length.
  if (list.width > 0) return std::max(list.width, 2);
  std::size_t inner = list.header.size();
  // With a longest name of 8 and a header of 6, the inner width is max(6, 10) = 10 and the whole
  // list is 12 wide.
  for (const MenuItem& item : list.items) inner = std::max(inner, item.name.size() + 2);
  return static_cast<int>(inner) + 2;
}

// Takes the highest position, not the number of items, so gaps stay as blank lines: items at 1, 2
// and 4 give four lines with the third empty.
int VerticalLines(const MenuList& list) {
  int lines = 0;
  for (const MenuItem& item : list.items) lines = std::max(lines, item.position);
  return lines;
}

}  // namespace

int MenuFold(int key) { return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key; }

Menu::Menu(platform::TextScreen& screen, platform::KeySource& keys, const MenuColours& colours,
           std::vector<int> selectKeys, int helpRow)
    : screen_(screen),
      keys_(keys),
      colours_(colours),
      selectKeys_(std::move(selectKeys)),
      helpRow_(helpRow) {}

Menu::~Menu() = default;

void Menu::AddList(int col, int row, MenuOrientation orientation, const MenuFrame& frame,
                   std::string header) {
  auto list = std::make_unique<MenuList>();
  list->col = col;
  list->row = row;
  list->orientation = orientation;
  list->frame = frame;
  list->header = std::move(header);
  // The raw pointer stays good after the move into an owner, because the list itself stays put on
  // the heap. It also survives the growth of an items vector, which moves only the MenuItem that
  // holds the owning pointer.
  MenuList* raw = list.get();
  if (!root_) {
    root_ = std::move(list);
  } else if (!building_.empty() && !building_.back()->items.empty()) {
    building_.back()->items.back().list = std::move(list);
  } else {
    orphans_.push_back(std::move(list));  // no item to own it: never shown
  }
  // Pushed even when the list has no owner, so that the matching CloseList pops this list and not
  // its parent.
  building_.push_back(raw);
}

void Menu::SetWidth(int width) {
  if (!building_.empty()) building_.back()->width = width;
}

void Menu::AddItem(std::string name, int position, int hotPos, int code, std::string help) {
  if (building_.empty()) return;
  MenuItem item;
  item.name = std::move(name);
  item.position = position;
  item.hotPos = hotPos;
  item.code = code;
  item.help = std::move(help);
  building_.back()->items.push_back(std::move(item));
}

void Menu::CloseList() {
  if (!building_.empty()) building_.pop_back();
}

// Leaves the saved screen and the shown flag alone; the next Choose opens the root again and
// redraws.
void Menu::Reset() {
  open_.clear();
  if (root_) ResetList(*root_);
}

const MenuItem* Menu::Highlighted() const {
  const MenuList* list = Active();
  if (list == nullptr || list->items.empty()) return nullptr;
  return &list->items[static_cast<std::size_t>(list->highlighted)];
}

bool Menu::IsSelectKey(int key) const {
  return std::find(selectKeys_.begin(), selectKeys_.end(), key) != selectKeys_.end();
}

MenuStep Menu::Choose() {
  if (!root_ || root_->items.empty()) return {0, key::kEsc};
  if (!shown_) {
    // The copy must come before the first Draw, which begins by writing it back to the screen.
    saved_ = std::make_unique<TextScreen>(screen_);
    shown_ = true;
  }
  if (open_.empty()) open_.push_back(root_.get());
  for (;;) {
    Draw();
    const int key = keys_.ReadKey();
    // Fetched anew in each round, since the key handled before may have opened or closed a list.
    MenuList& list = *Active();
    const bool horizontal = list.orientation == MenuOrientation::kHorizontal;
    // Looks only at the direct parent: a list opened from a vertical pull-down does not react to
    // Left and Right, even when the root is a bar.
    const bool underBar = open_.size() >= 2 &&
                          open_[open_.size() - 2]->orientation == MenuOrientation::kHorizontal;
    // Tested before everything else, so a select key wins over a hot letter or a movement key with
    // the same code.
    if (IsSelectKey(key)) return {Highlighted()->code, key};
    MenuStep step;
    switch (key) {
      case key::kEsc:
        if (OpenDepth() > 0) {
          open_.pop_back();
          continue;
        }
        return {Highlighted()->code, key};
      case key::kEnter:
        if (ChooseItem(list.highlighted, key, step)) return step;
        continue;
      case key::kHome:
        list.highlighted = 0;
        continue;
      case key::kEnd:
        list.highlighted = static_cast<int>(list.items.size()) - 1;
        continue;
      case key::kLeft:
      case kCtrlS:
        if (horizontal) Move(-1);
        else if (underBar) MoveAlongBar(-1);
        continue;
      case key::kRight:
      case kCtrlD:
        if (horizontal) Move(+1);
        else if (underBar) MoveAlongBar(+1);
        continue;
      case key::kUp:
      case kCtrlE:
        if (!horizontal) Move(-1);
        continue;
      case key::kDown:
      case kCtrlX:
        if (horizontal) OpenHighlighted();
        else Move(+1);
        continue;
      default:
        break;
    }
    // Both sides are folded, so "f" finds "F"; codes outside a-z must match exactly. The first
    // matching item wins when two share a hot letter.
    const int wanted = MenuFold(key);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      if (MenuFold(HotChar(list.items[i])) != wanted) continue;
      if (ChooseItem(static_cast<int>(i), key, step)) return step;
      break;
    }
  }
}

void Menu::Erase() {
  if (!shown_) return;
  screen_ = *saved_;
  saved_.reset();
  shown_ = false;
}

void Menu::Move(int delta) {
  MenuList& list = *Active();
  const int n = static_cast<int>(list.items.size());
  if (n == 0) return;
  // Adding n before the second remainder handles the step back from the first item: with 5 items,
  // 0 - 1 gives -1 % 5 = -1, then 4, the last one.
  list.highlighted = ((list.highlighted + delta) % n + n) % n;
}

bool Menu::OpenHighlighted() {
  MenuList& list = *Active();
  if (list.items.empty()) return false;
  MenuItem& item = list.items[static_cast<std::size_t>(list.highlighted)];
  if (!OwnsList(item)) return false;
  open_.push_back(item.list.get());
  return true;
}

// The pull-down has to be popped first, because Move and OpenHighlighted both act on the active
// list, which is then the bar. If the new bar item owns no list, only the bar stays open.
void Menu::MoveAlongBar(int delta) {
  open_.pop_back();
  Move(delta);
  OpenHighlighted();
}

// The highlight is set before opening, since OpenHighlighted goes by it. An item reached by its
// hot letter therefore stays highlighted, and `step` is filled only on a true return.
bool Menu::ChooseItem(int index, int key, MenuStep& step) {
  MenuList& list = *Active();
  list.highlighted = index;
  if (OpenHighlighted()) return false;
  step = {list.items[static_cast<std::size_t>(index)].code, key};
  return true;
}

void Menu::Draw() {
  // Each step starts from the saved screen, so whatever was drawn over the
  // menu meanwhile (a help window, a message) and any list closed since
  // leaves nothing behind.
  screen_ = *saved_;
  // Root first, so that a pull-down is drawn over the lists it hangs from.
  for (const MenuList* list : open_) DrawList(*list);
  DrawHelp();
}

void Menu::DrawList(const MenuList& list) {
  if (list.orientation == MenuOrientation::kHorizontal) {
    const int width = list.width > 0 ? list.width : TextScreen::kCols - list.col + 1;
    screen_.Fill(list.row, list.col, width, ' ', colours_[kMenuBody]);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      const MenuItem& item = list.items[i];
      const int col = list.col + item.position - 1;
      if (static_cast<int>(i) == list.highlighted) {
        screen_.Write(list.row, col, item.name, colours_[kMenuSelected]);
        continue;
      }
      screen_.Write(list.row, col, item.name, colours_[kMenuBody]);
      if (HotChar(item) >= 0) screen_.SetAttr(list.row, col + item.hotPos - 1, 1, colours_[kMenuHot]);
    }
    return;
  }

  const int width = VerticalWidth(list);
  const int inner = width - 2;
  const int lines = VerticalLines(list);
  const int left = list.col;
  const int right = list.col + width - 1;
  const auto edge = [&](int row, std::uint8_t leftCorner, std::uint8_t rightCorner) {
    screen_.Fill(row, left, 1, static_cast<char>(leftCorner), colours_[kMenuFrame]);
    screen_.Fill(row, left + 1, inner, static_cast<char>(list.frame[4]), colours_[kMenuFrame]);
    screen_.Fill(row, right, 1, static_cast<char>(rightCorner), colours_[kMenuFrame]);
  };
  const char side = static_cast<char>(list.frame[5]);

  edge(list.row, list.frame[0], list.frame[2]);
  if (!list.header.empty()) {
    const std::string_view header = std::string_view(list.header).substr(0, static_cast<std::size_t>(inner));
    // An odd space left over goes to the right: an inner width of 11 and a header of 6 leave 5, so
    // the header starts 2 columns in.
    const int at = left + 1 + (inner - static_cast<int>(header.size())) / 2;
    screen_.Write(list.row, at, header, colours_[kMenuHeader]);
  }
  for (int line = 1; line <= lines; ++line) {
    const int row = list.row + line;
    screen_.Fill(row, left, 1, side, colours_[kMenuFrame]);
    screen_.Fill(row, left + 1, inner, ' ', colours_[kMenuBody]);
    screen_.Fill(row, right, 1, side, colours_[kMenuFrame]);
  }
  edge(list.row + lines + 1, list.frame[1], list.frame[3]);

  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const MenuItem& item = list.items[i];
    // A position below 1 would fall on or above the top frame line.
    if (item.position < 1) continue;
    const int row = list.row + item.position;
    // A blank, then the name, as one field of the list's inner width.
    const std::uint8_t attr =
        colours_[static_cast<int>(i) == list.highlighted ? kMenuSelected : kMenuBody];
    screen_.WriteField(row, left + 1, " ", std::min(inner, 1), attr);
    screen_.WriteField(row, left + 2, item.name, inner - 1, attr);
    if (static_cast<int>(i) == list.highlighted) continue;
    // The name starts at left + 2, so hot position 1 lands on its first letter. The test against
    // `right` keeps a cut-off hot letter from recolouring the frame.
    const int hotCol = left + 1 + item.hotPos;  // after the leading space
    if (HotChar(item) >= 0 && hotCol < right) screen_.SetAttr(row, hotCol, 1, colours_[kMenuHot]);
  }
}

void Menu::DrawHelp() {
  const MenuItem* item = Highlighted();
  screen_.WriteField(helpRow_, 1, item != nullptr ? std::string_view(item->help) : std::string_view(),
                     TextScreen::kCols, colours_[kMenuHelp]);
}

}  // namespace toolkit
