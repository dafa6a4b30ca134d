/*
 * Delivers a finished chart frame to a picture terminal or, in a headless run, to a numbered PNG
 * file, and finds out what the terminal can draw. Present keeps a copy of the pixels, then either
 * calls WritePng or goes through Detect, FitPicture and one of the two encoders. Detect settles
 * the encoding at the first terminal frame and stores it in chosen_, so later frames send no
 * detection query. Present also leaves in cleanup_ the sequence that WaitKey hands to the
 * terminal, so WaitKey belongs after the Present whose picture it ends.
 */
#include "graphics/output.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "graphics/png_file.h"

namespace graphics {
namespace {

constexpr int kDetectTimeoutMs = 500;
constexpr int kCellQueryTimeoutMs = 200;
// Assumed when the terminal tells no cell size in pixels.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

// The parameters of the last "CSI ? ... c" in the reply.
std::string_view DeviceAttributes(std::string_view reply) {
  // The kitty answer may stand before this one, so the search runs from the end. A reply of ESC [
  // ? 62;4c gives "62;4"; without the closing c the result is empty, which DetectionReplyComplete
  // takes as not finished.
  const std::size_t start = reply.rfind("\x1b[?");
  if (start == std::string_view::npos) return {};
  const std::size_t end = reply.find('c', start);
  if (end == std::string_view::npos) return {};
  return reply.substr(start + 3, end - start - 3);
}

// Compares whole parameters between semicolons, so "4" is found in "62;4" but not in "64;1".
bool HasParameter(std::string_view params, std::string_view wanted) {
  std::size_t pos = 0;
  while (pos <= params.size()) {
    std::size_t next = params.find(';', pos);
    if (next == std::string_view::npos) next = params.size();
    if (params.substr(pos, next - pos) == wanted) return true;
    pos = next + 1;
  }
  return false;
}

// "CSI 6 ; height ; width t", the answer to "CSI 16 t".
bool ParseCellSize(std::string_view reply, int& width, int& height) {
  const std::size_t start = reply.find("\x1b[6;");
  if (start == std::string_view::npos) return false;
  int h = 0, w = 0;
  if (std::sscanf(std::string(reply.substr(start + 4)).c_str(), "%d;%dt", &h, &w) != 2) return false;
  // The outputs are set only past this test, so a refused answer leaves the caller's defaults in
  // place.
  if (h <= 0 || w <= 0 || h > 512 || w > 512) return false;
  width = w;
  height = h;
  return true;
}

bool IsPixels(Encoding e) { return e == Encoding::kKitty || e == Encoding::kSixel; }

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

// The device attributes request goes last: a terminal without kitty graphics can still answer it,
// so its reply marks the end in both cases.
std::string_view DetectionQuery() { return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c"; }

bool DetectionReplyComplete(std::string_view reply) { return !DeviceAttributes(reply).empty(); }

Encoding EncodingFromReply(std::string_view reply) {
  if (reply.find("\x1b_Gi=31;OK") != std::string_view::npos) return Encoding::kKitty;
  if (HasParameter(DeviceAttributes(reply), "4")) return Encoding::kSixel;
  return Encoding::kBlocks;
}

ChartOutput::ChartOutput(platform::PictureTerminal* terminal, std::string chartDir, std::optional<Encoding> forced)
    : terminal_(terminal), chartDir_(std::move(chartDir)), forced_(forced) {}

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

Encoding ChartOutput::Detect() {
  if (chosen_) return *chosen_;
  if (forced_) {
    chosen_ = forced_;
    return *chosen_;
  }
  std::string reply;
  terminal_->Query(DetectionQuery(), DetectionReplyComplete, kDetectTimeoutMs, reply);
  // The result of Query is not looked at: a reply with neither sign in it, an empty one included,
  // gives kBlocks.
  chosen_ = EncodingFromReply(reply);
  return *chosen_;
}

bool ChartOutput::Present(const Canvas& canvas, std::string& reason) {
  lastFrame_ = canvas.Pixels();
  if (terminal_ == nullptr) {
    if (!chartDir_.empty() && !WritePng(canvas, NextPngPath(), reason)) return false;
    ++frames_;
    return true;
  }
  const Encoding encoding = Detect();
  platform::TerminalSize size = terminal_->Size();
  // Only kitty and sixel pictures are sized in pixels, so the extra query is spent on them alone;
  // without a usable answer the cell counts as 10 x 20.
  if (IsPixels(encoding) && (size.cellWidth <= 0 || size.cellHeight <= 0)) {
    std::string reply;
    int w = kDefaultCellWidth, h = kDefaultCellHeight;
    const auto complete = [](std::string_view r) { return r.find('t', r.find("\x1b[6;")) != std::string_view::npos &&
                                                          r.find("\x1b[6;") != std::string_view::npos; };
    if (terminal_->Query("\x1b[16t", complete, kCellQueryTimeoutMs, reply)) ParseCellSize(reply, w, h);
    size.cellWidth = w;
    size.cellHeight = h;
  }
  const PictureCells cells = FitPicture(size);
  if (IsPixels(encoding)) {
    terminal_->WriteRaw(EncodePixels(canvas, encoding, cells, size.cellWidth, size.cellHeight));
    // A kitty picture is not wiped by overwriting text and needs its own delete command; sixel
    // gets none.
    cleanup_ = encoding == Encoding::kKitty ? "\x1b_Ga=d\x1b\\" : "";
  } else {
    terminal_->ShowCells(EncodeSymbols(canvas, encoding, cells), cells.rows, cells.cols);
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
