#pragma once
// A chart test pins its frame by a checksum, which says nothing of what the
// frame shows: with KALDIMO_CHART_PNG_DIR set it is also written there as
// NAME.png, to be looked at when a checksum is made or changes.
#include <cstdlib>
#include <string>

#include "graphics/canvas.h"
#include "graphics/png_file.h"

namespace kaldimo_test {

inline void KeepFrame(const graphics::Canvas& canvas, const std::string& name) {
  const char* dir = std::getenv("KALDIMO_CHART_PNG_DIR");
  if (dir == nullptr) return;
  std::string error;
  graphics::WritePng(canvas, std::string(dir) + "/" + name + ".png", error);
}

}  // namespace kaldimo_test
