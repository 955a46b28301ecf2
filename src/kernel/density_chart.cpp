#include "kernel/density_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "core/number_text.h"
#include "core/png_encoder.h"
#include "core/segment_clip.h"
#include "table/file_access.h"
#include "table/spreadsheet_common.h"

namespace ondrel::kernel {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;
// The plot area, in pixels from the top-left corner.
constexpr double kLeft = 90;
constexpr double kRight = 780;
constexpr double kTop = 50;
constexpr double kBottom = 400;

struct Tick {
  double value;
  std::string label;
};

std::vector<Tick> NiceTicks(double lo, double hi) {
  std::vector<Tick> ticks;
  const double range = hi - lo;
  if (!(range > 0) || !std::isfinite(range)) return ticks;
  const double raw = range / 6;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double step = mag;
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * mag;
    if (step >= raw) break;
  }
  // A bounded count: far from zero k + 1 can equal k, and the loop would not end.
  const double first = std::ceil(lo / step);
  for (int i = 0; i < 64 && (first + i) * step <= hi + step * 1e-9; ++i) {
    double v = (first + i) * step;
    if (std::fabs(v) < step * 1e-9) v = 0;
    ticks.push_back({v, GeneralText(v, 6)});
  }
  return ticks;
}

struct Layout {
  double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
  std::vector<Tick> xticks, yticks;
  std::vector<std::pair<double, double>> curve;  // pixels
  double Px(double x) const { return kLeft + AxisFraction(x, xmin, xmax) * (kRight - kLeft); }
  double Py(double y) const { return kBottom - AxisFraction(y, ymin, ymax) * (kBottom - kTop); }
};

Layout MakeLayout(const DensityEstimate& e) {
  Layout l;
  if (!e.x.empty()) {
    l.xmin = static_cast<double>(e.x.front());
    l.xmax = static_cast<double>(e.x.back());
  }
  if (!(l.xmax > l.xmin)) l.xmax = l.xmin + 1;
  double top = 0;
  for (const Extended f : e.f) top = std::max(top, static_cast<double>(f));
  l.ymax = top > 0 ? top * 1.05 : 1;
  l.xticks = NiceTicks(l.xmin, l.xmax);
  l.yticks = NiceTicks(l.ymin, l.ymax);
  for (std::size_t j = 0; j < e.x.size(); ++j) {
    l.curve.emplace_back(l.Px(static_cast<double>(e.x[j])), l.Py(static_cast<double>(e.f[j])));
  }
  return l;
}

std::string Num(double v) {
  return FixedText(v, 2);
}

std::string RenderSvg(const Layout& l, const ChartText& t) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"800\" height=\"500\" viewBox=\"0 0 800 500\" font-family=\"sans-serif\">\n"
      "<rect width=\"800\" height=\"500\" fill=\"white\"/>\n";
  s += "<text x=\"400\" y=\"30\" font-size=\"18\" text-anchor=\"middle\">" + XmlEscape(t.title) +
       "</text>\n";
  s += "<g stroke=\"#c0c0c0\" stroke-width=\"1\">\n";
  for (const Tick& k : l.xticks) {
    s += "<line x1=\"" + Num(l.Px(k.value)) + "\" y1=\"" + Num(kTop) + "\" x2=\"" +
         Num(l.Px(k.value)) + "\" y2=\"" + Num(kBottom) + "\"/>\n";
  }
  for (const Tick& k : l.yticks) {
    s += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(l.Py(k.value)) + "\" x2=\"" + Num(kRight) +
         "\" y2=\"" + Num(l.Py(k.value)) + "\"/>\n";
  }
  s += "</g>\n<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(kTop) + "\" width=\"" +
       Num(kRight - kLeft) + "\" height=\"" + Num(kBottom - kTop) +
       "\" fill=\"none\" stroke=\"black\"/>\n<g font-size=\"12\">\n";
  for (const Tick& k : l.xticks) {
    s += "<text x=\"" + Num(l.Px(k.value)) + "\" y=\"" + Num(kBottom + 16) +
         "\" text-anchor=\"middle\">" + XmlEscape(k.label) + "</text>\n";
  }
  for (const Tick& k : l.yticks) {
    s += "<text x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(l.Py(k.value) + 4) +
         "\" text-anchor=\"end\">" + XmlEscape(k.label) + "</text>\n";
  }
  s += "</g>\n<text x=\"" + Num((kLeft + kRight) / 2) + "\" y=\"" + Num(kBottom + 38) +
       "\" font-size=\"14\" text-anchor=\"middle\">" + XmlEscape(t.xTitle) + "</text>\n";
  s += "<text transform=\"translate(20 " + Num((kTop + kBottom) / 2) +
       ") rotate(-90)\" font-size=\"14\" text-anchor=\"middle\">" + XmlEscape(t.yTitle) +
       "</text>\n";
  s += "<polyline fill=\"none\" stroke=\"black\" stroke-width=\"2\" points=\"";
  for (const auto& [x, y] : l.curve) s += Num(x) + "," + Num(y) + " ";
  s += "\"/>\n";
  s += "<line x1=\"330\" y1=\"470\" x2=\"370\" y2=\"470\" stroke=\"black\" stroke-width=\"2\"/>\n";
  s += "<text x=\"378\" y=\"475\" font-size=\"13\">" + XmlEscape(t.legend) + "</text>\n</svg>\n";
  return s;
}

