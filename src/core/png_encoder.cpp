/*
 * Builds a PNG in memory from raw pixels: each row gets a filter byte, zlib packs all rows as one
 * stream, and the chunks follow the signature, each with its length and checksum. Failures leave
 * by exception before any PNG bytes are assembled.
 */
#include "core/png_encoder.h"

#include <zlib.h>

#include <stdexcept>

namespace ondrel {
namespace {

std::string BigEndian32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
  return s;
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
  const auto rowBytes = static_cast<std::size_t>(width) * 3;
  // A negative width makes rowBytes wrap to a huge value, but the sign tests come first and stop
  // the expression before it is used.
  if (width <= 0 || height <= 0 || rgb.size() != rowBytes * static_cast<std::size_t>(height)) {
    throw std::runtime_error("imagem PNG com pixels que não preenchem as suas dimensões");
  }
  std::string raw;
  raw.reserve(rgb.size() + static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // filter: none
    raw.append(reinterpret_cast<const char*>(rgb.data() + static_cast<std::size_t>(y) * rowBytes),
               rowBytes);
  }
  // compressBound is the worst case, so the buffer is large enough. compress2 then overwrites size
  // with the bytes really written, which the later resize needs.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("falha ao comprimir a imagem PNG");
  }
  packed.resize(size);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  const auto chunk = [&png](const char* type, const std::string& data) {
    const std::string body = std::string(type, 4) + data;
    // The checksum covers type and data but not the length, which counts the data alone: IEND
    // writes length 0.
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    png += BigEndian32(static_cast<std::uint32_t>(data.size())) + body +
           BigEndian32(static_cast<std::uint32_t>(crc));
  };
  // 8-bit RGB, no interlace.
  chunk("IHDR", BigEndian32(static_cast<std::uint32_t>(width)) +
                    BigEndian32(static_cast<std::uint32_t>(height)) +
                    std::string("\x08\x02\x00\x00\x00", 5));
  chunk("IDAT", packed);
  chunk("IEND", "");
  return png;
}

}  // namespace ondrel
