/*
 * Measures, cuts and pads UTF-8 text by code point. SequenceLength decides how far one character
 * reaches; Length and ByteOffset walk the text with it, and the cutting and padding functions rest
 * on those two, so they agree on where characters begin, even in damaged text.
 */
#include "core/utf8.h"

#include <cctype>

namespace ondrel::utf8 {
namespace {

// Length in bytes of the sequence that starts at s[i]; 1 for any invalid byte.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  // C0 and C1 could only begin overlong forms, and bytes above F4 would pass the last code point,
  // so they fall through to length 1.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
  } else {
    return 1;
  }
  // A sequence cut off by the end of the text counts byte by byte, which also keeps the reads
  // below in bounds.
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

}  // namespace

std::size_t Length(std::string_view s) {
  std::size_t count = 0;
  // The step is at least 1, so the walk ends on any input.
  for (std::size_t i = 0; i < s.size(); i += SequenceLength(s, i)) ++count;
  return count;
}

std::size_t ByteOffset(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) i += SequenceLength(s, i);
  return i;
}

std::string Left(std::string_view s, std::size_t n) { return std::string(s.substr(0, ByteOffset(s, n))); }

std::string Mid(std::string_view s, std::size_t start, std::size_t n) {
  const std::size_t from = ByteOffset(s, start);
  // A start past the end gives from equal to s.size(), which substr accepts, returning an empty
  // rest.
  const std::string_view rest = s.substr(from);
  return std::string(rest.substr(0, ByteOffset(rest, n)));
}

std::string PadRight(std::string_view s, std::size_t width) {
  std::string out(s);
  const std::size_t len = Length(s);
  if (len < width) out.append(width - len, ' ');
  return out;
}

std::string PadLeft(std::string_view s, std::size_t width) {
  const std::size_t len = Length(s);
  std::string out;
  if (len < width) out.assign(width - len, ' ');
  out.append(s);
  return out;
}

// Cutting first leaves at most width characters, so the padding then lands exactly on width.
std::string Fit(std::string_view s, std::size_t width) { return PadRight(Left(s, width), width); }

std::string FromLatin1(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char ch : latin1) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Latin-1 values equal their code points, so two bytes suffice: E7 (ç) gives C0 | 3 = C3,
      // then 80 | 27 = A7.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  // toupper is undefined for negative values other than EOF, which bytes from 0x80 up would be
  // where char is signed.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace ondrel::utf8
