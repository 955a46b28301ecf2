#pragma once

#include <string>
#include <vector>

#include "descriptive/chart_points.h"

namespace ondrel::descriptive {

// A PNG picture (800 x 500) of the histogram and polygon, and the normal curve when
// given, for the batch tool, which has no window system: bars, lines, axes and the
// numeric labels of both axes (the title is left to the SVG form). The PNG bytes.
std::string HistogramPng(const std::vector<ChartPoint>& points,
                         const std::vector<ChartPoint>& normal);

}  // namespace ondrel::descriptive
