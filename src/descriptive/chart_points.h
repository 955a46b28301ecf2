#pragma once

#include <string>
#include <vector>

#include "charts/chart.h"
#include "core/extended.h"
#include "descriptive/frequency.h"
#include "descriptive/typed_sample.h"

namespace ondrel::descriptive {

struct ChartPoint {
  double x = 0;
  double height = 0;
  std::string label;  // the x as the axis shows it
};

// The k + 2 points shared by the bars and the polygon: one half-class before the
// first class at height 0, the class midpoints, one half-class after the last.
// Heights are percentages (procedure) or absolute frequencies (typed sample).
std::vector<ChartPoint> HistogramPoints(const FrequencyTable& t);
std::vector<ChartPoint> HistogramPoints(const TypedSampleResult& r);

// The normal density scaled to percentage per class, 204 points.
std::vector<ChartPoint> NormalCurvePoints(const FrequencyTable& t, Extended mean, Extended sd);

// A label of an x value: above 100 with 0 decimals in `wideWidth`; otherwise with 2
// decimals in `narrowWidth`.
std::string ChartLabel(Extended x, int narrowWidth);

// The histogram as a chart for the shared renderer: a bar per class with its height
// written above it, the frequency polygon through the k + 2 points, and the normal
// curve when given; the x axis labelled by the points' labels.
charts::Chart HistogramChart(const std::string& title, const std::vector<ChartPoint>& points,
                             const std::vector<ChartPoint>& normal, const std::string& yTitle,
                             char decimalSeparator);

}  // namespace ondrel::descriptive
