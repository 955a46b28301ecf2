#pragma once

#include <string>

#include "charts/chart.h"
#include "kernel/density_estimate.h"

namespace ondrel::kernel {

// The chart of an estimate as a file, for the batch tool (the chart window draws
// its own with the GUI's chart library). Same dressing as the window starts with.
struct ChartText {
  std::string title = "densidade kernel";
  std::string xTitle = "X";
  std::string yTitle = "Y";
  std::string legend = "Kernel estimator";
};

// The curve through the estimate's points, for the shared renderer.
charts::Chart DensityChart(const DensityEstimate& estimate, const ChartText& text);

// Writes the chart in the format of the path's extension (PNG, SVG or PDF),
// atomically: a failed write leaves an existing file as it was. False with error set
// on failure.
bool WriteDensityChart(const std::string& path, const DensityEstimate& estimate,
                       const ChartText& text, char decimalSeparator, std::string& error);

}  // namespace ondrel::kernel
