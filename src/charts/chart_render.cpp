/*
 * Turns a Chart into the bytes of a PNG, SVG or PDF, or straight into a file. WriteChart picks the
 * format from the path and hands the chart to RenderChart, which makes a cairo surface, lets Draw
 * paint it and collects the result in a string. Draw is the same for every format and works in
 * points, so a PNG differs only by a scale set beforehand and by the libpng encoding afterwards.
 * Inside Draw the order matters: ranges give ticks, tick and legend widths give margins, and
 * margins give the mapping that all the drawing uses.
 */
#include "charts/chart_render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "charts/axis_ticks.h"
#include "table/file_access.h"
#include "table/table_io.h"

namespace ondrel::charts {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFont = "Liberation Sans";
// Font sizes and the gap are in points (1/72 inch), like the page. Draw also builds its margins
// from them, so changing one moves the layout as well as the text.
constexpr double kTitleSize = 11;
constexpr double kAxisTitleSize = 9.5;
constexpr double kTickSize = 8;
constexpr double kLabelSize = 8;
constexpr double kNoteSize = 7.5;
constexpr double kGap = 4;
// A series with more points than this is drawn as a cloud; exactly 2000 still gets its own marker
// at full size.
constexpr std::size_t kCloudPoints = 2000;
// A PNG wider or taller than this is refused: the page and the resolution come
// from code, but a wrong pair must not ask for gigabytes.
constexpr double kMaxPixels = 20000;

// These deleters drop one cairo reference each. A context holds its own reference to its surface,
// so the surface is freed only when both are gone.
struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using ContextPtr = std::unique_ptr<cairo_t, ContextFree>;

// Cairo hands a stream surface's output over in pieces, in order; the closure is the std::string
// they are appended to, which must live until the surface is finished.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct Rgb {
  double r, g, b;
};
// Bars in greys that stay apart in print; lines in colours that stay apart for the
// colour-blind (Okabe-Ito), each also with its own marker.
constexpr std::array<Rgb, 6> kBarShades = {{{0.45, 0.45, 0.45},
                                            {0.75, 0.75, 0.75},
                                            {0.2, 0.2, 0.2},
                                            {0.9, 0.9, 0.9},
                                            {0.6, 0.6, 0.6},
                                            {0.33, 0.33, 0.33}}};
constexpr std::array<Rgb, 7> kLineColours = {{{0.0, 0.0, 0.0},
                                              {0.0, 0.447, 0.698},
                                              {0.835, 0.369, 0.0},
                                              {0.0, 0.620, 0.451},
                                              {0.8, 0.475, 0.655},
                                              {0.337, 0.706, 0.914},
                                              {0.902, 0.624, 0.0}}};
constexpr std::array<Marker, 4> kMarkers = {Marker::kCircle, Marker::kSquare, Marker::kTriangle,
                                            Marker::kDiamond};

Rgb BarShade(int i) {
  return kBarShades[static_cast<std::size_t>(std::max(i, 0)) % kBarShades.size()];
}
Rgb LineColour(std::size_t i) {
  return kLineColours[i % kLineColours.size()];
}

// Starts inverted (+inf, -inf), so the first finite value sets both ends and an untouched range
// reports itself empty. A single value gives lo == hi, which is not empty. NaN and infinities are
// dropped here, so callers may add values unchecked.
struct Range {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void Add(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool Empty() const { return !(hi >= lo); }
};

// A thin layer over a borrowed cairo context, which it neither owns nor destroys. Font, colour and
// dash are state of that context and persist between calls, so set them before measuring or
// drawing.
class Painter {
 public:
  explicit Painter(cairo_t* cr) : cr_(cr) {}