// PDF strings hold Latin-1 in the standard encoding; parentheses and backslashes are
// escaped, and characters outside Latin-1 become "?".
std::string PdfString(const std::string& utf8) {
  std::string out = "(";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    unsigned code = c;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
        code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
      } else {
        while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
        code = '?';
      }
      if (code > 0xFF) code = '?';
    }
    if (code == '(' || code == ')' || code == '\\') out += '\\';
    if (code >= 0x80) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", code);
      out += buf;
    } else {
      out += static_cast<char>(code);
    }
  }
  return out + ")";
}

// Helvetica is about half an em wide per character: enough to centre a label.
double TextWidth(const std::string& s, double size) {
  return 0.5 * size * s.size();
}

std::string RenderPdf(const Layout& l, const ChartText& t) {
  // Page coordinates grow upwards: y_pdf = 500 - y_pixel.
  auto Y = [](double y) { return Num(kHeight - y); };
  std::string c = "1 w 0.75 G\n";
  for (const Tick& k : l.xticks) {
    c += Num(l.Px(k.value)) + " " + Y(kTop) + " m " + Num(l.Px(k.value)) + " " + Y(kBottom) +
         " l S\n";
  }
  for (const Tick& k : l.yticks) {
    c += Num(kLeft) + " " + Y(l.Py(k.value)) + " m " + Num(kRight) + " " + Y(l.Py(k.value)) +
         " l S\n";
  }
  c += "0 G " + Num(kLeft) + " " + Y(kBottom) + " " + Num(kRight - kLeft) + " " +
       Num(kBottom - kTop) + " re S\n";
  auto text = [&c, &Y](const std::string& s, double size, double x, double y) {
    c += "BT /F1 " + Num(size) + " Tf " + Num(x) + " " + Y(y) + " Td " + PdfString(s) + " Tj ET\n";
  };
  text(t.title, 18, 400 - TextWidth(t.title, 18) / 2, 30);
  for (const Tick& k : l.xticks) {
    text(k.label, 11, l.Px(k.value) - TextWidth(k.label, 11) / 2, kBottom + 16);
  }
  for (const Tick& k : l.yticks) {
    text(k.label, 11, kLeft - 6 - TextWidth(k.label, 11), l.Py(k.value) + 4);
  }
  text(t.xTitle, 14, (kLeft + kRight) / 2 - TextWidth(t.xTitle, 14) / 2, kBottom + 38);
  c += "BT /F1 14 Tf 0 1 -1 0 25 " + Y((kTop + kBottom) / 2 + TextWidth(t.yTitle, 14) / 2) +
       " Tm " + PdfString(t.yTitle) + " Tj ET\n";
  c += "2 w\n";
  for (std::size_t j = 0; j < l.curve.size(); ++j) {
    c += Num(l.curve[j].first) + " " + Y(l.curve[j].second) + (j == 0 ? " m\n" : " l\n");
  }
  if (!l.curve.empty()) c += "S\n";
  c += "330 " + Y(470) + " m 370 " + Y(470) + " l S\n";
  text(t.legend, 13, 378, 475);

  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 800 500] /Resources << /Font << /F1 4 0 R "
      ">> >> /Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
      "<< /Length " + std::to_string(c.size()) + " >>\nstream\n" + c + "endstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t o : offsets) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", o);
    pdf += buf;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// A 5 x 7 pixel font for the PNG's labels; characters without a glyph are left blank.
