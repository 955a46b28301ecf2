/*
 * Turns UTF-8 bytes into code points and back, and maps characters to and from Windows-1252 bytes.
 * AppendUtf8 and NextCodePoint share one idea of a valid code point, at most 0x10FFFF and no
 * surrogate, and put U+FFFD in place of the rest. FromCp1252 and ToCp1252 read the same table, one
 * by index and the other by search.
 */
#include "report/rtf_text.h"

namespace ondrel::rtf::text {
namespace {

// Windows-1252 bytes 0x80-0x9F; the five bytes it leaves undefined map to the C1
// control of the same value, as Windows itself does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// pos must be below s.size(), since the first byte is read without a check.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = byte(pos);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07, min = 0x10000;
  } else {
    ++pos;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    if (pos + k >= s.size() || (byte(pos + k) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(pos + k) & 0x3F);
  }
  // min catches overlong forms: C0 80 decodes to 0, below 0x80, so it gives U+FFFD, and the next
  // call meets 80 alone and gives another.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += extra + 1;
  return cp;
}

char32_t FromCp1252(std::uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
  return byte;
}

std::uint8_t ToCp1252(char32_t cp) {
  if (cp < 0x80) return 0;
  if (cp >= 0xA0 && cp <= 0xFF) return static_cast<std::uint8_t>(cp);
  for (int i = 0; i < 32; ++i) {
    // cp > 0xFF skips the table's five C1 entries, so U+0081 gives 0, while U+20AC sits at index 0
    // and gives 0x80.
    if (kCp1252High[i] == cp && cp > 0xFF) return static_cast<std::uint8_t>(0x80 + i);
  }
  return 0;
}

}  // namespace ondrel::rtf::text
