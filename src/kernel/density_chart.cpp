/*
 * Turns a density estimate into a one-series chart and hands it to the shared renderer, which
 * writes the file and reports failure through error.
 */
#include "kernel/density_chart.h"

#include "charts/chart_render.h"

namespace ondrel::kernel {

charts::Chart DensityChart(const DensityEstimate& estimate, const ChartText& text) {
  charts::Chart chart;
  chart.title = text.title;
  chart.x.title = text.xTitle;
  chart.y.title = text.yTitle;
  chart.y.includeZero = true;
  charts::Series curve;
  curve.name = text.legend;
  // Stops at the shorter of x and f, so an empty estimate gives a series without points.
  for (std::size_t j = 0; j < estimate.x.size() && j < estimate.f.size(); ++j) {
    // The chart's points take doubles, so the extended values are narrowed here.
    curve.points.push_back(
        {static_cast<double>(estimate.x[j]), static_cast<double>(estimate.f[j])});
  }
  chart.series.push_back(std::move(curve));
  return chart;
}

bool WriteDensityChart(const std::string& path, const DensityEstimate& estimate,
                       const ChartText& text, char decimalSeparator, std::string& error) {
  charts::Page page;
  page.decimalSeparator = decimalSeparator;
  return charts::WriteChart(path, DensityChart(estimate, text), page, error);
}

}  // namespace ondrel::kernel
