/*
 * Lets the user walk through directories in a window and returns the path of the file chosen, or
 * an empty string. PickFile splits the mask once, then keeps the directory, its listing and the
 * selected index in step while a Picker draws them. Entering a directory builds a new listing with
 * the same pattern and replaces the old one only when that succeeds. Names are held in CP866 for
 * matching, sorting and display, and the directory is turned into UTF-8 just for reading it. The
 * Picker saves the screen under its window before the first draw and restores it at the end.
 */
#include "toolkit/pick_list.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/file_io.h"
#include "platform/keys.h"
#include "platform/paths.h"

namespace toolkit {

namespace key = platform::key;
using platform::FromUtf8;
using platform::ScreenCell;
using platform::TextScreen;
using platform::ToUtf8;
using platform::kCursorHidden;

namespace {

constexpr int kNameWidth = 12;  // characters of a name shown in its column
// One blank column separates neighbouring names.
constexpr int kColumnStep = kNameWidth + 1;
constexpr char kCutMark = '~';  // last character of a name too long to show whole

// Upper case of a CP866 character: Latin and Cyrillic letters, Ё.
unsigned char Fold(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // CP866 keeps its small Cyrillic letters in two separate blocks, hence two offsets: 0xA0 becomes
  // 0x80, while 0xE0 becomes 0x90, right after the capitals of the first block.
  if (c >= 0xA0 && c <= 0xAF) return static_cast<unsigned char>(c - 0x20);  // а..п
  if (c >= 0xE0 && c <= 0xEF) return static_cast<unsigned char>(c - 0x50);  // р..я
  if (c == 0xF1) return 0xF0;                                                // ё
  return c;
}

// Compares without regard to case, then puts the shorter name first when one begins the other. The
// last comparison, on raw bytes, gives names that differ only in case a fixed order.
bool NameLess(const PickEntry& a, const PickEntry& b) {
  const std::size_t n = std::min(a.name.size(), b.name.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(static_cast<unsigned char>(a.name[i]));
    const unsigned char y = Fold(static_cast<unsigned char>(b.name[i]));
    if (x != y) return x < y;
  }
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;
}

// The directory above `dir` (which ends in "/"), worked out on the text so
// that a relative mask stays relative.
std::string ParentOf(const std::string& dir) {
  // Examples: "a/b/" gives "a/", "a/" gives "./", "/usr/" gives "/", and "../" gives "../../". The
  // root is its own parent.
  if (dir.empty() || dir == "./") return "../";
  if (dir == "/") return "/";
  std::size_t end = dir.size() - 1;  // the final "/"
  const std::size_t slash = dir.rfind('/', end - 1);
  const std::string last = dir.substr(slash == std::string::npos ? 0 : slash + 1,
                                      end - (slash == std::string::npos ? 0 : slash + 1));
  // After ".." or "." there is no name to strip: cutting "../" back to "./" would lead down again,
  // so another step up is appended.
  if (last == ".." || last == ".") return dir + "../";
  if (slash == std::string::npos) return "./";
  return dir.substr(0, slash + 1);
}

// The window while it is open.
class Picker {
 public:
  // Fits the window to the screen and leaves at least one row between the frame lines. The right
  // edge follows from the column count: left 1 with 5 columns gives 1 + 1 + 65 + 1 = 68. The
  // window settings are kept by reference and must outlive the Picker.
  Picker(TextScreen& screen, const PickWindow& w)
      : screen_(screen), w_(w), columns_(std::clamp(w.columns, 1, 5)) {
    top_ = std::clamp(w.top, 1, TextScreen::kRows - 2);
    bottom_ = std::clamp(w.bottom, top_ + 2, TextScreen::kRows);
    left_ = std::clamp(w.left, 1, TextScreen::kCols - 4);
    right_ = std::min(TextScreen::kCols, left_ + 1 + columns_ * kColumnStep + 1);
    rows_ = bottom_ - top_ - 1;
  }

  // Must run once, before the first Draw. Cells are stored row by row, and Restore reads them back
  // in the same order without storing positions.
  void Save() {
    for (int r = top_; r <= bottom_; ++r)
      for (int c = left_; c <= right_; ++c) saved_.push_back(screen_.At(r, c));
    cursorRow_ = screen_.CursorRow();
    cursorCol_ = screen_.CursorCol();
    shape_ = screen_.CursorShape();
  }

