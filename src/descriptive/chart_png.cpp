/*
 * Rasterises a histogram, its frequency polygon and an optional normal curve into an RGB picture
 * and returns it encoded as PNG. HistogramPng derives one pair of axis ranges from both point
 * sets, maps data to pixels through two lambdas and draws on a white canvas. Later drawing covers
 * earlier, so the bars come first, then the polygon and the curve, then the axes with their
 * labels. Canvas drops pixels outside its bounds, which lets lines and text run over the edge.
 */
#include "descriptive/chart_png.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include "core/number_text.h"
#include "core/png_encoder.h"

#include "core/segment_clip.h"

namespace ondrel::descriptive {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;

struct Rgb {
  std::uint8_t r, g, b;
};

class Canvas {
 public:
  Canvas() : pixels_(static_cast<std::size_t>(kWidth * kHeight), Rgb{255, 255, 255}) {}

  void Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    // Pixels are stored row by row from the top left. The test above is the one guard of this
    // index, and thick lines and text rely on it near the edges.
    pixels_[static_cast<std::size_t>(y * kWidth + x)] = c;
  }
  // Coordinates come from data: a rectangle is cut to the canvas before any loop,
  // and one with a corner that is no number is not drawn.
  void Fill(double x0, double y0, double x1, double y1, Rgb c) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
      return;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined. The limits lie one pixel off the canvas: a rectangle from x = -50 to -10 gives xa
    // = xb = -1 and an empty loop, not a stripe in column 0.
    const int xa = static_cast<int>(std::clamp(x0, -1.0, double{kWidth}));
    const int xb = static_cast<int>(std::clamp(x1, -1.0, double{kWidth}));
    const int ya = static_cast<int>(std::clamp(y0, -1.0, double{kHeight}));
    const int yb = static_cast<int>(std::clamp(y1, -1.0, double{kHeight}));
    for (int y = std::max(ya, 0); y <= std::min(yb, kHeight - 1); ++y) {
      for (int x = std::max(xa, 0); x <= std::min(xb, kWidth - 1); ++x) Set(x, y, c);
    }
  }
  // A line of the given thickness, by stepping along its longer extent. The segment
  // is clipped to the canvas first (Liang-Barsky), so its steps never exceed the
  // canvas's diagonal whatever the data's range.
  void Line(double x0, double y0, double x1, double y1, Rgb c, int thick = 1) {
    // The clip box exceeds the canvas by the thickness on each side, so a thick line just outside
    // the edge still shows the part that reaches in.
    if (!ClipSegment(x0, y0, x1, y1, -thick, -thick, kWidth + thick, kHeight + thick)) return;
    // At least 1, so a line of no length avoids 0/0 and paints a dot. A step moves at most one
    // pixel along either axis, which leaves no gaps.
    const double steps = std::max({std::fabs(x1 - x0), std::fabs(y1 - y0), 1.0});
    for (int i = 0; i <= static_cast<int>(steps); ++i) {
      const double t = i / steps;
      const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
      const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
      for (int dx = 0; dx < thick; ++dx) {
        // The brush is shifted by thick / 2: thickness 2 covers the offsets -1 and 0, thickness 1
        // just the pixel itself.
        for (int dy = 0; dy < thick; ++dy) Set(x + dx - thick / 2, y + dy - thick / 2, c);
      }
    }
  }
  // Digits, point, comma, minus and blank in a 5 x 7 font; other characters are left
  // as blanks.
  void Text(int x, int y, const std::string& s, Rgb c) {
    static const std::array<std::array<std::uint8_t, 7>, 14> kGlyphs = {{
        {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
        {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
        {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
        {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
        {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
        {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
        {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
        {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
        {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},  // .
        {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08},  // ,
        {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // -
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // blank
    }};
    for (const char ch : s) {
      std::size_t g = 13;
      if (ch >= '0' && ch <= '9') g = static_cast<std::size_t>(ch - '0');
      if (ch == '.') g = 10;
      if (ch == ',') g = 11;
      if (ch == '-') g = 12;
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          // The five low bits of a glyph row run from left to right, 0x10 down to 0x01.
          if (kGlyphs[g][static_cast<std::size_t>(row)] & (0x10 >> col)) Set(x + col, y + row, c);
        }
      }
      // Five columns and one of gap; the label offsets in HistogramPng count on these 6 pixels a
      // character.
      x += 6;
    }
  }

  std::string Png() const {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels_.size() * 3);
    for (const Rgb& p : pixels_) rgb.insert(rgb.end(), {p.r, p.g, p.b});
    return EncodePng(kWidth, kHeight, rgb);
  }

 private:
  std::vector<Rgb> pixels_;
};

std::string Number(double v) {
  return FixedText(v, 2);
}

}  // namespace

std::string HistogramPng(const std::vector<ChartPoint>& points,
                         const std::vector<ChartPoint>& normal) {
  Canvas c;
  const double left = 70, right = 30, top = 30, bottom = 60;
  const double pw = kWidth - left - right, ph = kHeight - top - bottom;
  // The bar width is read from the first two points, so fewer than two leave the canvas white; it
  // is still encoded and returned.
  if (points.size() >= 2) {
    // The ranges over finite values only.
    double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, ymax = 0;
    for (const auto* set : {&points, &normal}) {
      for (const ChartPoint& p : *set) {
        if (std::isfinite(p.x)) {
          xmin = std::min(xmin, p.x);
          xmax = std::max(xmax, p.x);
        }
        if (std::isfinite(p.height)) ymax = std::max(ymax, p.height);
      }
    }
    if (!(ymax > 0)) ymax = 1;
    // The extra 10 % is headroom above the tallest height. For huge heights it can overflow to
    // infinity, hence the test that follows.
    ymax *= 1.1;
    if (!std::isfinite(ymax)) ymax = std::numeric_limits<double>::max();
    const auto X = [&](double x) { return left + AxisFraction(x, xmin, xmax) * pw; };
    // Pixel rows grow downwards, so heights are taken off the bottom edge of the plot, top + ph =
    // 440.
    const auto Y = [&](double y) { return top + ph - AxisFraction(y, 0, ymax) * ph; };
    const double bw = points[1].x - points[0].x;
    const Rgb bar{79, 129, 189}, border{31, 63, 111}, poly{220, 30, 30}, curve{240, 160, 20};
    // The first and last points hold the polygon's ends at height 0 and get no bar.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      const ChartPoint& p = points[i];
      // Truncation gives the fill and its border the same whole pixels. The border has no bottom
      // side, since the horizontal axis is drawn over that row later.
      const double x0 = std::trunc(X(p.x - bw / 2)), x1 = std::trunc(X(p.x + bw / 2));
      const double y0 = std::trunc(Y(p.height)), y1 = std::trunc(Y(0));
      c.Fill(x0, y0, x1, y1, bar);
      c.Line(x0, y0, x1, y0, border);
      c.Line(x0, y0, x0, y1, border);
      c.Line(x1, y0, x1, y1, border);
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
      c.Line(X(points[i - 1].x), Y(points[i - 1].height), X(points[i].x), Y(points[i].height), poly,
             2);
    }
    for (std::size_t i = 1; i < normal.size(); ++i) {
      c.Line(X(normal[i - 1].x), Y(normal[i - 1].height), X(normal[i].x), Y(normal[i].height),
             curve, 2);
    }
    const Rgb black{0, 0, 0};
    c.Line(left, Y(0), left + pw, Y(0), black);
    c.Line(left, top, left, Y(0), black);
    // Beyond 32 points one in ten is labelled: 42 points give labels at indices 0, 10, 20, 30 and
    // 40.
    const std::size_t step = points.size() > 32 ? 10 : 1;
    for (std::size_t i = 0; i < points.size(); i += step) {
      const double x = X(points[i].x);
      // The label position is cast to int below, which is undefined for a value that is not
      // finite.
      if (!std::isfinite(x)) continue;
      c.Line(x, Y(0), x, Y(0) + 4, black);
      const auto& label = points[i].label;
      // Half of 6 pixels a character centres the label on its tick: four characters start 12
      // pixels to the left.
      c.Text(static_cast<int>(x) - static_cast<int>(label.size()) * 3, static_cast<int>(Y(0)) + 8,
             label, black);
    }
    for (int i = 0; i <= 5; ++i) {
      // Dividing by 1.1 takes the headroom off again: a tallest height of 40 makes ymax 44 and the
      // ticks 0, 8, 16, 24, 32 and 40.
      const double v = ymax / 1.1 * i / 5;
      const std::string label = Number(v);
      c.Line(left - 4, Y(v), left, Y(v), black);
      // Right-aligned to 8 pixels left of the axis, clear of the 4-pixel tick, and raised 3 rows
      // to centre the 7-row glyphs on it.
      c.Text(static_cast<int>(left) - 8 - static_cast<int>(label.size()) * 6,
             static_cast<int>(Y(v)) - 3, label, black);
    }
  }
  return c.Png();
}

}  // namespace ondrel::descriptive
