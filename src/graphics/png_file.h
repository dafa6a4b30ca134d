#pragma once
// A finished frame as a PNG file (8-bit palette image of the 16 colours).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/canvas.h"

namespace graphics {

// False with `error` set when the file cannot be written whole; a file
// left half written is removed.
bool WritePng(const Canvas& canvas, const std::string& path, std::string& error);
// Palette indices of width x height pixels as a PNG in memory.
bool EncodePng(const std::vector<std::uint8_t>& pixels, int width, int height, std::string& bytes);
// Reads a PNG written by WritePng back into palette indices (for tests and
// checks); false when the file is not such a PNG.
bool ReadPng(const std::string& path, std::vector<std::uint8_t>& pixels, int& width, int& height);
bool ReadPngBytes(std::string_view bytes, std::vector<std::uint8_t>& pixels, int& width, int& height);

}  // namespace graphics
