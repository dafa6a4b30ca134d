/*
 * Writes palette indices as an 8-bit palette PNG and reads such a picture back into indices. Both
 * writers share WriteRows, which sends the bytes to an open file or appends them to a string. Both
 * readers open a png_image and hand it to FinishRead, which translates the file's colour map into
 * kPalette's numbering.
 */
#include "graphics/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace graphics {
namespace {

// libpng hands back the pointer given to png_set_write_fn, here the caller's string; it lives
// outside the frames a longjmp skips.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// libpng reports errors by longjmp; nothing with a destructor may live in
// the frames it jumps over, so the work is plain C here. `f` null: the
// rows go to `sink` through the write function.
bool WriteRows(std::FILE* f, std::string* sink, const std::uint8_t* pixels, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // An error in any libpng call below lands here a second time, so both structures are released at
  // this one place.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  if (f != nullptr)
    png_init_io(png, f);
  else
    png_set_write_fn(png, sink, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before png_write_info, which writes the chunks that precede the
  // pixels.
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Maps the reader's colour map back to ours.
bool FinishRead(png_image& image, std::vector<std::uint8_t>& pixels, int& width, int& height) {
  if ((image.format & PNG_FORMAT_FLAG_COLORMAP) == 0) {
    png_image_free(&image);
    return false;
  }
  // Set before the size macros below, which depend on it: one byte per pixel, three bytes per
  // colour map entry.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.assign(PNG_IMAGE_SIZE(image), 0);
  std::vector<std::uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, colours.data()) == 0) return false;
  for (auto& p : pixels) {
    // Index 2 in the reader's map, for example, has its colour at bytes 6 to 8; the pixel then
    // takes the number of the first kPalette entry with the same three values.
    const std::uint8_t* c = &colours[static_cast<std::size_t>(p) * 3];
    for (int i = 0; i < 16; ++i)
      if (kPalette[i].r == c[0] && kPalette[i].g == c[1] && kPalette[i].b == c[2]) {
        p = static_cast<std::uint8_t>(i);
        break;
      }
  }
  return true;
}

}  // namespace

bool WritePng(const Canvas& canvas, const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteRows(f, nullptr, canvas.Pixels().data(), Canvas::kWidth, Canvas::kHeight);
  // Buffered data may fail to reach the disk only now, so success is not known until the flush and
  // the close have both passed.
  if (std::fflush(f) != 0 || std::ferror(f) != 0) ok = false;
  // Kept before fclose and remove, which may change errno and so spoil the message.
  const int savedErrno = errno;
  if (std::fclose(f) != 0) ok = false;
  if (!ok) {
    error = path + ": " + (savedErrno != 0 ? std::strerror(savedErrno) : "cannot write the picture");
    std::remove(path.c_str());
  }
  return ok;
}

// WriteRows steps through the pixels by width without a bounds check, so a buffer of another size
// is refused first. The string is cleared because the write function appends; after a failure it
// may hold part of a picture.
bool EncodePng(const std::vector<std::uint8_t>& pixels, int width, int height, std::string& bytes) {
  bytes.clear();
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  return WriteRows(nullptr, &bytes, pixels.data(), width, height);
}

bool ReadPng(const std::string& path, std::vector<std::uint8_t>& pixels, int& width, int& height) {
  png_image image;
  // libpng's simplified reader requires a zeroed structure with the version set before the begin
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  return FinishRead(image, pixels, width, height);
}

bool ReadPngBytes(std::string_view bytes, std::vector<std::uint8_t>& pixels, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return false;
  return FinishRead(image, pixels, width, height);
}

}  // namespace graphics
