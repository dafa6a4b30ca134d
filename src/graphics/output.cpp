#include "graphics/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/placement.h"
#include "graphics/png_file.h"
#include "graphics/terminal_replies.h"

namespace graphics {
namespace {

// Every question ends with a request all terminals answer, so these are
// only reached when nothing answers at all.
constexpr int kDetectTimeoutMs = 500;
constexpr int kSizeQueryTimeoutMs = 300;
// tmux answers in a few milliseconds; a picture is not held up for long.
constexpr int kPaneQueryTimeoutMs = 300;
// Assumed when the terminal tells no cell size in pixels.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

bool IsPixels(Encoding e) { return e == Encoding::kKitty || e == Encoding::kSixel; }

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

bool EnvStarts(const char* name, std::string_view prefix) {
  const char* v = std::getenv(name);
  return v != nullptr && std::string_view(v).substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<Encoding> ForcedEncoding(const char* value) {
  if (value == nullptr) return std::nullopt;
  const std::string_view v(value);
  if (v == "kitty") return Encoding::kKitty;
  if (v == "sixel") return Encoding::kSixel;
  if (v == "blocks") return Encoding::kBlocks;
  if (v == "sextants") return Encoding::kSextants;
  if (v == "braille") return Encoding::kBraille;
  return std::nullopt;
}

Encoding EncodingFromReply(std::string_view reply) {
  if (KittyAnswered(reply)) return Encoding::kKitty;
  if (SixelAnswered(reply)) return Encoding::kSixel;
  return Encoding::kBlocks;
}

TerminalHints HintsFromEnvironment() {
  TerminalHints h;
  h.inTmux = EnvSet("TMUX");
  h.kittyOutside = EnvSet("KITTY_WINDOW_ID");
  // Terminals that draw the block and legacy computing symbols themselves,
  // whatever the font.
  h.sextantFont = h.kittyOutside || EnvStarts("TERM", "xterm-kitty") || EnvStarts("TERM", "foot") ||
                  EnvStarts("TERM_PROGRAM", "WezTerm") || EnvStarts("TERM_PROGRAM", "ghostty");
  const char* pane = std::getenv("TMUX_PANE");
  if (h.inTmux && pane != nullptr && IsPaneId(pane))
    h.paneOffset = [id = std::string(pane)] { return AskPaneOffset(id, kPaneQueryTimeoutMs); };
  return h;
}

ChartOutput::ChartOutput(platform::PictureTerminal* terminal, std::string chartDir,
                         std::optional<Encoding> forced, TerminalHints hints)
    : terminal_(terminal), chartDir_(std::move(chartDir)), forced_(forced), hints_(hints) {}

std::string ChartOutput::NextPngPath() const {
  char name[32];
  // The number is one past frames_, which grows only on success, so a failed write leaves its
  // number to the next try.
  std::snprintf(name, sizeof name, "chart-%03d.png", frames_ + 1);
  if (chartDir_.empty()) return name;
  return chartDir_ + (chartDir_.back() == '/' ? "" : "/") + name;
}

bool ChartOutput::Open(std::string& reason) {
  if (terminal_ != nullptr || chartDir_.empty()) return true;
  // Creating a file in a directory takes both write and search permission.
  if (::access(chartDir_.c_str(), W_OK | X_OK) != 0) {
    reason = chartDir_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string ChartOutput::Wrap(std::string_view bytes) const {
  return passthrough_ ? TmuxPassthrough(bytes) : std::string(bytes);
}

bool ChartOutput::Ask(std::string_view query, int timeoutMs, std::string& reply) {
  return terminal_->Query(Wrap(query), ReplyComplete, timeoutMs, reply);
}

// Inside tmux the questions go to the terminal outside through the
// passthrough: an answer means that pictures can go the same way. tmux
// keeps kitty's answer to itself, so kitty is known there by its variable.
Encoding ChartOutput::Detect() {
  if (chosen_) return *chosen_;
  const Encoding symbols = hints_.sextantFont ? Encoding::kSextants : Encoding::kBlocks;
  passthrough_ = hints_.inTmux;
  if (forced_) {
    chosen_ = forced_;
    return *chosen_;
  }
  std::string reply;
  const bool answered = Ask(DetectionQuery(), kDetectTimeoutMs, reply);
  Encoding e = EncodingFromReply(reply);
  if (hints_.inTmux && answered && e == Encoding::kBlocks && hints_.kittyOutside) e = Encoding::kKitty;
  if (hints_.inTmux && !answered) passthrough_ = false;
  chosen_ = IsPixels(e) ? e : symbols;
  return *chosen_;
}

void ChartOutput::PresentPixels(const Canvas& canvas, Encoding encoding) {
  platform::TerminalSize size = terminal_->Size();
  std::string reply;
  if (size.cellWidth <= 0 || size.cellHeight <= 0) {
    size.cellWidth = kDefaultCellWidth;
    size.cellHeight = kDefaultCellHeight;
    if (Ask(CellSizeQuery(), kSizeQueryTimeoutMs, reply)) ParseCellSize(reply, size.cellWidth, size.cellHeight);
  }
  PixelLimits limits;
  limits.areaWidth = size.cols * size.cellWidth;
  // A sixel picture that reaches the last row scrolls the screen.
  limits.areaHeight = (encoding == Encoding::kSixel ? size.rows - 1 : size.rows) * size.cellHeight;
  if (encoding == Encoding::kSixel && Ask(GraphicsSizeQuery(), kSizeQueryTimeoutMs, reply))
    ParseGraphicsSize(reply, limits.maxWidth, limits.maxHeight);
  const PixelPlacement p = PlacePixels(limits, size.cellWidth, size.cellHeight);
  // The cursor is placed for tmux's screen (the pane's) and, inside the
  // passthrough, for the terminal outside, on which the pane may lie
  // anywhere.
  const std::string at = platform::CursorTo(p.row, p.col);
  std::string outside = at;
  if (passthrough_ && hints_.paneOffset)
    if (const std::optional<PaneOffset> pane = hints_.paneOffset())
      outside = platform::CursorTo(p.row + pane->rows, p.col + pane->cols);
  terminal_->WriteRaw(at + Wrap(outside + EncodePixels(canvas, encoding, p)));
  cleanup_ = encoding == Encoding::kKitty ? Wrap("\x1b_Ga=d\x1b\\") : "";
}

bool ChartOutput::Present(const Canvas& canvas, std::string& reason) {
  lastFrame_ = canvas.Pixels();
  if (terminal_ == nullptr) {
    if (!chartDir_.empty() && !WritePng(canvas, NextPngPath(), reason)) return false;
    ++frames_;
    return true;
  }
  const Encoding encoding = Detect();
  if (IsPixels(encoding)) {
    PresentPixels(canvas, encoding);
  } else {
    const CellPlacement cells = PlaceCells(terminal_->Size());
    terminal_->ShowCells(EncodeSymbols(canvas, encoding, cells, terminal_->Colours() >= 256), cells.rows,
                         cells.cols, cells.row, cells.col);
    cleanup_.clear();
  }
  ++frames_;
  return true;
}

int ChartOutput::WaitKey(platform::Console& console) {
  if (terminal_ == nullptr) return console.ReadKey();
  return terminal_->WaitKey(cleanup_);
}

}  // namespace graphics
