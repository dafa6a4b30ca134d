// The key reader and the one-line editors of row 3.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "ui/help.h"
#include "ui/prompts.h"
#include "ui/screen_layout.h"
#include "ui/status_area.h"

namespace ui {
namespace {

namespace key = platform::key;

using layout::kEditRow;
constexpr std::size_t kLineLimit = 79;  // a cell holds at most 79 characters

// Pseudographic input: the nine keys Q W E / A S D / Z X C draw the
// corners, T-pieces and cross of a frame in their keyboard places, R and T
// the straight lines.
int PseudoChar(int key) {
  switch (key) {
    case 'Q': case 'q': return 218;  // ┌
    case 'W': case 'w': return 194;  // ┬
    case 'E': case 'e': return 191;  // ┐
    case 'A': case 'a': return 195;  // ├
    case 'S': case 's': return 197;  // ┼
    case 'D': case 'd': return 180;  // ┤
    case 'Z': case 'z': return 192;  // └
    case 'X': case 'x': return 193;  // ┴
    case 'C': case 'c': return 217;  // ┘
    case 'R': case 'r': return 196;  // ─
    case 'T': case 't': return 179;  // │
    default: return key;
  }
}

struct Editor {
  Ui& ui;
  std::string& line;
  std::string_view allowed;
  std::size_t maximum;
  bool cellEditor;
  // A long line (a file name) may exceed the row: it is neither cut nor
  // shown whole, the row scrolls to keep the cursor in view.
  bool longLine = false;
  std::size_t pos = 1;  // cursor position, 1 .. length + 1
  std::size_t first = 0;  // index of the first character shown
  bool insert = true;
  bool pseudo = false;

  void ShowModes() {
    if (cellEditor) ShowEditModes(ui, insert, pseudo, true);
  }

  // A line that fits is shown from its start, the cursor may then stand
  // just behind it in column 80; a longer one keeps the cursor within the
  // 79 columns of the line.
  void Scroll() {
    if (line.size() <= kLineLimit) {
      first = 0;
      return;
    }
    if (pos <= first) first = pos - 1;
    if (pos - first > kLineLimit) first = pos - kLineLimit;
  }

  void Display() {
    Scroll();
    ui.screen.WriteField(kEditRow, 1, std::string_view(line).substr(first, kLineLimit),
                         static_cast<int>(kLineLimit), ui.Colour(24));
    ui.screen.PlaceCursor(kEditRow, static_cast<int>(pos - first));
  }

  void Type(int key) {
    if (key < 32 || key > 254) return;
    const char ch = static_cast<char>(key);
    if (!allowed.empty() && allowed.find(ch) == std::string_view::npos) return;
    if (line.size() >= maximum) return;
    if (insert || pos > line.size()) line.insert(pos - 1, 1, ch);
    else line[pos - 1] = ch;
    ++pos;
  }

  // The next key after the pseudographic switch has had its say; F3 comes
  // back as 0 when it only switched the input off.
  int NextKey() {
    int key = GetKey(ui);
    if (!cellEditor) return key;
    if (key == key::kF3 && !pseudo) {
      pseudo = true;
      ShowModes();
      key = GetKey(ui);
    }
    if (pseudo) key = PseudoChar(key);
    if (key == key::kF3 && pseudo) {
      pseudo = false;
      ShowModes();
      return 0;
    }
    return key;
  }

  bool Run() {
    if (!longLine && line.size() > kLineLimit) line.resize(kLineLimit);
    if (line.size() == 1 && static_cast<unsigned char>(line[0]) == key::kIns) {
      line.clear();
      insert = false;
    } else if (cellEditor && line.size() == 1 &&
               static_cast<unsigned char>(line[0]) == key::kF3) {
      line.clear();
      pseudo = true;
    }
    pos = line.size() + 1;
    SetEditCursor(ui, insert);
    ShowModes();

    bool accepted = true;
    for (bool done = false; !done;) {
      Display();
      const int key = NextKey();
      switch (key) {
        case 0:
          break;
        case key::kEnter:
        case key::kUp:
        case key::kDown:
          done = true;
          break;
        case key::kEsc:
          line.clear();
          accepted = false;
          done = true;
          break;
        case key::kBackspace:
          if (pos > 1) {
            line.erase(pos - 2, 1);
            --pos;
          }
          break;
        case key::kDel:
          if (pos <= line.size()) line.erase(pos - 1, 1);
          break;
        case key::kLeft:
          if (pos > 1) --pos;
          break;
        case key::kRight:
          if (pos <= line.size()) ++pos;
          break;
        case key::kHome:
          pos = 1;
          break;
        case key::kEnd:
          pos = line.size() + 1;
          break;
        case key::kIns:
          insert = !insert;
          SetEditCursor(ui, insert);
          ShowModes();
          break;
        default:
          Type(key);
          break;
      }
    }

    ClearMessageLine(ui);
    SetCursorShape(ui, ui.cursors.hidden);
    if (cellEditor) ShowEditModes(ui, insert, pseudo, false);
    return accepted;
  }
};

bool Edit(Ui& ui, std::string& line, std::string_view allowed, int maximum, bool cellEditor) {
  const std::size_t cap =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(maximum, 0)), kLineLimit);
  Editor editor{ui, line, allowed, cap, cellEditor};
  return editor.Run();
}

bool EditLong(Ui& ui, std::string& line, std::string_view allowed, std::size_t maximum) {
  Editor editor{ui, line, allowed, maximum, false};
  editor.longLine = true;
  return editor.Run();
}

}  // namespace

int GetKey(Ui& ui) {
  for (;;) {
    const int key = ui.console.ReadKey();
    if (key < 1 || key > 255) continue;  // no such key: nothing to act on
    if (key == key::kF1) {
      ShowHelpTopic(ui, ui.helpContext);
      continue;
    }
    return key;
  }
}

bool EditLine(Ui& ui, std::string& line, std::string_view allowed, int maximum) {
  return Edit(ui, line, allowed, maximum, false);
}

bool EditCellLine(Ui& ui, std::string& line, std::string_view allowed, int maximum) {
  return Edit(ui, line, allowed, maximum, true);
}

bool EditLongLine(Ui& ui, std::string& line, std::string_view allowed, std::size_t maximum) {
  return EditLong(ui, line, allowed, maximum);
}

}  // namespace ui
