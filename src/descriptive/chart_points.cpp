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
  const Extended s = sd > 0 ? sd : 1;
  const Extended c = t.width;
  const Extended li = t.classes.front().lower;
  const Extended span = t.classes.back().upper - li;
  const auto add = [&](Extended x) {
    const Extended z = (x - mean) / s;
    const Extended phi = std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi_v<Extended>);
    p.push_back({static_cast<double>(x), static_cast<double>(100 * c * phi / s), {}});
  };
  add(li - 0.2L * c);
  for (int r = 1; r <= 203; ++r) add(li + r * span / 192);
  return p;
}

namespace {

std::string Escape(const std::string& s) {
  std::string o;
  for (const char ch : s) {
    switch (ch) {
      case '<':
        o += "&lt;";
        break;
      case '>':
        o += "&gt;";
        break;
      case '&':
        o += "&amp;";
        break;
      case '"':
        o += "&quot;";
        break;
      default:
        o += ch;
    }
  }
  return o;
}

std::string Num(double v) {
  return FixedText(v, 2);
}

}  // namespace

std::string HistogramSvg(const std::string& title, const std::vector<ChartPoint>& points,
                         const std::vector<ChartPoint>& normal, const std::string& yTitle) {
  const double width = 800, height = 500, left = 70, right = 30, top = 50, bottom = 70;
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"800\" height=\"500\" viewBox=\"0 0 800 500\" font-family=\"sans-serif\">\n"
      "<rect width=\"800\" height=\"500\" fill=\"white\"/>\n";
  svg += "<text x=\"400\" y=\"28\" text-anchor=\"middle\" font-size=\"16\">" + Escape(title) +
         "</text>\n";
  if (points.size() < 2) return svg + "</svg>\n";
  double xmin = points.front().x, xmax = points.back().x, ymax = 0;
  for (const ChartPoint& p : points) ymax = std::max(ymax, p.height);
  for (const ChartPoint& p : normal) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymax = std::max(ymax, p.height);
  }
  if (ymax <= 0) ymax = 1;
  if (xmax <= xmin) xmax = xmin + 1;
  ymax *= 1.1;
  const double pw = width - left - right, ph = height - top - bottom;
  const auto X = [&](double x) { return left + (x - xmin) / (xmax - xmin) * pw; };
  const auto Y = [&](double y) { return top + ph - y / ymax * ph; };
  // The end points lie one class width from the outer midpoints: bars fill 100 %.
  const double bw = points[1].x - points[0].x;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const ChartPoint& p = points[i];
    svg += "<rect x=\"" + Num(X(p.x - bw / 2)) + "\" y=\"" + Num(Y(p.height)) + "\" width=\"" +
           Num(X(p.x + bw / 2) - X(p.x - bw / 2)) + "\" height=\"" + Num(Y(0) - Y(p.height)) +
           "\" fill=\"#4f81bd\" stroke=\"#1f3f6f\"/>\n";
    const std::string mark = FixedText(p.height, 2);
    svg += "<text x=\"" + Num(X(p.x)) + "\" y=\"" + Num(Y(p.height) - 4) +
           "\" text-anchor=\"middle\" font-size=\"10\">" + mark + "</text>\n";
  }
  svg += "<polyline fill=\"none\" stroke=\"#c0504d\" stroke-width=\"2\" points=\"";
  for (const ChartPoint& p : points) svg += Num(X(p.x)) + "," + Num(Y(p.height)) + " ";
  svg += "\"/>\n";
  if (!normal.empty()) {
    svg += "<polyline fill=\"none\" stroke=\"#9bbb59\" stroke-width=\"2\" points=\"";
    for (const ChartPoint& p : normal) svg += Num(X(p.x)) + "," + Num(Y(p.height)) + " ";
    svg += "\"/>\n";
  }
  svg += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(Y(0)) + "\" x2=\"" + Num(left + pw) +
         "\" y2=\"" + Num(Y(0)) + "\" stroke=\"black\"/>\n";
  svg += "<line x1=\"" + Num(left) + "\" y1=\"" + Num(top) + "\" x2=\"" + Num(left) + "\" y2=\"" +
         Num(Y(0)) + "\" stroke=\"black\"/>\n";
  const std::size_t step = points.size() > 32 ? 10 : 1;
  for (std::size_t i = 0; i < points.size(); i += step) {
    svg += "<text x=\"" + Num(X(points[i].x)) + "\" y=\"" + Num(Y(0) + 16) +
           "\" text-anchor=\"middle\" font-size=\"10\">" + Escape(points[i].label) + "</text>\n";
  }
  for (int i = 0; i <= 5; ++i) {
    const double v = ymax / 1.1 * i / 5;
    svg += "<text x=\"" + Num(left - 6) + "\" y=\"" + Num(Y(v) + 4) +
           "\" text-anchor=\"end\" font-size=\"10\">" + Num(v) + "</text>\n";
  }
  svg += "<text x=\"18\" y=\"" + Num(top + ph / 2) + "\" transform=\"rotate(-90 18 " +
         Num(top + ph / 2) + ")\" text-anchor=\"middle\" font-size=\"12\">" + Escape(yTitle) +
         "</text>\n";
  return svg + "</svg>\n";
}

}  // namespace ondrel::descriptive
