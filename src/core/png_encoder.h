#pragma once

// The one PNG writer of the charts: an 8-bit RGB image, rows top to bottom, as the
// bytes of a .png file.

#include <cstdint>
#include <string>
#include <vector>

namespace ondrel {

// rgb holds width × height pixels of three bytes each, row after row. Throws
// std::runtime_error when the pixels do not fill the image or cannot be compressed.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace ondrel
