#pragma once

// A chart as data: what is drawn (bars, boxes, lines and points on two axes, the
// titles and the notes under it), with nothing of how. The builders of each
// analysis fill one from a typed result, the tests read it back, and one renderer
// (chart_render.h) draws it for the windows and for the batch tool alike.

#include <optional>
#include <string>
#include <vector>

namespace ondrel::charts {

struct Point {
  double x = 0;
  double y = 0;
};

enum class Marker { kNone, kCircle, kSquare, kTriangle, kDiamond };

// Points in the order given, joined by a line and/or marked.
struct Series {
  std::string name;  // its legend entry; empty: not in the legend
  std::vector<Point> points;
  bool joined = true;
  bool dashed = false;
  Marker marker = Marker::kNone;
};

// One bar of a category axis: its centre, height, the half-length of its error bar
// (0: none) and the text written above it (the letters of its group).
struct Bar {
  double x = 0;
  double value = 0;
  double error = 0;
  std::string label;
  int shade = 0;  // the bar group it belongs to (its colour and legend entry)
};

// A box plot of one category: whiskers, quartiles, median and the values beyond
// the whiskers.
struct Box {
  double x = 0;
  double lowerWhisker = 0;
  double lowerQuartile = 0;
  double median = 0;
  double upperQuartile = 0;
  double upperWhisker = 0;
  std::vector<double> outliers;
};

struct Axis {
  std::string title;
  // A category axis: category i sits at x = i, labelled by its text. Empty: a
  // numeric axis with ticks at round values.
  std::vector<std::string> categories;
  bool includeZero = false;  // the range reaches 0 (bars grow from it)
};

struct Chart {
  std::string title;
  Axis x;
  Axis y;
  std::vector<Bar> bars;
  double barWidth = 0.7;                // in category units, all groups together
  std::vector<std::string> shadeNames;  // legend entries of the bar groups; empty: none
  std::vector<Box> boxes;
  std::vector<Series> series;
  std::optional<double> referenceY;  // a horizontal line (0 under residuals)
  std::vector<std::string> notes;    // lines under the chart (the letters' footnote)
};

}  // namespace ondrel::charts
