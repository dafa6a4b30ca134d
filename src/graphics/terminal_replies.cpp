#include "graphics/terminal_replies.h"

#include <cstdio>

namespace graphics {
namespace {

// Larger answers are taken for garbage.
constexpr int kLargestGraphic = 1 << 15;
constexpr int kLargestCell = 512;
// tmux keeps a sequence it reads in a buffer of limited size: a picture
// goes through in pieces, which the terminal outside reads as one stream.
constexpr std::size_t kPassthroughPiece = 32768;

// The parameters of the last "CSI ? ... c" in the reply.
std::string_view DeviceAttributes(std::string_view reply) {
  const std::size_t start = reply.rfind("\x1b[?");
  if (start == std::string_view::npos) return {};
  const std::size_t end = reply.find('c', start);
  if (end == std::string_view::npos) return {};
  return reply.substr(start + 3, end - start - 3);
}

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

// Two numbers after `prefix` and before `final`, each in 1..limit.
bool ParsePair(std::string_view reply, std::string_view prefix, char final, int limit, int& a, int& b) {
  const std::size_t start = reply.find(prefix);
  if (start == std::string_view::npos) return false;
  const std::size_t end = reply.find(final, start + prefix.size());
  if (end == std::string_view::npos) return false;
  const std::string numbers(reply.substr(start + prefix.size(), end - start - prefix.size()));
  int x = 0, y = 0;
  char tail = 0;
  if (std::sscanf(numbers.c_str(), "%d;%d%c", &x, &y, &tail) != 2) return false;
  if (x <= 0 || y <= 0 || x > limit || y > limit) return false;
  a = x;
  b = y;
  return true;
}

}  // namespace

std::string_view DetectionQuery() { return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c"; }
// xterm answers the read only with a value given, though it ignores it.
std::string_view GraphicsSizeQuery() { return "\x1b[?2;1;0S\x1b[c"; }
std::string_view CellSizeQuery() { return "\x1b[16t\x1b[c"; }

bool ReplyComplete(std::string_view reply) { return !DeviceAttributes(reply).empty(); }

bool KittyAnswered(std::string_view reply) { return reply.find("\x1b_Gi=31;OK") != std::string_view::npos; }

bool SixelAnswered(std::string_view reply) { return HasParameter(DeviceAttributes(reply), "4"); }

bool ParseGraphicsSize(std::string_view reply, int& width, int& height) {
  return ParsePair(reply, "\x1b[?2;0;", 'S', kLargestGraphic, width, height);
}

bool ParseCellSize(std::string_view reply, int& width, int& height) {
  return ParsePair(reply, "\x1b[6;", 't', kLargestCell, height, width);
}

std::string TmuxPassthrough(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16 + 16);
  for (std::size_t at = 0; at < bytes.size(); at += kPassthroughPiece) {
    out += "\x1bPtmux;";
    for (char c : bytes.substr(at, kPassthroughPiece)) {
      if (c == '\x1b') out += '\x1b';
      out += c;
    }
    out += "\x1b\\";
  }
  return out;
}

}  // namespace graphics
