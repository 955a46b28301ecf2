/*
 * Renders a Document as one RTF string and recognises RTF by its opening bytes. WriteRtf works in
 * two passes over the runs: Tables first collects their fonts and colours, so that the font and
 * colour tables can stand ahead of the text, and the second pass asks the same object for the
 * indices. WriteText escapes the run texts so that what it adds is plain ASCII.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/rtf_document.h"
#include "report/rtf_text.h"

namespace ondrel::rtf {
namespace {

constexpr char32_t kLineSeparator = 0x2028;
constexpr const char* kDefaultFont = "Courier New";
// The bullet glyph of the older list form is byte 0xB7 of the Symbol font.
constexpr const char* kSymbolFont = "Symbol";

std::string FontTableName(const std::string& name) {
  // Braces and backslashes would end the table entry early; ";" ends the name.
  std::string out;
  for (char c : name) {
    if (c == '{' || c == '}' || c == '\\' || c == ';') continue;
    out.push_back(c);
  }
  return out;
}

class Tables {
 public:
  explicit Tables(const Document& doc) {
    // Registered first, the default font gets index 0, which the \deff0 of the header refers to.
    Font(kDefaultFont);
    for (const Paragraph& p : doc.paragraphs) {
      for (const Run& r : p.runs) {
        Font(r.format.font.empty() ? kDefaultFont : r.format.font);
        if (r.format.color) Colour(*r.format.color);
      }
    }
    symbol_ = Font(kSymbolFont);
  }

  // Finds or adds, so repeated names share an index. After Write has run, a new name would get an
  // index that the written table lacks, so the constructor must visit the same names as WriteRtf.
  int Font(const std::string& name) {
    const std::string n = FontTableName(name);
    const auto it = std::find(fonts_.begin(), fonts_.end(), n);
    if (it != fonts_.end()) return static_cast<int>(it - fonts_.begin());
    fonts_.push_back(n);
    return static_cast<int>(fonts_.size()) - 1;
  }
  // Colour table index; 0 is the automatic colour.
  int Colour(const Color& c) {
    const auto it = std::find(colours_.begin(), colours_.end(), c);
    if (it != colours_.end()) return static_cast<int>(it - colours_.begin()) + 1;
    colours_.push_back(c);
    return static_cast<int>(colours_.size());
  }
  int Symbol() const { return symbol_; }

  void Write(std::string& out) const {
    out += "{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      const bool symbol = fonts_[i] == kSymbolFont;
      out += "{\\f" + std::to_string(i) + (symbol ? "\\ftech\\fcharset2 " : "\\fnil\\fcharset0 ");
      out += fonts_[i] + ";}";
    }
    // The lone ";" is the empty entry 0, which is why Colour counts from 1.
    out += "}\r\n{\\colortbl ;";
    for (const Color& c : colours_) {
      out += "\\red" + std::to_string(c.r) + "\\green" + std::to_string(c.g) + "\\blue" +
             std::to_string(c.b) + ";";
    }
    out += "}\r\n";
  }

 private:
  std::vector<std::string> fonts_;
  std::vector<Color> colours_;
  int symbol_ = 0;
};

void WriteText(std::string& out, const std::string& utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = text::NextCodePoint(utf8, pos);
    switch (cp) {
      case '\\':
        out += "\\\\";
        continue;
      case '{':
        out += "\\{";
        continue;
      case '}':
        out += "\\}";
        continue;
      case '\t':
        out += "\\tab ";
        // The space ends the control word; without it a following letter would be read as part of
        // its name.
        continue;
      case kLineSeparator:
        out += "\\line ";
        continue;
      case 0xA0:
        out += "\\~";
        continue;
      default:
        break;
    }
    if (cp >= 0x20 && cp < 0x7F) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x20 || cp == 0x7F) {
      continue;  // stray control characters have no place in a paragraph
    } else if (const std::uint8_t b = text::ToCp1252(cp); b != 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", b);
      out += hex;
    } else {
      // UTF-16 units as signed 16-bit numbers, each with "?" for readers without
      // Unicode (\uc1).
      auto unit = [&out](unsigned u) {
        out += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(u))) + "?";
      };
      if (cp >= 0x10000) {
        const char32_t v = cp - 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
      } else {
        unit(cp);
      }
    }
  }
}

const char* AlignWord(Align a) {
  switch (a) {
    case Align::Center:
      return "\\qc";
    case Align::Right:
      return "\\qr";
    case Align::Justify:
      return "\\qj";
    case Align::Left:
      break;
  }
  return "\\ql";
}

}  // namespace

std::string WriteRtf(const Document& doc) {
  Tables tables(doc);
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n";
  tables.Write(out);
  out += "\\viewkind4\r\n";
  for (const Paragraph& p : doc.paragraphs) {
    out += "\\pard";
    out += AlignWord(p.align);
    if (p.bullet) {
      const std::string sym = std::to_string(tables.Symbol());
      // The pntext group holds a ready-made bullet for readers that skip the \* group. The
      // negative first-line indent cancels the left one, so the bullet hangs beside the text.
      out += "{\\pntext\\f" + sym + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + sym +
             "\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li360";
    }
    for (const Run& r : p.runs) {
      const CharFormat& f = r.format;
      // \plain clears the previous run's formatting, so properties that are off need no words.
      out += "\\plain\\f" + std::to_string(tables.Font(f.font.empty() ? kDefaultFont : f.font));
      // RTF counts font sizes in half points: 10.5 pt gives 21, and 0 is raised to 2.
      const long half = std::clamp(std::lround(f.size_pt * 2), 2L, 3276L);
      out += "\\fs" + std::to_string(half);
      if (f.bold) out += "\\b";
      if (f.italic) out += "\\i";
      if (f.underline) out += "\\ul";
      if (f.color) out += "\\cf" + std::to_string(tables.Colour(*f.color));
      // Ends the last control word, or a text starting with a digit would change its number.
      out += ' ';
      WriteText(out, r.text);
    }
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

bool LooksLikeRtf(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // An input shorter than five bytes gives a shorter substr and compares unequal.
  return bytes.substr(0, 5) == "{\\rtf";
}

}  // namespace ondrel::rtf
