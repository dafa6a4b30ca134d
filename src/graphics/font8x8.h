#pragma once
// The 8x8 bitmap font of chart texts, one glyph per CP866 code.
#include <array>
#include <cstdint>

namespace graphics {

// Row 0 is the top of the glyph; bit 0x80 is its leftmost pixel.
extern const std::array<std::array<std::uint8_t, 8>, 256> kFont8x8;

}  // namespace graphics