  void Restore() {
    std::size_t i = 0;
    for (int r = top_; r <= bottom_; ++r)
      for (int c = left_; c <= right_; ++c) screen_.At(r, c) = saved_[i++];
    screen_.PlaceCursor(cursorRow_, cursorCol_);
    screen_.SetCursorShape(shape_);
  }

  // Draws the listing of `dir` with entry `sel` highlighted.
  void Draw(const std::string& dir, const std::vector<PickEntry>& entries, int sel) {
    const std::uint8_t text = w_.colours[kPickText];
    const std::uint8_t frame = w_.colours[kPickFrame];
    const std::uint8_t header = w_.colours[kPickHeader];
    const int inner = right_ - left_ - 1;
    screen_.Clear(left_, top_, right_, bottom_, text);
    screen_.Frame(left_, top_, right_, bottom_, frame);
    screen_.Write(top_, left_ + 2, Caption(dir.empty() ? std::string("./") : dir, inner - 2), header);
    if (sel >= 0 && sel < static_cast<int>(entries.size()))
      screen_.Write(bottom_, left_ + 2, Caption(Shown(entries[sel]), inner - 2), header);

    const int line0 = sel / columns_;
    if (line0 < first_) first_ = line0;
    if (line0 >= first_ + rows_) first_ = line0 - rows_ + 1;
    for (int i = first_ * columns_; i < static_cast<int>(entries.size()) && i < (first_ + rows_) * columns_;
         ++i) {
      const int row = top_ + 1 + (i / columns_ - first_);
      const int col = left_ + 2 + (i % columns_) * kColumnStep;
      std::string name = Shown(entries[i]);
      // Keeps 11 characters and the mark. A long directory name loses its final "/" here, but
      // still has its own colour, and the bottom caption has more room for the name.
      if (static_cast<int>(name.size()) > kNameWidth) name = name.substr(0, kNameWidth - 1) + kCutMark;
      // Padding to the full column makes the selection bar equally long for short names.
      name.resize(kNameWidth, ' ');
      const bool dirEntry = entries[i].directory;
      const int colour = i == sel ? (dirEntry ? kPickSelectedDir : kPickSelected)
                                  : (dirEntry ? kPickDirectory : kPickText);
      screen_.Write(row, col, name, w_.colours[colour]);
    }
    screen_.PlaceCursor(TextScreen::kRows, TextScreen::kCols);
    screen_.SetCursorShape(kCursorHidden);
  }

  // Needed when the listing changes, as the scroll position otherwise carries over from one Draw
  // to the next.
  void ResetScroll() { first_ = 0; }
  int PageSize() const { return rows_ * columns_; }
  int Columns() const { return columns_; }

 private:
  static std::string Shown(const PickEntry& e) { return e.directory ? e.name + "/" : e.name; }
  // A frame caption: the text between spaces, its end kept when too long.
  static std::string Caption(const std::string& s, int room) {
    // Two spaces and one character are the least worth showing. A longer text loses its beginning,
    // so a deep path still shows the directories nearest to the files.
    if (room < 3) return {};
    std::string t = s;
    if (static_cast<int>(t.size()) > room - 2) t = t.substr(t.size() - (room - 2));
    return " " + t + " ";
  }