  void Font(double size, bool bold = false) {
    cairo_select_font_face(cr_, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
  }
  // Measures with the font selected last, so Font must come first. It returns the advance, which
  // counts trailing blanks, rather than the inked width.
  double Width(const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
  }
  // Text anchored at (x, y): align 0 left, 0.5 centre, 1 right; y is the middle of
  // the capital height, so that labels sit on their ticks.
  void Text(const std::string& text, double x, double y, double align, double angle = 0) {
    if (text.empty()) return;
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    // The shift and the rotation are undone by the restore, so alignment can be worked out along
    // the turned baseline without disturbing later drawing. At -pi/2 the text reads upwards: align
    // 0 makes it rise from the anchor, align 1 makes it hang below it.
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, angle);
    cairo_move_to(cr_, -Width(text) * align, fe.ascent * 0.35);
    cairo_show_text(cr_, text.c_str());
    cairo_restore(cr_);
  }
  void Colour(const Rgb& c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
  // Strokes the whole current path in the current colour and dash, then clears it, so no
  // unfinished path may be pending when it is called.
  void Line(double x0, double y0, double x1, double y1, double width) {
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
  }
  // Adds the marker's outline to the path; Mark fills it at once.
  void MarkPath(Marker m, double x, double y, double r) {
    switch (m) {
      case Marker::kNone:
        return;
      case Marker::kCircle:
        // Without a new sub-path, cairo would join the previous mark to the start of this circle
        // with a straight line.
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, x, y, r, 0, 2 * kPi);
        break;
      case Marker::kSquare:
        cairo_rectangle(cr_, x - r, y - r, 2 * r, 2 * r);
        break;
      case Marker::kTriangle:
        cairo_move_to(cr_, x, y - r * 1.2);
        cairo_line_to(cr_, x + r * 1.1, y + r * 0.8);
        cairo_line_to(cr_, x - r * 1.1, y + r * 0.8);
        cairo_close_path(cr_);
        break;
      case Marker::kDiamond:
        cairo_move_to(cr_, x, y - r * 1.3);
        cairo_line_to(cr_, x + r * 1.1, y);
        cairo_line_to(cr_, x, y + r * 1.3);
        cairo_line_to(cr_, x - r * 1.1, y);
        cairo_close_path(cr_);
        break;
    }
  }
  void Mark(Marker m, double x, double y, double r) {
    MarkPath(m, x, y, r);
    cairo_fill(cr_);
  }
  cairo_t* Raw() const { return cr_; }

 private:
  cairo_t* cr_;
};

// What one legend row needs to be drawn: bar chooses a filled swatch, otherwise the row shows a
// line sample, a marker or both. The colour is already resolved, so drawing needs no index back
// into the chart.
struct LegendEntry {
  std::string name;
  bool bar = false;
  Rgb colour{0, 0, 0};
  Marker marker = Marker::kNone;
  bool dashed = false;
  bool joined = true;
};

std::vector<LegendEntry> LegendOf(const Chart& chart) {
  std::vector<LegendEntry> entries;
  for (std::size_t i = 0; i < chart.shadeNames.size(); ++i) {
    entries.push_back({chart.shadeNames[i], true, BarShade(static_cast<int>(i))});
  }
  // The colour index counts unnamed series too, although they get no row. Draw colours by the same
  // index, so a curve and its legend entry agree: with series "", "B", the row for B has colour 1.
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    const Series& s = chart.series[i];
    if (s.name.empty()) continue;
    entries.push_back({s.name, false, LineColour(i), s.marker, s.dashed, s.joined});
  }
  return entries;
}

