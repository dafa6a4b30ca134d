#include "toolkit/help_viewer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/messages.h"

namespace toolkit {

using platform::Message;
using platform::Msg;

namespace key = platform::key;
using platform::FromUtf8;
using platform::TextScreen;
using platform::kCursorHidden;

namespace {

constexpr char kArrowUp = '\x18';     // ↑
constexpr char kArrowDown = '\x19';   // ↓

// The window as drawn: clamped onto the screen, never smaller than a frame
// with one line of text inside.
struct Geometry {
  // Columns and rows of the frame lines themselves; text goes strictly inside them.
  int left, top, right, bottom;
  int TextCol() const { return left + 2; }
  // Of the right - left - 1 columns inside the frame, one on each side is margin: 8 and 73 leave
  // 62 columns for text.
  int TextWidth() const { return std::max(1, right - left - 3); }
  int FirstRow() const { return top + 1; }
  // With top 7 and bottom 19 this is 11 rows.
  int Rows() const { return bottom - top - 1; }
};

Geometry Fit(const HelpWindow& w) {
  // The left and top corner is limited first, leaving room for the smallest window. That keeps the
  // lower bound of the two clamps below from passing the upper one, which std::clamp requires.
  Geometry g{std::clamp(w.left, 1, TextScreen::kCols - 4), std::clamp(w.top, 1, TextScreen::kRows - 2),
             0, 0};
  g.right = std::clamp(w.right, g.left + 4, TextScreen::kCols);
  g.bottom = std::clamp(w.bottom, g.top + 2, TextScreen::kRows);
  return g;
}

// One line of a topic as shown: its text and, for a cross reference, the
// index of that reference. A line of the topic itself is not copied (the
// file outlives the window); the lines the window adds are its own.
struct ViewLine {
  const std::string* topicLine = nullptr;
  std::string added;
  int reference = -1;
  const std::string& Text() const { return topicLine != nullptr ? *topicLine : added; }
};

std::string Number(int n, int width) {
  std::string s = std::to_string(n);
  // Longer numbers are not cut, so a five-digit topic number pushes the text after it to the
  // right.
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::vector<ViewLine> Layout(const HelpFile& file, const HelpTopic& topic) {
  std::vector<ViewLine> lines;
  lines.reserve(topic.lines.size() + (topic.seeAlso.empty() ? 0 : 2 + topic.seeAlso.size()));
  for (const std::string& l : topic.lines) lines.push_back({&l, {}, -1});
  if (topic.seeAlso.empty()) return lines;
  lines.push_back({});
  lines.push_back({nullptr, std::string(1, kHelpEmphasis) + Message(Msg::kHelpSeeAlso) + kHelpEmphasis});
  for (std::size_t i = 0; i < topic.seeAlso.size(); ++i) {
    const HelpTopic* t = file.Find(topic.seeAlso[i]);
    std::string text = "  " + Number(topic.seeAlso[i], 3) + "  ";
    if (t != nullptr) text += t->title;
    lines.push_back({nullptr, text, static_cast<int>(i)});
  }
  return lines;
}

// Draws the frame with a title centred in its top line and `hint` in its
// bottom line, and clears the inside.
void DrawFrame(TextScreen& screen, const Geometry& g, const HelpWindow& w, const std::string& title,
               const std::string& hint) {
  const std::uint8_t frame = w.colours[kHelpFrame];
  const int inner = g.right - g.left - 1;
  // The inside is wiped on every draw, so rows below a short text do not keep what an earlier
  // topic left there.
  screen.Clear(g.left + 1, g.top + 1, g.right - 1, g.bottom - 1, w.colours[kHelpText]);
  screen.Frame(g.left, g.top, g.right, g.bottom, frame);
  std::string t = " " + title + " ";
  if (static_cast<int>(t.size()) > inner) t.resize(inner);
  // Centred over the frame line: with 64 columns inside and a title of 12 with its blanks, 26
  // columns of frame stay on either side. An odd remainder goes to the right.
  screen.Write(g.top, g.left + 1 + (inner - static_cast<int>(t.size())) / 2, t, w.colours[kHelpTitle]);
  std::string h = " " + hint + " ";
  // Cut so that at least one cell of frame line stays visible between the hint and each corner.
  if (static_cast<int>(h.size()) > inner - 2) h.resize(std::max(0, inner - 2));
  screen.Write(g.bottom, g.left + 2, h, w.colours[kHelpHint]);
}

void DrawScrollMarks(TextScreen& screen, const Geometry& g, const HelpWindow& w, bool above,
                     bool below) {
  // The arrows sit on the right frame line, so they take no room from the text.
  if (above) screen.Write(g.FirstRow(), g.right, std::string(1, kArrowUp), w.colours[kHelpScrollMark]);
  if (below)
    screen.Write(g.FirstRow() + g.Rows() - 1, g.right, std::string(1, kArrowDown),
                 w.colours[kHelpScrollMark]);
}

// Writes a line of topic text, switching to the emphasis colour between
// marks, cut to the width of the window. Each run between marks is one
// write: the window is drawn again at every key it reads.
void DrawText(TextScreen& screen, int row, int col, int width, std::string_view text,
              std::uint8_t plain, std::uint8_t emphasis) {
  bool emphasised = false;
  int used = 0;
  while (used < width) {
    const std::size_t mark = text.find(kHelpEmphasis);
    const std::string_view run = text.substr(0, std::min<std::size_t>(mark, width - used));
    screen.Write(row, col + used, run, emphasised ? emphasis : plain);
    used += static_cast<int>(run.size());
    if (mark == std::string_view::npos) break;
    text.remove_prefix(mark + 1);
    emphasised = !emphasised;
  }
}

// What the user is looking at and where.
struct TopicState {
  // Points into the HelpFile's own topics, so the file must stay unchanged while the window is
  // open.
  const HelpTopic* topic = nullptr;
  int top = 0;        // first line on view
  int selected = -1;  // selected cross reference, -1 for none
};

void DrawTopic(TextScreen& screen, const Geometry& g, const HelpWindow& w,
               const std::vector<ViewLine>& lines, const TopicState& s) {
  DrawFrame(screen, g, w, s.topic->title, Message(Msg::kHelpViewerKeys));
  for (int i = 0; i < g.Rows(); ++i) {
    const int n = s.top + i;
    if (n >= static_cast<int>(lines.size())) break;
    const ViewLine& l = lines[n];
    std::uint8_t attr = w.colours[kHelpText];
    if (l.reference >= 0) attr = w.colours[l.reference == s.selected ? kHelpSelected : kHelpReference];
    DrawText(screen, g.FirstRow() + i, g.TextCol(), g.TextWidth(), l.Text(), attr,
             l.reference >= 0 ? attr : w.colours[kHelpEmphasised]);
  }
  DrawScrollMarks(screen, g, w, s.top > 0, s.top + g.Rows() < static_cast<int>(lines.size()));
}

int MaxTop(const std::vector<ViewLine>& lines, const Geometry& g) {
  // The last line rests on the bottom row: 20 lines in 11 rows give 9. A text that fits gives 0
  // and does not scroll.
  return std::max(0, static_cast<int>(lines.size()) - g.Rows());
}

// Scrolls so that the selected reference is on view.
void ShowSelected(TopicState& s, const std::vector<ViewLine>& lines, const Geometry& g) {
  for (int n = 0; n < static_cast<int>(lines.size()); ++n) {
    if (lines[n].reference != s.selected) continue;
    if (n < s.top) s.top = n;
    if (n >= s.top + g.Rows()) s.top = n - g.Rows() + 1;
    return;
  }
}

std::vector<const HelpTopic*> TopicsByNumber(const HelpFile& file) {
  std::vector<const HelpTopic*> entries;
  for (const HelpTopic& t : file.Topics()) entries.push_back(&t);
  std::sort(entries.begin(), entries.end(),
            [](const HelpTopic* a, const HelpTopic* b) { return a->number < b->number; });
  return entries;
}

// One screenful of the topic list, `cols` entries a row from list row
// `firstRow` on, the selected entry highlighted.
void DrawTopicList(TextScreen& screen, const Geometry& g, const HelpWindow& w,
                   const std::vector<const HelpTopic*>& entries, int cols, int selected,
                   int firstRow) {
  const int count = static_cast<int>(entries.size());
  const int gap = 2;
  const int colWidth = std::max(1, (g.TextWidth() - (cols - 1) * gap) / cols);
  const int rowsTotal = (count + cols - 1) / cols;
  DrawFrame(screen, g, w, Message(Msg::kHelpTopicsTitle), Message(Msg::kHelpTopicsKeys));
  for (int r = 0; r < g.Rows(); ++r) {
    for (int c = 0; c < cols; ++c) {
      const int i = (firstRow + r) * cols + c;
      if (i >= count) break;
      // The number right-aligned in three places, a blank, the title: one
      // field of the column's width.
      char number[8];
      const int digits = std::snprintf(number, sizeof number, "%3d ", entries[i]->number);
      const int at = g.TextCol() + c * (colWidth + gap);
      const std::uint8_t attr = w.colours[i == selected ? kHelpSelected : kHelpText];
      const int lead = std::min(digits, colWidth);
      screen.Write(g.FirstRow() + r, at, std::string_view(number, static_cast<std::size_t>(lead)), attr);
      screen.WriteField(g.FirstRow() + r, at + lead, entries[i]->title, colWidth - lead, attr);
    }
  }
  DrawScrollMarks(screen, g, w, firstRow > 0, firstRow + g.Rows() < rowsTotal);
}

// The entry selected after `keyCode` in a list of `count` entries laid out
// `cols` a row, `page` of them a screenful.
int MoveInList(int keyCode, int selected, int count, int cols, int page) {
  switch (keyCode) {
    case key::kUp:
      if (selected >= cols) selected -= cols;
      break;
    case key::kDown:
      if (selected + cols < count) selected += cols;
      break;
    case key::kLeft:
      if (selected > 0) --selected;
      break;
    case key::kRight:
      if (selected + 1 < count) ++selected;
      break;
    case key::kPgUp: selected = std::max(selected % cols, selected - page); break;
    case key::kPgDn:
      if (selected + page < count) {
        selected += page;
      } else {
        while (selected + cols < count) selected += cols;
      }
      break;
    case key::kHome: selected = 0; break;
    case key::kEnd: selected = count - 1; break;
    default: break;
  }
  return selected;
}

// The list of all topics; answers the topic chosen, or nullptr on Esc.
const HelpTopic* ChooseTopic(TextScreen& screen, platform::KeySource& keys, const HelpFile& file,
                             const Geometry& g, const HelpWindow& w, const HelpTopic* current) {
  const std::vector<const HelpTopic*> entries = TopicsByNumber(file);
  const int count = static_cast<int>(entries.size());
  if (count == 0) return nullptr;
  const int cols = std::clamp(w.listColumns, 1, 2);
  int selected = 0;
  for (int i = 0; i < count; ++i) {
    if (entries[i] == current) selected = i;
  }
  int firstRow = 0;
  for (;;) {
    const int selRow = selected / cols;
    if (selRow < firstRow) firstRow = selRow;
    if (selRow >= firstRow + g.Rows()) firstRow = selRow - g.Rows() + 1;
    DrawTopicList(screen, g, w, entries, cols, selected, firstRow);
    const int keyCode = keys.ReadKey();
    if (keyCode == key::kEsc) return nullptr;
    if (keyCode == key::kEnter) return entries[selected];
    selected = MoveInList(keyCode, selected, count, cols, cols * g.Rows());
  }
}

// The keys that move within the topic shown: scrolling, and stepping
// through its references (Tab and the arrows sideways). Other keys do
// nothing here.
void MoveInTopic(int keyCode, TopicState& s, const std::vector<ViewLine>& lines,
                 const Geometry& g) {
  const int refs = static_cast<int>(s.topic->seeAlso.size());
  switch (keyCode) {
    case key::kUp: s.top = std::max(0, s.top - 1); break;
    case key::kDown: s.top = std::min(MaxTop(lines, g), s.top + 1); break;
    case key::kPgUp: s.top = std::max(0, s.top - g.Rows()); break;
    case key::kPgDn: s.top = std::min(MaxTop(lines, g), s.top + g.Rows()); break;
    case key::kHome: s.top = 0; break;
    case key::kEnd: s.top = MaxTop(lines, g); break;
    case key::kTab:
    case key::kRight:
      if (refs > 0) {
        s.selected = (s.selected + 1) % refs;
        ShowSelected(s, lines, g);
      }
      break;
    case key::kLeft:
      if (refs > 0) {
        s.selected = s.selected <= 0 ? refs - 1 : s.selected - 1;
        ShowSelected(s, lines, g);
      }
      break;
    default: break;
  }
}

}  // namespace

bool ShowHelp(TextScreen& screen, platform::KeySource& keys, const HelpFile& file, int topic,
              const HelpWindow& window) {
  TopicState s;
  s.topic = file.Find(topic);
  if (s.topic == nullptr) return false;

  // The whole screen, cursor included, comes back when the window closes.
  const TextScreen saved = screen;
  screen.SetCursorShape(kCursorHidden);
  const Geometry g = Fit(window);
  std::vector<TopicState> history;
  std::vector<ViewLine> lines = Layout(file, *s.topic);

  auto open = [&](const HelpTopic* next) {
    history.push_back(s);
    s = TopicState{next, 0, -1};
    lines = Layout(file, *next);
  };

  for (bool done = false; !done;) {
    DrawTopic(screen, g, window, lines, s);
    const int refs = static_cast<int>(s.topic->seeAlso.size());
    const int keyCode = keys.ReadKey();
    switch (keyCode) {
      case key::kEsc:
        done = true;
        break;
      case key::kEnter:
        if (s.selected >= 0 && s.selected < refs) {
          // The reader only accepts references to topics of the file.
          if (const HelpTopic* next = file.Find(s.topic->seeAlso[s.selected])) open(next);
        } else {
          done = true;
        }
        break;
      case key::kBackspace:
        if (!history.empty()) {
          s = history.back();
          history.pop_back();
          lines = Layout(file, *s.topic);
        }
        break;
      case key::kF1:
        if (const HelpTopic* chosen = ChooseTopic(screen, keys, file, g, window, s.topic)) {
          if (chosen != s.topic) open(chosen);
        }
        break;
      default: MoveInTopic(keyCode, s, lines, g); break;
    }
  }
  screen = saved;
  return true;
}

}  // namespace toolkit
