// Kitty and sixel pictures of the palette image, pixel for pixel.
#include <sixel.h>

#include <array>
#include <cstdio>

#include "graphics/encode.h"
#include "graphics/png_file.h"

namespace graphics {
namespace {

constexpr std::size_t kKittyChunk = 4096;  // the protocol's largest payload per escape

std::string Base64(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 | static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Transmitted and shown at once (a=T), as a PNG (f=100), its pixels at the
// offset into the cursor's cell, without answers (q=2: they would arrive as
// keys) and without moving the cursor (C=1: no scrolling at the bottom).
std::string Kitty(const std::vector<std::uint8_t>& pixels, const PixelPlacement& p) {
  std::string png;
  if (!EncodePng(pixels, p.width, p.height, png)) return {};
  const std::string payload = Base64(png);
  char head[96];
  std::snprintf(head, sizeof head, "a=T,f=100,q=2,C=1,X=%d,Y=%d,", p.xInCell, p.yInCell);
  std::string out;
  for (std::size_t at = 0; at < payload.size(); at += kKittyChunk) {
    const bool last = at + kKittyChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) out += head;
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, kKittyChunk);
    out += "\x1b\\";
  }
  return out;
}

int AppendSixel(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return size;
}

// The 16 registers are the palette itself: no colour is sampled or
// approximated, so a one-pixel line keeps its colour.
std::string Sixel(std::vector<std::uint8_t>& pixels, const PixelPlacement& p) {
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, AppendSixel, &out, nullptr))) return {};
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    sixel_output_unref(output);
    return {};
  }
  std::array<unsigned char, 16 * 3> palette{};
  for (std::size_t i = 0; i < 16; ++i) {
    palette[i * 3] = kPalette[i].r;
    palette[i * 3 + 1] = kPalette[i].g;
    palette[i * 3 + 2] = kPalette[i].b;
  }
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  sixel_output_set_palette_type(output, SIXEL_PALETTETYPE_RGB);
  const bool ok = SIXEL_SUCCEEDED(sixel_encode(pixels.data(), p.width, p.height, 8, dither, output));
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  return ok ? out : std::string();
}

}  // namespace

std::string EncodePixels(const Canvas& canvas, Encoding encoding, const PixelPlacement& placement) {
  std::vector<std::uint8_t> pixels = ScalePixels(canvas, placement);
  return encoding == Encoding::kKitty ? Kitty(pixels, placement) : Sixel(pixels, placement);
}

}  // namespace graphics