const std::map<char, std::array<const char*, 7>>& Glyphs() {
  static const std::map<char, std::array<const char*, 7>> glyphs = {
      {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
      {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
      {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
      {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
      {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
      {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
      {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
      {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
      {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
      {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
      {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
      {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
      {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
      {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
      {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
      {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
      {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
      {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
      {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
      {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
      {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
      {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
      {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
      {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
      {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
      {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
      {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
      {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
      {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
      {'s', {".....", ".....", ".###.", "#....", ".###.", "....#", "####."}},
      {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
      {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
      {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
      {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
      {'y', {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}},
      {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
      {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
      {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
  };
  return glyphs;
}

class Canvas {
 public:
  Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight * 3, 255) {}

  void Set(int x, int y, std::uint8_t v) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
    pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = v;
  }

  void Line(double x0, double y0, double x1, double y1, std::uint8_t v, int thick) {
    if (!ClipSegment(x0, y0, x1, y1, -thick, -thick, kWidth + thick, kHeight + thick)) return;
    const double len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    const int steps = std::max(1, static_cast<int>(std::ceil(len * 2)));
    for (int s = 0; s <= steps; ++s) {
      const double x = x0 + (x1 - x0) * s / steps;
      const double y = y0 + (y1 - y0) * s / steps;
      for (int dx = 0; dx < thick; ++dx) {
        for (int dy = 0; dy < thick; ++dy) {
          Set(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy, v);
        }
      }
    }
  }

  // Text at scale 2 (10 x 14 pixels a glyph, 12 pixels apart); (x, y) is the top-left.
  void Text(const std::string& s, double x, double y, int scale = 2) {
    int px = static_cast<int>(std::lround(x));
    const int py = static_cast<int>(std::lround(y));
    for (const char ch : s) {
      const auto it = Glyphs().find(ch);
      if (it != Glyphs().end()) {
        for (int r = 0; r < 7; ++r) {
          for (int col = 0; col < 5; ++col) {
            if (it->second[static_cast<std::size_t>(r)][col] != '#') continue;
            for (int a = 0; a < scale; ++a) {
              for (int b = 0; b < scale; ++b) Set(px + col * scale + a, py + r * scale + b, 0);
            }
          }
        }
      }
      px += 6 * scale;
    }
  }
  static double TextWidth(const std::string& s, int scale = 2) {
    return static_cast<double>(s.size()) * 6 * scale - scale;
  }

  std::string Png() const { return EncodePng(kWidth, kHeight, pixels_); }

 private:
  std::vector<std::uint8_t> pixels_;
};

std::string RenderPng(const Layout& l, const ChartText& t) {
  Canvas c;
  for (const Tick& k : l.xticks) c.Line(l.Px(k.value), kTop, l.Px(k.value), kBottom, 200, 1);
  for (const Tick& k : l.yticks) c.Line(kLeft, l.Py(k.value), kRight, l.Py(k.value), 200, 1);
  c.Line(kLeft, kTop, kRight, kTop, 0, 1);
  c.Line(kLeft, kBottom, kRight, kBottom, 0, 1);
  c.Line(kLeft, kTop, kLeft, kBottom, 0, 1);
  c.Line(kRight, kTop, kRight, kBottom, 0, 1);
  c.Text(t.title, 400 - Canvas::TextWidth(t.title) / 2, 14);
  for (const Tick& k : l.xticks) {
    c.Text(k.label, l.Px(k.value) - Canvas::TextWidth(k.label, 1) / 2, kBottom + 8, 1);
  }
  for (const Tick& k : l.yticks) {
    c.Text(k.label, kLeft - 6 - Canvas::TextWidth(k.label, 1), l.Py(k.value) - 3, 1);
  }
  c.Text(t.xTitle, (kLeft + kRight) / 2 - Canvas::TextWidth(t.xTitle) / 2, kBottom + 26);
  c.Text(t.yTitle, 14, (kTop + kBottom) / 2 - 7);
  for (std::size_t j = 1; j < l.curve.size(); ++j) {
    c.Line(l.curve[j - 1].first, l.curve[j - 1].second, l.curve[j].first, l.curve[j].second, 0, 2);
  }
  c.Line(330, 470, 370, 470, 0, 2);
  c.Text(t.legend, 378, 463);
  return c.Png();
}

}  // namespace

std::optional<ChartFormat> ChartFormatOfPath(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext == ".png") return ChartFormat::Png;
  if (ext == ".svg") return ChartFormat::Svg;
  if (ext == ".pdf") return ChartFormat::Pdf;
  return std::nullopt;
}

std::string RenderDensityChart(ChartFormat format, const DensityEstimate& estimate,
                               const ChartText& text) {
  const Layout l = MakeLayout(estimate);
  switch (format) {
    case ChartFormat::Png:
      return RenderPng(l, text);
    case ChartFormat::Svg:
      return RenderSvg(l, text);
    case ChartFormat::Pdf:
      break;
  }
  return RenderPdf(l, text);
}

bool WriteDensityChart(const std::string& path, const DensityEstimate& estimate,
                       const ChartText& text, std::string& error) {
  const auto format = ChartFormatOfPath(path);
  if (!format) {
    error = "formato desconhecido (use .png, .svg ou .pdf)";
    return false;
  }
  try {
    WriteWholeFile(path, RenderDensityChart(*format, estimate, text));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace ondrel::kernel