// Paints the whole page in points, with y growing downwards. It expects a fresh context, already
// scaled if the target is a raster, and reports nothing itself: cairo keeps the first error in the
// context, where the caller checks it.
void Draw(cairo_t* cr, const Chart& chart, const Page& page) {
  Painter p(cr);
  const double W = page.width;
  const double H = page.height;
  // A new RGB24 image starts out black and a vector page has no background, so the white is
  // painted explicitly.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // ---- the ranges ----
  const bool categories = !chart.x.categories.empty();
  Range xr, yr;
  if (categories) {
    // Category i is centred on x = i and owns one unit, half on each side: three categories span
    // -0.5 to 2.5. Points do not widen this range.
    xr.Add(-0.5);
    xr.Add(static_cast<double>(chart.x.categories.size()) - 0.5);
  }
  bool labelled = false;
  for (const Bar& b : chart.bars) {
    if (!std::isfinite(b.value)) continue;
    // Both ends of the error bar count, so that it stays inside the frame; a negative error is
    // taken as none.
    yr.Add(b.value + std::max(b.error, 0.0));
    yr.Add(b.value - std::max(b.error, 0.0));
    labelled = labelled || !b.label.empty();
  }
  for (const Box& b : chart.boxes) {
    // Quartiles and median are not added: the whiskers are relied on to enclose them.
    for (const double v : {b.lowerWhisker, b.upperWhisker}) yr.Add(v);
    for (const double v : b.outliers) yr.Add(v);
  }
  for (const Series& s : chart.series) {
    for (const Point& q : s.points) {
      // A point lacking either coordinate is not drawn, so its other coordinate must not stretch
      // an axis.
      if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
      if (!categories) xr.Add(q.x);
      yr.Add(q.y);
    }
  }
  if (chart.referenceY) yr.Add(*chart.referenceY);
  if (chart.y.includeZero) yr.Add(0);
  // With nothing finite to show, the axis still runs from 0 to 1, which keeps the ticks and the
  // mapping defined.
  if (yr.Empty()) yr = Range{0, 1};
  if (xr.Empty()) xr = Range{0, 1};
  double ylo = yr.lo, yhi = yr.hi;
  // Room above the bars for their letters, and a margin off the frame for points.
  const double span = yhi > ylo ? yhi - ylo : std::max(std::fabs(yhi), 1.0);
  // Bars from 0 to 10 with letters and includeZero give a span of 10 and a top of 11.2; the bottom
  // stays at 0, so the bars stand on the frame. RoundTicks then picks step 2 and widens the axis
  // to 0..12.
  if (labelled) yhi += span * 0.12;
  if (!chart.y.includeZero || ylo < 0) ylo -= span * 0.03;
  if (!labelled) yhi += span * 0.03;
  if (chart.y.includeZero && yr.lo >= 0) ylo = std::max(ylo, 0.0);
  // This call also moves ylo and yhi out to the outer ticks. It has to run before py is used,
  // since py divides by their difference.
  const std::vector<Tick> yticks = RoundTicks(ylo, yhi, page.decimalSeparator);
  double xlo = xr.lo, xhi = xr.hi;
  std::vector<Tick> xticks;
  if (!categories) {
    const double pad = (xhi > xlo ? xhi - xlo : 1) * 0.04;
    xlo -= pad;
    xhi += pad;
    // The x axis keeps its own padded range, so RoundTicks works on copies and the ticks it adds
    // outside are removed. Data from 0 to 10 is padded to -0.4..10.4; the ticks run from -2 to 12,
    // and 0 to 10 remain.
    double tlo = xlo, thi = xhi;
    xticks = RoundTicks(tlo, thi, page.decimalSeparator);
    std::erase_if(xticks, [&](const Tick& t) { return t.value < xlo || t.value > xhi; });
  }

  // ---- the margins ----
  const std::vector<LegendEntry> legend = LegendOf(chart);
  double top = 8;
  if (!chart.title.empty()) top += kTitleSize + 8;
  // Widths depend on the selected font, so each group of labels is measured in the size it is
  // later drawn in. The left and right margins come first because the width left over decides how
  // category labels lie, and that in turn decides the bottom margin.
  p.Font(kTickSize);
  double yLabelWidth = 0;
  for (const Tick& t : yticks) yLabelWidth = std::max(yLabelWidth, p.Width(t.label));
  double left = 8 + yLabelWidth + kGap;
  if (!chart.y.title.empty()) left += kAxisTitleSize + 6;
  double right = 12;
  double legendWidth = 0;
  if (!legend.empty()) {
    p.Font(kLabelSize);
    for (const LegendEntry& e : legend) legendWidth = std::max(legendWidth, p.Width(e.name));
    // 10 points from the frame to the sample plus 18 from there to the name, matching the offsets
    // used when the legend is drawn below. The 12 already in right stays free beyond the longest
    // name.
    legendWidth += 28;
    right += legendWidth;
  }
  // The floor of 40 keeps the plot width positive on a tiny page or beside a very long legend, so
  // the slot and the mapping stay valid.
  const double plotWidth = std::max(W - left - right, 40.0);
  // Category labels lie flat where they fit, stand up where they do not, and where
  // even standing they crowd each other, every k-th is written.
  std::size_t every = 1;
  bool upright = false;
  double xLabelDepth = kTickSize;
  if (categories) {
    p.Font(kTickSize);
    const double slot = plotWidth / static_cast<double>(chart.x.categories.size());
    double widest = 0;
    for (const std::string& c : chart.x.categories) widest = std::max(widest, p.Width(c));
    if (widest > slot * 0.92) {
      upright = true;
      // Standing labels need their length as depth, capped at 30% of the page height so that one
      // long name cannot squeeze out the plot.
      xLabelDepth = std::min(widest, H * 0.3);
      // A standing label needs about 9.2 points across. With slots of 4 points that is 2.3 slots,
      // rounded up to 3, so every third label is written.
      every = static_cast<std::size_t>(std::ceil(kTickSize * 1.15 / slot));
      every = std::max<std::size_t>(every, 1);
    }
  } else if (!xticks.empty()) {
    xLabelDepth = kTickSize;
  }
  double bottom = 8 + kGap + xLabelDepth + 2;
  if (!chart.x.title.empty()) bottom += kAxisTitleSize + 6;
  // Each note takes 10.5 points after a lead of 4, so two notes reserve 25. The drawing of the
  // notes steps by the same amounts; change both together.
  if (!chart.notes.empty()) bottom += 4 + static_cast<double>(chart.notes.size()) * (kNoteSize + 3);
  const double plotHeight = std::max(H - top - bottom, 40.0);
  const double x0 = left, x1 = left + plotWidth, y1 = top, y0 = top + plotHeight;
  // Both mappings capture by reference, so the ranges and margins must not change from here on. py
  // is flipped because page y grows downwards: with y0 = 220, a height of 200 and an axis of
  // 0..10, the value 5 lands at 120.
  auto px = [&](double v) { return x0 + (v - xlo) / (xhi - xlo) * plotWidth; };
  auto py = [&](double v) { return y0 - (v - ylo) / (yhi - ylo) * plotHeight; };

  // ---- grid and frame ----
  cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
  // The grid and the reference line come first so that bars, boxes and points cover them.
  for (const Tick& t : yticks) p.Line(x0, py(t.value), x1, py(t.value), 0.5);
  if (chart.referenceY && std::isfinite(*chart.referenceY)) {
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    const double dash[] = {3.0, 2.0};
    cairo_set_dash(cr, dash, 2, 0);
    p.Line(x0, py(*chart.referenceY), x1, py(*chart.referenceY), 0.7);
    // A dash stays set on the context, so it is cleared at once; otherwise the bar outlines and
    // the frame would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
  }

  // Data is clipped to the plot area. The save pairs with the restore after the series, which
  // lifts the clip before the frame and the labels outside it are drawn.
  cairo_save(cr);
  cairo_rectangle(cr, x0, y1, plotWidth, plotHeight);
  cairo_clip(cr);
  // ---- bars, their error bars and letters ----
  const double unit = plotWidth / (xhi - xlo);
  const int shades = std::max<int>(1, static_cast<int>(chart.shadeNames.size()));
  // The groups share the category's width: 0.7 over two groups gives bars 0.35 units wide. The
  // bars are not shifted by group here, so each b.x must already be the centre of its own bar.
  const double barWidth = chart.barWidth / shades * unit;
  p.Font(kLabelSize);
  for (const Bar& b : chart.bars) {
    if (!std::isfinite(b.value) || !std::isfinite(b.x)) continue;
    const double cx = px(b.x);
    // Bars grow from 0 when the axis shows it, otherwise from the nearest edge: on an axis of
    // 40..60 they start at 40. A value below the base is handled by the min and fabs, since the
    // rectangle needs its upper edge and a positive height.
    const double base = py(std::clamp(0.0, ylo, yhi));
    p.Colour(BarShade(b.shade));
    cairo_rectangle(cr, cx - barWidth / 2, std::min(base, py(b.value)), barWidth,
                    std::fabs(base - py(b.value)));
    // Preserving the path lets the outline follow the same rectangle without building it again.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    double topOfBar = py(b.value);
    if (b.error > 0 && std::isfinite(b.error)) {
      const double cap = std::min(barWidth * 0.25, 4.0);
      const double ya = py(b.value + b.error), yb = py(b.value - b.error);
      p.Line(cx, ya, cx, yb, 0.6);
      p.Line(cx - cap, ya, cx + cap, ya, 0.6);
      p.Line(cx - cap, yb, cx + cap, yb, 0.6);
      // Smaller y is higher on the page, so this moves the label above the error bar's upper cap.
      topOfBar = std::min(topOfBar, ya);
    }
    if (!b.label.empty()) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      // Narrow bars take their letters standing up.
      if (p.Width(b.label) > barWidth * 1.6 && barWidth < kLabelSize * 3) {
        // A label 20 points wide over a bar of 10 exceeds 16 and the bar is under 24, so it is
        // turned. Align 0 then makes it start just above the bar and rise.
        p.Text(b.label, cx, topOfBar - 3, 0, -kPi / 2);
      } else {
        p.Text(b.label, cx, topOfBar - 3 - kLabelSize * 0.45, 0.5);
      }
    }
  }
  // ---- boxes ----
  for (const Box& b : chart.boxes) {
    // A missing median marks a box with nothing to show, and the whole box is skipped.
    if (!std::isfinite(b.median)) continue;
    const double cx = px(b.x);
    const double half = std::min(unit * 0.3, 18.0);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_rectangle(cr, cx - half, py(b.upperQuartile), 2 * half,
                    py(b.lowerQuartile) - py(b.upperQuartile));
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    p.Line(cx - half, py(b.median), cx + half, py(b.median), 1.4);
    p.Line(cx, py(b.upperQuartile), cx, py(b.upperWhisker), 0.6);
    p.Line(cx, py(b.lowerQuartile), cx, py(b.lowerWhisker), 0.6);
    p.Line(cx - half / 2, py(b.upperWhisker), cx + half / 2, py(b.upperWhisker), 0.6);
    p.Line(cx - half / 2, py(b.lowerWhisker), cx + half / 2, py(b.lowerWhisker), 0.6);
    for (const double v : b.outliers) {
      // Starts each outlier's circle on its own, with no line leading in from an earlier point.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, py(v), 1.6, 0, 2 * kPi);
      cairo_set_line_width(cr, 0.5);
      cairo_stroke(cr);
    }
  }
  // ---- lines and points ----
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    const Series& s = chart.series[i];
    p.Colour(LineColour(i));
    if (s.joined) {
      bool pen = false;
      for (const Point& q : s.points) {
        // A point that is not finite lifts the pen, so the line breaks there instead of bridging
        // the gap. A lone point between two gaps gets only its marker.
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
          pen = false;
          continue;
        }
        if (pen) {
          cairo_line_to(cr, px(q.x), py(q.y));
        } else {
          cairo_move_to(cr, px(q.x), py(q.y));
          pen = true;
        }
      }
      if (s.dashed) {
        const double dash[] = {4.0, 2.5};
        cairo_set_dash(cr, dash, 2, 0);
      }
      cairo_set_line_width(cr, 1.0);
      // The stroke empties the path, so the marks gathered next start clean and the fill does not
      // take in the area under the line.
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    // A cloud of thousands of points takes small squares: at 1.6 points across they
    // look as dots do, and a path of rectangles fills many times faster than one of
    // circles. All the marks go in one path and one fill.
    const bool cloud = s.points.size() > kCloudPoints;
    // A series without markers stays without them however many points it has; only a visible
    // marker is swapped for the square.
    const Marker marker = cloud && s.marker != Marker::kNone ? Marker::kSquare : s.marker;
    const double size = cloud ? 0.8 : 2.2;
    for (const Point& q : s.points) {
      if (std::isfinite(q.x) && std::isfinite(q.y)) p.MarkPath(marker, px(q.x), py(q.y), size);
    }
    // Without smoothing, the squares of a cloud are filled as whole pixels: at print
    // resolution the dots look the same, and the raster fill is much faster.
    if (cloud) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The marks of one series share a shape and a direction, so under cairo's default winding rule
    // overlapping ones merge instead of cancelling out.
    cairo_fill(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  }
  cairo_restore(cr);

  // The frame is drawn after the clip is lifted, so its full line width shows and it covers the
  // edges of whatever touches it.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, x0, y1, plotWidth, plotHeight);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);

  // ---- ticks and their labels ----
  p.Font(kTickSize);
  for (const Tick& t : yticks) {
    p.Line(x0 - 3, py(t.value), x0, py(t.value), 0.6);
    // Right-aligned 5 points from the frame, which leaves 2 points clear of the 3-point tick mark.
    p.Text(t.label, x0 - kGap - 1, py(t.value), 1);
  }
  if (categories) {
    for (std::size_t i = 0; i < chart.x.categories.size(); ++i) {
      const double cx = px(static_cast<double>(i));
      p.Line(cx, y0, cx, y0 + 3, 0.6);
      // Every category keeps its tick mark, even where its label is left out for lack of room.
      if (i % every != 0) continue;
      const std::string& label = chart.x.categories[i];
      if (upright) {
        // Align 1 puts the end of the turned text at the axis, so labels of different lengths all
        // finish just below their ticks.
        p.Text(label, cx, y0 + kGap + 1, 1, -kPi / 2);
      } else {
        p.Text(label, cx, y0 + kGap + kTickSize * 0.6, 0.5);
      }
    }
  } else {
    for (const Tick& t : xticks) {
      p.Line(px(t.value), y0, px(t.value), y0 + 3, 0.6);
      p.Text(t.label, px(t.value), y0 + kGap + kTickSize * 0.6, 0.5);
    }
  }

  // ---- titles, notes and legend ----
  if (!chart.title.empty()) {
    p.Font(kTitleSize, true);
    // The title is centred on the page, whereas the axis titles are centred on the plot, which the
    // margins push off centre.
    p.Text(chart.title, W / 2, 8 + kTitleSize * 0.5, 0.5);
  }
  p.Font(kAxisTitleSize);
  // From here below walks down the space reserved in bottom, so a height added in one place must
  // be added in the other.
  double below = y0 + kGap + xLabelDepth + 4;
  if (!chart.x.title.empty()) {
    p.Text(chart.x.title, x0 + plotWidth / 2, below + kAxisTitleSize * 0.5, 0.5);
    below += kAxisTitleSize + 6;
  }
  if (!chart.y.title.empty()) {
    p.Text(chart.y.title, 8 + kAxisTitleSize * 0.5, y1 + plotHeight / 2, 0.5, -kPi / 2);
  }
  p.Font(kNoteSize);
  below += 4;
  for (const std::string& note : chart.notes) {
    p.Text(note, 8, below + kNoteSize * 0.5, 0);
    below += kNoteSize + 3;
  }
  if (!legend.empty()) {
    p.Font(kLabelSize);
    // The rows start level with the top of the plot, in the right margin, and run down 13 points
    // apart.
    double ly = y1 + 6;
    const double lx = x1 + 10;
    for (const LegendEntry& e : legend) {
      if (e.bar) {
        p.Colour(e.colour);
        cairo_rectangle(cr, lx, ly - 3.5, 12, 7);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
      } else {
        p.Colour(e.colour);
        if (e.joined) {
          if (e.dashed) {
            // The same dash as the series itself uses, so that the sample matches the curve.
            const double dash[] = {4.0, 2.5};
            cairo_set_dash(cr, dash, 2, 0);
          }
          p.Line(lx, ly, lx + 14, ly, 1.0);
          cairo_set_dash(cr, nullptr, 0, 0);
        }
        p.Mark(e.marker, lx + 7, ly, 2.2);
      }
      cairo_set_source_rgb(cr, 0, 0, 0);
      p.Text(e.name, lx + 18, ly, 0);
      ly += kLabelSize + 5;
    }
  }
}

