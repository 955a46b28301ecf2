#pragma once

#include <optional>
#include <string>

#include "kernel/density_estimate.h"

namespace ondrel::kernel {

// The chart of an estimate as a file, for the batch tool (the chart window draws
// its own with the GUI's chart library). Same dressing as the window starts with.
enum class ChartFormat { Png, Svg, Pdf };

struct ChartText {
  std::string title = "densidade kernel";
  std::string xTitle = "X";
  std::string yTitle = "Y";
  std::string legend = "Kernel estimator";
};

// The format named by the path's extension (case ignored), or nullopt.
std::optional<ChartFormat> ChartFormatOfPath(const std::string& path);

// Writes the chart through the shared atomic writer (a failed write leaves an
// existing file as it was; a pipe or a device gets the bytes). False with error set
// on failure.
bool WriteDensityChart(const std::string& path, const DensityEstimate& estimate,
                       const ChartText& text, std::string& error);

// The chart's bytes in a format (PNG is 800 x 500 pixels; SVG and PDF draw on the
// same 800 x 500 page).
std::string RenderDensityChart(ChartFormat format, const DensityEstimate& estimate,
                               const ChartText& text);

}  // namespace ondrel::kernel
