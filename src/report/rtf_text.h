#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Character helpers of the RTF codec: UTF-8 in and out, and the Windows-1252 code
// page that RTF's \'xx escapes use.
namespace ondrel::rtf::text {

// Appends code point cp as UTF-8 (U+FFFD for values that are not characters).
void AppendUtf8(std::string& out, char32_t cp);

// Decodes the code point at s[pos], advancing pos; invalid bytes give U+FFFD and
// advance by one.
char32_t NextCodePoint(std::string_view s, std::size_t& pos);

// The character of a Windows-1252 byte.
char32_t FromCp1252(std::uint8_t byte);
// The Windows-1252 byte of a character, or 0 when it has none (or is ASCII).
std::uint8_t ToCp1252(char32_t cp);

}  // namespace ondrel::rtf::text
