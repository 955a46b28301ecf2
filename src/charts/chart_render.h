#pragma once

// Draws a chart with cairo: PNG, SVG and PDF from one drawing, so that what a window
// shows is what the file holds.

#include <optional>
#include <string>

#include "charts/chart.h"

namespace ondrel::charts {

enum class Format { kPng, kSvg, kPdf };

// The page: its size in points (1/72 inch) and, for PNG, the resolution. 16 × 10 cm
// at 300 dpi is a figure a journal takes at one column and a half.
struct Page {
  double width = 454;   // 16 cm
  double height = 283;  // 10 cm
  double dpi = 300;
  char decimalSeparator = '.';
};

// The format named by a path's extension (case ignored), or nullopt.
std::optional<Format> FormatOfPath(const std::string& path);

// The chart's file bytes. A PNG records its resolution, so that a word processor
// places it at the page's size.
std::string RenderChart(const Chart& chart, Format format, const Page& page = {});

// The file of the n-th of several charts asked under one name: the name itself for
// the first, "name-2.png", "name-3.png"... for the others.
std::string NumberedPath(const std::string& path, int index);

// Writes the chart in the format of the path's extension, atomically (a failed write
// leaves an existing file as it was). False with a Portuguese reason on failure.
bool WriteChart(const std::string& path, const Chart& chart, const Page& page, std::string& error);

}  // namespace ondrel::charts