// Cairo calls do not fail one by one: an object keeps its first error and ignores later work. One
// check after a batch of drawing is therefore enough.
void CheckStatus(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("falha ao desenhar o gráfico: ") +
                             cairo_status_to_string(status));
  }
}

// The image as PNG through libpng, with its resolution (pHYs). The fastest deflate
// level: a chart is mostly flat colour, which compresses nearly as well at level 1,
// and a dense cloud of points costs several times less to write than at the
// default. No C++ object lives across libpng's longjmp.
bool EncodePng(cairo_surface_t* image, double dpi, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, a libpng error jumps back to this setjmp, which frees both
  // structs and returns false. out may then hold part of an image, so it must be discarded;
  // RenderChart does that by throwing.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep bytes, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))
            ->append(reinterpret_cast<char*>(bytes), length);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // PNG stores pixels per metre: 300 dpi / 0.0254 = 11811.02, stored as 11811.
  const auto perMetre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_set_compression_level(png, 1);
  // Each byte is stored as its difference from the pixel to the left, so flat areas become runs of
  // zeros that even the fastest level packs well.
  png_set_filter(png, 0, PNG_FILTER_SUB);
  png_write_info(png, info);
  // Cairo's RGB24 pixel is a native 32-bit word 0x00RRGGBB: in memory B, G, R and
  // the unused byte on a little-endian machine, the unused byte and R, G, B on a
  // big-endian one.
  if constexpr (std::endian::native == std::endian::little) {
    // The header promises three channels, so the filler setting makes libpng drop the fourth byte
    // of each pixel rather than write it.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < height; ++y)
    png_write_row(png, data + static_cast<std::ptrdiff_t>(y) * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// The comparisons need the extension in lower case with its dot. Any other extension, or none,
// gives nullopt.
std::optional<Format> FormatOfPath(const std::string& path) {
  const std::string ext = FileExtensionLower(path);
  if (ext == ".png") return Format::kPng;
  if (ext == ".svg") return Format::kSvg;
  if (ext == ".pdf") return Format::kPdf;
  return std::nullopt;
}

std::string RenderChart(const Chart& chart, Format format, const Page& page) {
  std::string bytes;
  if (format == Format::kPng) {
    const double scale = page.dpi / 72;
    // At 300 dpi the scale is 4.1667, so a page 480 points wide becomes 2000 pixels. Rounding up
    // keeps a partial last pixel.
    const double w = std::ceil(page.width * scale), h = std::ceil(page.height * scale);
    // Written as a negation so that NaN sizes fail too; the limits also keep the casts to int in
    // range.
    if (!(w >= 1 && h >= 1 && w <= kMaxPixels && h <= kMaxPixels)) {
      throw std::invalid_argument("tamanho de imagem fora do alcance");
    }
    SurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(h)));
    CheckStatus(cairo_surface_status(surface.get()));
    {
      ContextPtr cr(cairo_create(surface.get()));
      // After this scale Draw can go on in points, and line widths and fonts grow with the
      // resolution.
      cairo_scale(cr.get(), scale, scale);
      Draw(cr.get(), chart, page);
      CheckStatus(cairo_status(cr.get()));
    }
    // The pixels are read directly from memory next, so cairo must first complete any pending
    // drawing.
    cairo_surface_flush(surface.get());
    if (!EncodePng(surface.get(), page.dpi, bytes)) {
      throw std::runtime_error("falha ao gravar o gráfico em PNG");
    }
    return bytes;
  }
  // Vector pages are sized in points and need no scale; page.dpi plays no part. bytes is declared
  // before the surface because the surface writes into it.
  SurfacePtr surface(
      format == Format::kSvg
          ? cairo_svg_surface_create_for_stream(AppendBytes, &bytes, page.width, page.height)
          : cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, page.width, page.height));
  CheckStatus(cairo_surface_status(surface.get()));
  if (format == Format::kPdf) {
    // The document's title is what a reader lists it by.
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, chart.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Ondrel");
  }
  {
    ContextPtr cr(cairo_create(surface.get()));
    Draw(cr.get(), chart, page);
    CheckStatus(cairo_status(cr.get()));
  }
  // The closing part of the document is written only on finish. Doing it here, not in the
  // destructor, completes bytes before it is returned and lets a late error be seen.
  cairo_surface_finish(surface.get());
  CheckStatus(cairo_surface_status(surface.get()));
  return bytes;
}

// The first chart keeps the path as it is; later ones get a number before the extension:
// "out/a.png" with 2 gives "out/a-2.png".
std::string NumberedPath(const std::string& path, int index) {
  if (index <= 1) return path;
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of('/');
  const std::string suffix = "-" + std::to_string(index);
  // A dot before the last slash belongs to a folder, so "v1.0/plot" with 3 becomes "v1.0/plot-3".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return path + suffix;
  }
  return path.substr(0, dot) + suffix + path.substr(dot);
}

// Turns every std::exception from drawing or writing into a false return with its text in error,
// which is left untouched on success.
bool WriteChart(const std::string& path, const Chart& chart, const Page& page, std::string& error) {
  const auto format = FormatOfPath(path);
  if (!format) {
    error = "formato desconhecido (use .png, .svg ou .pdf)";
    return false;
  }
  try {
    // The chart is rendered completely in memory first, so a failed drawing never reaches the
    // file.
    WriteWholeFile(path, RenderChart(chart, *format, page));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace ondrel::charts
