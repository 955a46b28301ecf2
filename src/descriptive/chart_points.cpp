/*
 * Turns class tables into plot points and assembles a histogram chart from them. Both
 * HistogramPoints overloads add a zero-height point before the first class and after the last,
 * which closes the polygon but must be left out when bars are drawn. NormalCurvePoints scales its
 * curve to percentages, like the points of a FrequencyTable. HistogramChart then moves bars,
 * polygon and curve from data units to category positions.
 */
#include "descriptive/chart_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/number_format.h"
#include "core/number_text.h"
#include "core/utf8.h"

namespace ondrel::descriptive {

std::string ChartLabel(Extended x, int narrowWidth) {
  // The comparison is signed: 101 loses its decimals, while 100 and -250 keep two.
  if (x > 100) return utf8::Trim(FormatFixed(x, 6, 0));
  return utf8::Trim(FormatFixed(x, narrowWidth, 2));
}

std::vector<ChartPoint> HistogramPoints(const FrequencyTable& t) {
  std::vector<ChartPoint> p;
  if (t.classes.empty()) return p;
  const Extended half = t.width / 2;
  const auto add = [&](Extended x, Extended h) {
    p.push_back({static_cast<double>(x), static_cast<double>(h), ChartLabel(x, 8)});
  };
  // Half a width beyond the class limit is a full width from the nearest midpoint: classes 10-20
  // and 20-30 give x = 5, 15, 25, 35. HistogramChart depends on this, as it takes the width from
  // the first two points.
  add(t.classes.front().lower - half, 0);
  for (const FrequencyClass& c : t.classes) add(c.mid, c.percent);
  add(t.classes.back().upper + half, 0);
  return p;
}

std::vector<ChartPoint> HistogramPoints(const TypedSampleResult& r) {
  std::vector<ChartPoint> p;
  if (r.classes.empty()) return p;
  const auto add = [&](Extended x, Extended h) {
    p.push_back({static_cast<double>(x), static_cast<double>(h), ChartLabel(x, 6)});
  };
  add(r.classes.front().mid - r.width, 0);
  for (const TypedClass& c : r.classes) add(c.mid, c.count);
  add(r.classes.back().mid + r.width, 0);
  return p;
}

std::vector<ChartPoint> NormalCurvePoints(const FrequencyTable& t, Extended mean, Extended sd) {
  std::vector<ChartPoint> p;
  if (t.classes.empty()) return p;
  // A sample without spread would divide by zero, so the curve uses a deviation of 1.
  const Extended s = sd > 0 ? sd : 1;
  const Extended c = t.width;
  const Extended li = t.classes.front().lower;
  const Extended span = t.classes.back().upper - li;
  const auto add = [&](Extended x) {
    const Extended z = (x - mean) / s;
    const Extended phi = std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi_v<Extended>);
    // Density times class width times 100 approximates the percentage expected in a class: width 2
    // and s = 4 give about 19.95 at the mean.
    p.push_back({static_cast<double>(x), static_cast<double>(100 * c * phi / s), {}});
  };
  add(li - 0.2L * c);
  // 203 steps of 1/192 of the span carry the curve past the last class by 11/192 of it, almost 6
  // %.
  for (int r = 1; r <= 203; ++r) add(li + r * span / 192);
  return p;
}

charts::Chart HistogramChart(const std::string& title, const std::vector<ChartPoint>& points,
                             const std::vector<ChartPoint>& normal, const std::string& yTitle,
                             char decimalSeparator) {
  charts::Chart chart;
  chart.title = title;
  chart.y.title = yTitle;
  chart.y.includeZero = true;
  if (points.size() < 2) return chart;
  // A category axis keeps the classes' own labels; the points are evenly spaced, one
  // class width apart, so a position is (x − x₀) / width on it.
  const double x0 = points.front().x;
  const double width = points[1].x - points[0].x;
  // With points at 5, 15, 25 and 35, x = 20 becomes 1.5, the border between the first two bars. A
  // width of zero puts everything at 0 instead of dividing by it.
  const auto at = [&](double x) { return width > 0 ? (x - x0) / width : 0.0; };
  for (const ChartPoint& p : points) chart.x.categories.push_back(p.label);
  chart.barWidth = 1;  // the bars of a histogram touch
  charts::Series polygon;
  polygon.marker = charts::Marker::kCircle;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ChartPoint& p = points[i];
    if (i > 0 && i + 1 < points.size()) {
      const std::string mark = PlacesText(p.height, 2, decimalSeparator);
      chart.bars.push_back({static_cast<double>(i), p.height, 0, mark, 0});
    }
    polygon.points.push_back({static_cast<double>(i), p.height});
  }
  chart.series.push_back(std::move(polygon));
  if (!normal.empty()) {
    charts::Series curve;
    curve.name = "Normal";
    for (const ChartPoint& p : normal) curve.points.push_back({at(p.x), p.height});
    chart.series.push_back(std::move(curve));
  }
  return chart;
}

}  // namespace ondrel::descriptive