  TextScreen& screen_;
  const PickWindow& w_;
  int columns_;
  int top_, bottom_, left_, right_, rows_;
  int first_ = 0;  // first line of names shown
  std::vector<ScreenCell> saved_;
  int cursorRow_ = 1, cursorCol_ = 1;
  std::uint16_t shape_ = kCursorHidden;
};

}  // namespace

namespace {

// Iterative matching with one back-track point: linear in practice and
// never recursive, whatever the pattern.
bool Glob(std::string_view name, std::string_view pattern) {
  // `starP` is the last "*" met and `starN` the place in the name where the text after it is being
  // tried.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // A star first stands for nothing at all; it takes in characters only when the rest fails to
      // match.
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || Fold(static_cast<unsigned char>(pattern[p])) ==
                                         Fold(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // Let the star swallow one more character and try again. For "ABAC" against "*AC", the try
      // at the first A fails on B, the one at B fails at once, and the one at the second A
      // succeeds.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view pattern) {
  if (Glob(name, pattern)) return true;
  // As on DOS, ".*" also stands for no extension at all: "*.*" lists
  // every file, "REPORT.*" finds "REPORT" too.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         Glob(name, pattern.substr(0, pattern.size() - 2));
}

// Cuts the pattern off by length, which relies on the directory part being the start of the mask
// with its final "/" included.
void SplitMask(std::string_view mask, std::string& directory, std::string& pattern) {
  directory.assign(platform::DirectoryPart(mask));
  pattern.assign(mask.substr(directory.size()));
}

// The pattern filters files only; directories are listed whatever their names, so the user can
// pass through them. On failure the result is false and `entries` is left empty.
bool ListDirectory(const std::string& directory, std::string_view pattern,
                   std::vector<PickEntry>& entries) {
  entries.clear();
  const std::string native = directory.empty() ? std::string("./") : ToUtf8(directory);
  std::vector<platform::DirEntry> listed;
  if (!platform::ReadDirectory(native, listed)) return false;
  std::vector<PickEntry> dirs, files;
  for (const platform::DirEntry& e : listed) {
    const std::string name = FromUtf8(e.name);
    if (e.directory) {
      dirs.push_back({name, true});
    } else if (e.regular && MatchesMask(name, pattern)) {
      files.push_back({name, false});
    }
  }
  std::sort(dirs.begin(), dirs.end(), NameLess);
  std::sort(files.begin(), files.end(), NameLess);
  // Comes first, ahead of the sorted names. Since each directory but "/" gets this entry, only "/"
  // can give an empty listing.
  if (native != "/") entries.push_back({"..", true});
  entries.insert(entries.end(), dirs.begin(), dirs.end());
  entries.insert(entries.end(), files.begin(), files.end());
  return true;
}

std::string PickFile(TextScreen& screen, platform::KeySource& keys, std::string_view mask,
                     const PickWindow& window) {
  std::string dir, pattern;
  SplitMask(mask, dir, pattern);
  std::vector<PickEntry> entries;
  // Leaves before anything is saved or drawn. From here on there is at least one entry, which the
  // indexing by `sel` needs.
  if (!ListDirectory(dir, pattern, entries) || entries.empty()) return {};

  Picker picker(screen, window);
  picker.Save();
  int sel = 0;
  std::string chosen;
  for (;;) {
    picker.Draw(dir, entries, sel);
    const int count = static_cast<int>(entries.size());
    const int key = keys.ReadKey();
    if (key == key::kEsc) break;
    if (key == key::kEnter) {
      const PickEntry& e = entries[sel];
      if (!e.directory) {
        chosen = dir + e.name;
        break;
      }
      // Keeps the final "/" that ParentOf and the joining of names expect: "src/" and "lib" give
      // "src/lib/".
      const std::string next = e.name == ".." ? ParentOf(dir) : dir + e.name + "/";
      // A separate vector, because ListDirectory clears its output first and the current listing
      // must survive a failed read.
      std::vector<PickEntry> listed;
      if (!ListDirectory(next, pattern, listed) || listed.empty()) continue;  // stay where we are
      dir = next;
      entries = std::move(listed);
      sel = 0;
      picker.ResetScroll();
      continue;
    }
    switch (key) {
      case key::kLeft: sel = std::max(0, sel - 1); break;
      case key::kRight: sel = std::min(count - 1, sel + 1); break;
      case key::kUp: if (sel >= picker.Columns()) sel -= picker.Columns(); break;
      // Moves only if there is an entry directly below. With 3 columns and 8 entries, Down goes
      // from 4 to 7 but stays on 5.
      case key::kDown: if (sel + picker.Columns() < count) sel += picker.Columns(); break;
      case key::kPgUp: sel = std::max(0, sel - picker.PageSize()); break;
      case key::kPgDn: sel = std::min(count - 1, sel + picker.PageSize()); break;
      case key::kHome: sel = 0; break;
      case key::kEnd: sel = count - 1; break;
      default:
        // Only ASCII characters above the space search by first letter.
        if (key > 32 && key < 128) {
          // The next name after the highlighted one that starts with the key.
          const unsigned char want = Fold(static_cast<unsigned char>(key));
          // Starts behind the selection and wraps, so pressing a key again steps through the names
          // that share the letter. The last step comes back to the selected entry itself.
          for (int step = 1; step <= count; ++step) {
            const int i = (sel + step) % count;
            if (!entries[i].name.empty() && Fold(static_cast<unsigned char>(entries[i].name[0])) == want) {
              sel = i;
              break;
            }
          }
        }
        break;
    }
  }
  // Both ways out of the loop, Esc and a chosen file, pass through here, so the screen and cursor
  // are put back in either case.
  picker.Restore();
  return chosen;
}

}  // namespace toolkit
