#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ondrel::utf8 {

// Report columns are counted in characters (code points), so "ção" is three wide.
// Invalid bytes count as one character each, so a damaged text still lines up.
std::size_t Length(std::string_view s);

// The first n characters of s (all of s when it is shorter).
std::string Left(std::string_view s, std::size_t n);

// Characters [start, start + n) of s, counted from 0.
std::string Mid(std::string_view s, std::size_t start, std::size_t n);

// s followed by blanks up to width characters (s unchanged when longer).
std::string PadRight(std::string_view s, std::size_t width);

// Blanks followed by s up to width characters (s unchanged when longer).
std::string PadLeft(std::string_view s, std::size_t width);

// s cut or padded to exactly width characters.
std::string Fit(std::string_view s, std::size_t width);

// Byte offset of character index n (s.size() when past the end).
std::size_t ByteOffset(std::string_view s, std::size_t n);

// Latin-1 (ISO 8859-1) bytes as UTF-8, for files written by older programs.
std::string FromLatin1(std::string_view latin1);

// Trims blanks, tabs, CR and LF on both ends.
std::string Trim(std::string_view s);

std::string ToUpperAscii(std::string_view s);

}  // namespace ondrel::utf8
