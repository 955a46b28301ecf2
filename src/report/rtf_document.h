#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The report files' rich text, as a plain model between the editor and the RTF
// bytes. The codec knows no Qt, so it can be fuzzed and tested on its own.
namespace ondrel::rtf {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

struct CharFormat {
  std::string font;     // family name; empty: the reader's default font
  double size_pt = 12;  // RTF keeps half points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<Color> color;  // none: the automatic (default) colour
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

// Text is UTF-8; a line break inside a paragraph is U+2028, a tab is '\t'.
struct Run {
  std::string text;
  CharFormat format;
};

enum class Align { Left, Center, Right, Justify };

struct Paragraph {
  Align align = Align::Left;
  bool bullet = false;
  std::vector<Run> runs;
};

struct Document {
  std::vector<Paragraph> paragraphs;  // never empty once read
};

// A file that claims to be rich text but cannot be read to its end.
class RtfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when the bytes start the way every RTF file starts ("{\rtf").
bool LooksLikeRtf(std::string_view bytes);

// Writes the document as RTF 1.x (ANSI code page 1252, other characters as \uN).
std::string WriteRtf(const Document& doc);

// Reads RTF written by this program or by a word processor: font and colour tables,
// character and paragraph formatting, \'xx and \uN escapes, bullet paragraphs in the
// older (\pn) and newer (\ls) forms. Destinations it does not show (pictures, styles,
// document information, headers) are skipped. Throws RtfError on a damaged file.
Document ReadRtf(std::string_view bytes);

}  // namespace ondrel::rtf
