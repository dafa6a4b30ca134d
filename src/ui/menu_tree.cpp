// The main menu's tree, built from the caller's entries at the first call
// and kept for the session, and its run.
#include "ui/menu_tree.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/keys.h"
#include "toolkit/menu.h"
#include "ui/help.h"
#include "ui/screen_layout.h"

namespace ui {
namespace {

// The bar's frame is six blanks (code 255): it has no visible frame.
constexpr toolkit::MenuFrame kBlankFrame{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// An item's help line in CP866. The entries' texts live as long as the
// program, so each is converted once, not at every session's first menu.
const std::string& HelpLine(const MenuEntry& entry) {
  static std::map<const char*, std::string> converted;
  auto [at, fresh] = converted.try_emplace(entry.help);
  if (fresh) at->second = platform::FromUtf8(entry.help);
  return at->second;
}

void BuildTree(toolkit::Menu& menu, std::span<const MenuEntry> entries) {
  menu.AddList(1, layout::kMenuBarRow, toolkit::MenuOrientation::kHorizontal, kBlankFrame, "");
  for (const MenuEntry& bar : entries) {
    if (bar.parent != kOnBar) continue;
    menu.AddItem(bar.name, bar.place, bar.hot, bar.code, HelpLine(bar));
    if (bar.listCol == 0) continue;
    menu.AddList(bar.listCol, layout::kPullDownRow, toolkit::MenuOrientation::kVertical,
                 toolkit::kPullDownFrame, bar.name);
    if (bar.listWidth > 0) menu.SetWidth(bar.listWidth);
    for (const MenuEntry& item : entries)
      if (item.parent == bar.code)
        menu.AddItem(item.name, item.place, item.hot, item.code, HelpLine(item));
    menu.CloseList();
  }
  menu.CloseList();
}

int HelpTopicOf(std::span<const MenuEntry> entries, int code) {
  for (const MenuEntry& e : entries)
    if (e.code == code) return e.helpTopic;
  return code;
}

// The tree of `entries`, built once for them and the menu colours in use.
toolkit::Menu& TreeOf(Ui& ui, std::span<const MenuEntry> entries) {
  Ui::BuiltMenu& built = ui.builtMenu;
  // One left on screen (a key script ended inside it) is not taken again.
  if (!built.menu || built.menu->Shown() || built.entries != entries.data() ||
      built.colours != ui.colours.menu) {
    built.menu = std::make_shared<toolkit::Menu>(ui.screen, ui.console, ui.colours.menu,
                                                 std::vector<int>{platform::key::kF1});
    BuildTree(*built.menu, entries);
    built.entries = entries.data();
    built.colours = ui.colours.menu;
  }
  return *built.menu;
}

}  // namespace

int OpenMenu(Ui& ui, std::span<const MenuEntry> entries) {
  toolkit::Menu& menu = TreeOf(ui, entries);
  menu.Reset();
  int code = kNoCommand;
  for (;;) {
    const toolkit::MenuStep step = menu.Choose();
    // The toolkit hands back Esc only from the bar itself: leave the menu
    // without running anything, rather than running the highlighted item.
    if (step.key == platform::key::kEsc) break;
    ui.helpContext = HelpTopicOf(entries, step.code);
    if (step.key == platform::key::kF1) {
      ShowHelpTopic(ui, ui.helpContext);
      continue;
    }
    code = step.code;
    break;
  }
  menu.Erase();
  return code;
}

}  // namespace ui
